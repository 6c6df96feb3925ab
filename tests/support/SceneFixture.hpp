// A game scene for tests: the shipped scene builder with small, distinct face pictures, a seeded engine and
// the headless backend to run frames and touch the screen.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scene/GameScene.hpp"

namespace verdel::testing {

// 42 one-pixel pictures, each a different colour, so a test can tell which face a tile shows.
inline std::vector<platform::TexturePtr> DistinctFaces() {
    std::vector<platform::TexturePtr> faces;
    for (int i = 0; i < scene::FaceOffsets::Count; ++i)
        faces.push_back(std::make_shared<platform::Texture>(
            "face" + std::to_string(i), 1, 1, platform::PackRgba(static_cast<std::uint8_t>(i), 0, 0)));
    return faces;
}

// Whether one of `tiles` lies directly over `tile` (the next layer towards the camera, the same slot): by
// the layout alone, independently of the ray casts the game uses.
inline bool HasTileAbove(const std::vector<MahjongPiece*>& tiles, const MahjongPiece& tile) {
    const platform::Vec3 p = tile.Owner().LocalPosition();
    return std::any_of(tiles.begin(), tiles.end(), [&](const MahjongPiece* other) {
        return other->Owner().LocalPosition() == platform::Vec3{p.x, p.y, p.z - 1};
    });
}

struct SceneFixture {
    explicit SceneFixture(
        LayoutBoardManager::BoardTilingStyle style = LayoutBoardManager::BoardTilingStyle::Pyramid,
        float interval = 0.05f, std::uint64_t seed = 7,
        std::function<void(scene::GameSceneOptions&)> adjust = {})
        : engine(seed) {
        options.style = style;
        options.tileCreateInterval = interval;
        options.faces = DistinctFaces();
        if (adjust) adjust(options);
        engine.LoadScene([this](platform::Engine& e) { handles = scene::BuildGameScene(e, options); });
    }

    LayoutBoardManager& Board() { return *handles.board; }
    bool RunUntilLoaded(int maxFrames = 60 * 20) {
        return backend.RunUntil(
            engine, [this] { return Board().BoardStatus() == LayoutBoardManager::BoardStatusValues::Loaded; },
            maxFrames);
    }
    void Frames(int n, double dt = platform::HeadlessBackend::DefaultFrameSeconds) {
        backend.RunFrames(engine, n, dt);
    }

    // Where the player sees a tile's pivot on the screen.
    platform::Vec2 ScreenPointOf(const MahjongPiece& tile) const {
        const platform::Vec3 p = handles.camera->WorldToScreenPoint(tile.Owner().WorldPosition());
        return {p.x, p.y};
    }
    // Touches the tile where it shows and runs the frame in which the touch begins.
    void Touch(const MahjongPiece& tile) {
        backend.TouchAt(ScreenPointOf(tile));
        Frames(1);
    }
    // Lets the touch of the last frame end.
    void Release() { Frames(1); }
    // Removes every tile but those the predicate keeps (to build small boards from a laid one).
    void KeepOnly(const std::function<bool(const MahjongPiece&)>& keep) {
        std::vector<MahjongPiece*> doomed;
        for (const auto& ref : Board().Pieces())
            if (ref && !keep(*ref)) doomed.push_back(ref.get());
        for (MahjongPiece* tile : doomed) Board().RemoveMahjongPiece(tile);
    }
    std::vector<MahjongPiece*> Tiles() {
        std::vector<MahjongPiece*> tiles;
        for (const auto& ref : Board().Pieces())
            if (ref) tiles.push_back(ref.get());
        return tiles;
    }
    std::size_t SoundsPlayed() { return engine.GetAudio().History().size(); }

    platform::Engine engine;
    platform::HeadlessBackend backend;
    scene::GameSceneOptions options;
    scene::GameSceneHandles handles;
};

}  // namespace verdel::testing
