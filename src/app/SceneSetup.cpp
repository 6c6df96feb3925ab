#include "SceneSetup.hpp"

namespace verdel::app {

GameSceneOptions SceneOptionsFor(const CommandLine& options, const GameAssets& assets) {
    GameSceneOptions scene;
    scene.style = options.style;
    scene.tileCreateInterval = options.fast ? 0.0f : 0.05f;
    scene.faces = assets.faces;
    scene.sndLaidPiece = assets.sounds.tileLaid;
    scene.sndBoardReady = assets.sounds.boardReady;
    scene.sndSelected = assets.sounds.selected;
    scene.sndDeselect = assets.sounds.deselected;
    scene.sndMatching = assets.sounds.matched;
    scene.sndMismatched = assets.sounds.mismatched;
    return scene;
}

}  // namespace verdel::app
