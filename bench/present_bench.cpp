// Speed of the desktop backend: a Present of the full 144-tile pyramid at 540x960 in which one tile's
// highlight (or only a label, or nothing) changes, for each renderer, with and without the scene cache; and
// at 540x960, 1920x1080 and 3840x2160 a full redraw (the table's colour changed), a frame of a window
// resize (new size, the scene refitted, drawn) and a frame with one tile's highlight changed.
// Needs a display as large: `xvfb-run -s "-screen 0 3840x2160x24" build/bench/present_bench`.
// `present_bench --screenshot=PATH [--gpu]` writes a picture of the laid board (one tile highlighted)
// instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "assets/GameAssets.hpp"
#include "platform/Camera.hpp"
#include "platform/SceneMesher.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "platform/sdl/SdlFontRasterizer.hpp"
#include "scene/GameScene.hpp"

namespace {

using namespace verdel;
using platform::RendererKind;

const assets::GameAssets& InstalledAssets() {
    static const assets::GameAssets made =
        assets::GameAssets::Make(std::make_shared<platform::SdlFontRasterizer>());
    return made;
}

enum class Change { Highlight, Label, Nothing, TwoFarApart };

struct Board {
    Board(RendererKind kind, bool cache, int width = 540, int height = 960) : engine(1) {
        backend = platform::SdlBackend::Create(
                      {.width = width, .height = height, .renderer = kind, .cacheScene = cache})
                      .backend;
        if (!backend) return;
        backend->Attach(engine);
        backend->SetFonts(InstalledAssets().fonts);
        scene::GameSceneOptions options;
        options.tileCreateInterval = 0;
        options.faces = InstalledAssets().faces;
        engine.LoadScene([&](platform::Engine& e) { handles = scene::BuildGameScene(e, options); });
        for (int i = 0;
             i < 1000 && handles.board->BoardStatus() != LayoutBoardManager::BoardStatusValues::Loaded; ++i)
            engine.Frame(1.0 / 60);
        engine.Frame(1.0 / 60);
    }
    MahjongPiece& SomeTile() { return *handles.board->Pieces()[handles.board->Pieces().size() / 2]; }

