// A game scene for tests: the shipped scene builder with small, distinct face pictures, a seeded engine and
// the headless backend to run frames and touch the screen.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/GameScene.hpp"
#include "platform/Engine.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace verdel::testing {

// 42 one-pixel pictures, each a different colour, so a test can tell which face a tile shows.
inline std::vector<platform::TexturePtr> DistinctFaces() {
    std::vector<platform::TexturePtr> faces;
    for (int i = 0; i < app::FaceOffsets::Count; ++i)
        faces.push_back(std::make_shared<platform::Texture>("face" + std::to_string(i), 1, 1,
                                                            platform::PackRgba(static_cast<std::uint8_t>(i), 0, 0)));
    return faces;
}

struct SceneFixture {
    explicit SceneFixture(LayoutBoardManager::BoardTilingStyle style = LayoutBoardManager::BoardTilingStyle::Pyramid,
                          float interval = 0.05f, std::uint64_t seed = 7,
                          std::function<void(app::GameSceneOptions&)> adjust = {})
        : engine(seed) {
        options.style = style;
        options.tileCreateInterval = interval;
        options.faces = DistinctFaces();
        if (adjust) adjust(options);
        engine.LoadScene([this](platform::Engine& e) { handles = app::BuildGameScene(e, options); });
    }

    LayoutBoardManager& Board() { return *handles.board; }
    bool RunUntilLoaded(int maxFrames = 60 * 20) {
        return backend.RunUntil(engine, [this] {
            return Board().BoardStatus() == LayoutBoardManager::BoardStatusValues::Loaded;
        }, maxFrames);
    }
    void Frames(int n, double dt = platform::HeadlessBackend::DefaultFrameSeconds) { backend.RunFrames(engine, n, dt); }

    platform::Engine engine;
    platform::HeadlessBackend backend;
    app::GameSceneOptions options;
    app::GameSceneHandles handles;
};

}  // namespace verdel::testing
