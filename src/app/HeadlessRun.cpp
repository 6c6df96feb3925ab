/*
 * Runs the game without a window: RunHeadless builds the engine and scene, steps frames until the
 * board is laid, then dumps the tiles, autoplays, or does both. Autoplay feeds AutoPlayer's touch
 * points to the headless backend and steps the engine between them. Results go to the given
 * stream, problems to the application's Report, and the return value is 0 on success or 1 on
 * failure.
 */
#include "HeadlessRun.hpp"

#include <cstdio>
#include <ostream>

#include "app/AutoPlayer.hpp"
#include "app/PreferencesLocation.hpp"
#include "app/SceneSetup.hpp"
#include "assets/GameAssets.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scene/GameScene.hpp"

namespace verdel::app {

namespace {

const char* TypeName(MahjongPiece::TileType type) {
    switch (type) {
        case MahjongPiece::TileType::TenThousand:
            return "TenThousand";
        case MahjongPiece::TileType::Chain:
            return "Chain";
        case MahjongPiece::TileType::Coin:
            return "Coin";
        case MahjongPiece::TileType::Grade:
            return "Grade";
        case MahjongPiece::TileType::Season:
            return "Season";
        case MahjongPiece::TileType::Flower:
            return "Flower";
        case MahjongPiece::TileType::Unset:
            break;
    }
    return "Unset";
}

const char* StatusName(MahjongPiece::Status status) {
    switch (status) {
        case MahjongPiece::Status::Normal:
            return "Normal";
        case MahjongPiece::Status::Highlight:
            return "Highlight";
        case MahjongPiece::Status::Inactive:
            break;
    }
    return "Inactive";
}

void DumpBoard(const LayoutBoardManager& board, std::ostream& out) {
    int index = 0;
    for (const auto& ref : board.Pieces()) {
        const MahjongPiece* tile = ref.get();
        // Skipped before index++ runs, so the printed indices have no gaps.
        if (!tile) continue;
        const platform::Vec3 p = tile->Owner().LocalPosition();
        const AssignTextureController* face = tile->FaceTextureController();
        char line[128];
        // The fields are index, local x, y and z, type, value offset, status and face index, where
        // -1 stands for a tile without a face controller.
        std::snprintf(line, sizeof line, "%d %g %g %g %s %d %s %d\n", index++, p.x, p.y, p.z,
                      TypeName(tile->GetTileType()), tile->GetTileValueOffset(),
                      StatusName(tile->GetStatus()), face ? face->GetCurrentIndex() : -1);
        out << line;
    }
}

int Autoplay(platform::Engine& engine, platform::HeadlessBackend& backend,
             const scene::GameSceneHandles& handles, std::uint64_t seed, std::ostream& out) {
    AutoPlayer player(*handles.board, *handles.game, *handles.camera);
    // Each touch takes two frames (begin, end); a game has at most 72 pairs, so 144 touches and a few spare.
    constexpr int kMaxTouches = 400;
    // The limit ends the loop even if touches stop having an effect; normally it ends when
    // NextTouch has nothing to offer.
    for (int touches = 0; touches < kMaxTouches; ++touches) {
        const auto point = player.NextTouch();
        if (!point) break;
        backend.TouchAt(*point);
        // The next touch is chosen only after these frames, because NextTouch depends on the
        // selection this one caused.
        backend.RunFrames(engine, 2);
    }
    backend.RunFrames(engine, 1);  // the end-of-game reaction comes in the frame after the last removal
    out << player.ResultLine(seed);
    // The result line is already printed here, so an unfinished game still leaves its counts and
    // seed besides the exit code 1.
    if (!player.GameOver()) {
        engine.GetApplication().Report("verdel-mahjong: the game did not come to an end");
        return 1;
    }
    return 0;
}

}  // namespace

int RunHeadless(const CommandLine& options, std::ostream& out) {
    platform::Engine engine(options.seed);
    // The preferences are set before LoadScene, so they are in place while the scene is built.
    engine.SetPreferences(OpenPreferences(options, false, engine.GetApplication()));
    platform::HeadlessBackend backend;
    const scene::GameSceneOptions sceneOptions = SceneOptionsFor(options, assets::GameAssets::Headless());
    scene::GameSceneHandles handles;
    // The builder hands back its handles through the captured reference; the wait below also tests
    // the board handle for null before using it.
    engine.LoadScene([&](platform::Engine& e) { handles = scene::BuildGameScene(e, sceneOptions); });

    // 144 tiles at the default pace take 7.2 s of game time; allow for twice that.
    const bool loaded = backend.RunUntil(
        engine,
        [&] {
            return handles.board &&
                   handles.board->BoardStatus() == LayoutBoardManager::BoardStatusValues::Loaded;
        },
        60 * 15);
    if (!loaded) {
        engine.GetApplication().Report("verdel-mahjong: the board was not laid");
        return 1;
    }
    // The dump comes before the autoplay, so with both options it shows the board as dealt, before
    // any pair is removed.
    if (options.dumpBoard) DumpBoard(*handles.board, out);
    if (options.autoplay) return Autoplay(engine, backend, handles, options.seed, out);
    return 0;
}

}  // namespace verdel::app