    platform::Engine engine;
    std::unique_ptr<platform::SdlBackend> backend;
    scene::GameSceneHandles handles;
};

void Present(benchmark::State& state) {
    const auto kind = state.range(0) ? RendererKind::Gpu : RendererKind::Software;
    Board board(kind, state.range(1) != 0);
    if (!board.backend) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    const auto change = static_cast<Change>(state.range(2));
    MahjongPiece& tile = board.SomeTile();
    const MahjongPiece::Status normal = tile.GetStatus();
    // For two tiles far apart (a hint): the first and the last laid, in opposite corners of the board.
    MahjongPiece& first = *board.handles.board->Pieces().front();
    MahjongPiece& last = *board.handles.board->Pieces().back();
    const MahjongPiece::Status firstNormal = first.GetStatus(), lastNormal = last.GetStatus();
    std::vector<double> drawn;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++frame;
        if (change == Change::Highlight)
            tile.SetStatus(frame % 2 ? MahjongPiece::Status::Highlight : normal);
        else if (change == Change::TwoFarApart) {
            first.SetStatus(frame % 2 ? MahjongPiece::Status::Highlight : firstNormal);
            last.SetStatus(frame % 2 ? MahjongPiece::Status::Highlight : lastNormal);
        } else if (change == Change::Label)
            board.handles.hud.duration->SetText(std::to_string(frame));
        state.ResumeTiming();
        board.backend->Present(board.engine);
        if (board.backend->LastPresentDrew()) drawn.push_back(board.backend->LastDrawMilliseconds());
    }
    std::sort(drawn.begin(), drawn.end());
    if (!drawn.empty()) {
        state.counters["median_ms"] = drawn[drawn.size() / 2];
        state.counters["p95_ms"] = drawn[drawn.size() * 95 / 100];
    }
    state.SetLabel(board.backend->RendererName());
}
// Renderer (0 software, 1 GPU), scene cache (0 off, 1 on), change (0 one tile's highlight, 1 a label,
// 2 nothing, 3 the highlight of two tiles far apart).
BENCHMARK(Present)
    ->ArgNames({"gpu", "cache", "change"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

enum class Redraw { Whole, Resize, OneTile };

// The default renderer at one window size: what a frame costs when all of it is drawn again, when the
// window is being resized, and when one tile changed. Wall time of the whole frame (for a resize: the size
// taken, the scene refitted, the frame drawn and shown).
void Sizes(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Board board(RendererKind::Default, true, width, height);
    if (!board.backend) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    const auto redraw = static_cast<Redraw>(state.range(2));
    SDL_Window* window = SDL_GetWindowFromID(board.backend->WindowId());
    platform::Camera* camera = board.handles.camera.get();
    const platform::Color table = camera->Background();
    MahjongPiece& tile = board.SomeTile();
    const MahjongPiece::Status normal = tile.GetStatus();
    board.backend->Present(board.engine);
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++frame;
        if (redraw == Redraw::Whole)
            camera->SetBackground(frame % 2 ? platform::Color{table.r, table.g, table.b + 0.02f, 1} : table);
        else if (redraw == Redraw::OneTile)
            tile.SetStatus(frame % 2 ? MahjongPiece::Status::Highlight : normal);
        state.ResumeTiming();
        const Uint64 start = SDL_GetPerformanceCounter();
        if (redraw == Redraw::Resize) {
            // A drag of the window's corner: a few pixels each frame, back and forth.
            const int by = 8 * (frame % 8 < 4 ? frame % 8 : 8 - frame % 8);
            SDL_SetWindowSize(window, width - by, height - by);
            board.engine.Frame(1.0 / 60);  // takes the size, refits the scene, presents
        } else {
            board.backend->Present(board.engine);
        }
        frames.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                         static_cast<double>(SDL_GetPerformanceFrequency()));
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
    }
    state.SetLabel(board.backend->RendererName());
}
// Width, height, redraw (0 whole, 1 a resize frame, 2 one tile).
BENCHMARK(Sizes)
    ->ArgNames({"w", "h", "redraw"})
    ->Args({540, 960, 0})
    ->Args({1920, 1080, 0})
    ->Args({3840, 2160, 0})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 1})
    ->Args({540, 960, 2})
    ->Args({1920, 1080, 2})
    ->Args({3840, 2160, 2})
    ->Unit(benchmark::kMillisecond);

// The CPU side alone: the scene's revision and its triangles for the full board, with one tile's highlight
// changed (0), or the camera nudged back and forth, which makes every body's faces again (1).
void MeshTheBoard(benchmark::State& state) {
    Board board(RendererKind::Software, true);
    if (!board.backend) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    MahjongPiece& tile = board.SomeTile();
    const MahjongPiece::Status normal = tile.GetStatus();
    platform::SceneObject& eye = board.handles.camera->Owner();
    const platform::Vec3 at = eye.LocalPosition();
    platform::SceneMesher mesher;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        if (state.range(0) == 0)
            tile.SetStatus(frame % 2 ? MahjongPiece::Status::Highlight : normal);
        else
            eye.SetLocalPosition(frame % 2 ? at + platform::Vec3{0.001f, 0, 0} : at);
        benchmark::DoNotOptimize(platform::SceneMesher::Revision(board.engine));
        mesher.Build(board.engine);
    }
    state.counters["triangles"] = static_cast<double>(mesher.Indices().size() / 3);
}
BENCHMARK(MeshTheBoard)->ArgName("everything")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int Screenshot(const std::string& path, bool gpu) {
    Board board(gpu ? RendererKind::Gpu : RendererKind::Software, true);
    if (!board.backend) return 1;
    // Drawn once whole, then with the highlight, so the picture shows the redraw of just the changed part.
    board.backend->Present(board.engine);
    board.SomeTile().SetStatus(MahjongPiece::Status::Highlight);
    std::string error;
    if (!board.backend->SaveScreenshot(board.engine, path, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %s\n", board.backend->RendererName().c_str(), path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
            bool gpu = false;
            for (int j = 1; j < argc; ++j) gpu = gpu || std::strcmp(argv[j], "--gpu") == 0;
            return Screenshot(argv[i] + 13, gpu);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
