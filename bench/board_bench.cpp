// Speed of the board: an idle frame of the engine with the full board, the deal of 144 tiles, the deadlock
// test, the free-pairs count, an undo and a frame with a touch.
#include <benchmark/benchmark.h>

#include "platform/Engine.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scene/GameScene.hpp"

namespace {

using namespace verdel;

std::vector<platform::TexturePtr> Faces() {
    std::vector<platform::TexturePtr> faces;
    for (int i = 0; i < scene::FaceOffsets::Count; ++i)
        faces.push_back(std::make_shared<platform::Texture>("f", 4, 4));
    return faces;
}

struct LoadedBoard {
    explicit LoadedBoard(LayoutBoardManager::BoardTilingStyle style) : engine(1) {
        scene::GameSceneOptions options;
        options.style = style;
        options.tileCreateInterval = 0;
        options.faces = Faces();
        engine.LoadScene([&](platform::Engine& e) { handles = scene::BuildGameScene(e, options); });
        backend.RunUntil(
            engine,
            [&] { return handles.board->BoardStatus() == LayoutBoardManager::BoardStatusValues::Loaded; },
            1000);
    }
    platform::Engine engine;
    platform::HeadlessBackend backend;
    scene::GameSceneHandles handles;
};

void IdleFrameWithFullBoard(benchmark::State& state) {
    LoadedBoard board(LayoutBoardManager::BoardTilingStyle::Pyramid);
    board.handles.board->SetBoardStatus(LayoutBoardManager::BoardStatusValues::Playing);
    for (auto _ : state) board.engine.Frame(1.0 / 60);
}
BENCHMARK(IdleFrameWithFullBoard);

void DealOf144Tiles(benchmark::State& state) {
    LoadedBoard board(LayoutBoardManager::BoardTilingStyle::Pyramid);
    for (auto _ : state) board.handles.board->RandomizeBoard();  // while Loaded the deal runs at once
}
BENCHMARK(DealOf144Tiles);

void CheckDeadLockOnFullPyramid(benchmark::State& state) {
    LoadedBoard board(LayoutBoardManager::BoardTilingStyle::Pyramid);
    for (auto _ : state) benchmark::DoNotOptimize(board.handles.board->CheckDeadLock());
}
BENCHMARK(CheckDeadLockOnFullPyramid);

void FreePairsCountOnFullPyramid(benchmark::State& state) {
    LoadedBoard board(LayoutBoardManager::BoardTilingStyle::Pyramid);
    for (auto _ : state) benchmark::DoNotOptimize(board.handles.board->FreePairsCount());
}
BENCHMARK(FreePairsCountOnFullPyramid);

// An undo on the full pyramid: the pair copied from the template at its places, its controllers started,
// its faces set, the deadlock test run. The pair is taken again (untimed) for the next round.
void UndoOfAPairOnFullPyramid(benchmark::State& state) {
    LoadedBoard board(LayoutBoardManager::BoardTilingStyle::Pyramid);
    LayoutBoardManager& manager = *board.handles.board;
    for (auto _ : state) {
        state.PauseTiming();
        manager.CheckDeadLock();
        manager.RemoveMatchedPair(manager.GetHints(LayoutBoardManager::HintsOrder::First),
                                  manager.GetHints(LayoutBoardManager::HintsOrder::Second));
        state.ResumeTiming();
        benchmark::DoNotOptimize(manager.RestoreLastRemovedPair());
        state.PauseTiming();
        board.engine.Frame(1.0 / 60);  // the destroyed tiles' memory goes
        state.ResumeTiming();
    }
}
BENCHMARK(UndoOfAPairOnFullPyramid);

// The same test when something in the scene moved since the last cast (here the camera, which has no
// collider): the casts first look for colliders under whatever moved.
void CheckDeadLockAfterSomethingMoved(benchmark::State& state) {
    LoadedBoard board(LayoutBoardManager::BoardTilingStyle::Pyramid);
    platform::SceneObject& camera = board.handles.camera->Owner();
    const platform::Vec3 where = camera.LocalPosition();
    for (auto _ : state) {
        camera.SetLocalPosition(where);
        benchmark::DoNotOptimize(board.handles.board->CheckDeadLock());
    }
}
BENCHMARK(CheckDeadLockAfterSomethingMoved);

// A frame in which the player touches a free tile: ray cast, free-tile test, selection, counters. Every
// second touch deselects the tile again, so the board stays the same.
void FrameWithTouchOnATile(benchmark::State& state) {
    LoadedBoard board(LayoutBoardManager::BoardTilingStyle::Pyramid);
    board.engine.Frame(1.0 / 60);
    const MahjongPiece& tile = *board.handles.board->Pieces().back();
    const platform::Vec3 p = board.handles.camera->WorldToScreenPoint(tile.Owner().WorldPosition());
    for (auto _ : state) {
        state.PauseTiming();
        board.backend.TouchAt({p.x, p.y});
        state.ResumeTiming();
        board.engine.Frame(1.0 / 60);  // the touch begins
        state.PauseTiming();
        board.engine.Frame(1.0 / 60);  // and ends
        state.ResumeTiming();
    }
}
BENCHMARK(FrameWithTouchOnATile);

}  // namespace

BENCHMARK_MAIN();
