#include "SceneSetup.hpp"

namespace verdel::app {

scene::GameSceneOptions SceneOptionsFor(const CommandLine& options, const assets::GameAssets& made) {
    scene::GameSceneOptions scene;
    scene.style = options.style;
    scene.tileCreateInterval = options.fast ? 0.0f : LayoutBoardManager::kDefaultTileCreateInterval;
    scene.faces = made.faces;
    scene.sndLaidPiece = made.sounds.tileLaid;
    scene.sndBoardReady = made.sounds.boardReady;
    scene.sndSelected = made.sounds.selected;
    scene.sndDeselect = made.sounds.deselected;
    scene.sndMatching = made.sounds.matched;
    scene.sndMismatched = made.sounds.mismatched;
    return scene;
}

}  // namespace verdel::app
