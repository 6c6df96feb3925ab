// The shipped game scene for tests: the scene builder with small, distinct face pictures, a seeded engine and
// the headless backend to run frames and touch the screen. For tests of the scene itself and of whole
// games; the board's and the game's own tests use BoardFixture and GameFixture.
#pragma once

#include <functional>

#include "BoardRun.hpp"
#include "scene/GameScene.hpp"

namespace verdel::testing {

struct SceneFixture : BoardRun {
    explicit SceneFixture(
        LayoutBoardManager::BoardTilingStyle style = LayoutBoardManager::BoardTilingStyle::Pyramid,
        float interval = LayoutBoardManager::kDefaultTileCreateInterval, std::uint64_t seed = 7,
        std::function<void(scene::GameSceneOptions&)> adjust = {})
        : BoardRun(seed) {
        options.style = style;
        options.tileCreateInterval = interval;
        options.faces = DistinctFaces(scene::FaceOffsets::Count);
        if (adjust) adjust(options);
        engine.LoadScene([this](platform::Engine& e) { handles = scene::BuildGameScene(e, options); });
        board = handles.board;
        camera = handles.camera;
    }

    scene::GameSceneOptions options;
    scene::GameSceneHandles handles;
};

}  // namespace verdel::testing
