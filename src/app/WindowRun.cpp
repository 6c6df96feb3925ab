#include "WindowRun.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <optional>
#include <ostream>

#include "app/AutoPlayer.hpp"
#include "app/PreferencesLocation.hpp"
#include "app/SceneSetup.hpp"
#include "assets/GameAssets.hpp"
#include "platform/InputQueue.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "platform/sdl/SdlFontRasterizer.hpp"
#include "scene/GameScene.hpp"

namespace verdel::app {

namespace {

using BoardStatus = LayoutBoardManager::BoardStatusValues;
using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60;

// The window's input, with the autoplayer's touches laid over it when it plays (a demo).
class DemoInput final : public platform::InputSource {
public:
    explicit DemoInput(platform::SdlBackend& window) : window_(window) {}
    void Poll(platform::Engine& engine) override {
        window_.Poll(engine);
        if (taps_.Busy()) taps_.Fill(engine.GetInput());
    }
    void Tap(platform::Vec2 point) {
        taps_.Script(0, platform::TouchPhase::Began, point);
        taps_.Script(0, platform::TouchPhase::Ended, point);
    }
    bool Busy() const { return taps_.Busy(); }

private:
    platform::SdlBackend& window_;
    platform::InputQueue taps_;
};

platform::RendererKind RendererFrom(const std::string& name, bool offscreen) {
    if (offscreen || name == "software") return platform::RendererKind::Software;
    if (name == "gpu") return platform::RendererKind::Gpu;
    return platform::RendererKind::Default;
}

// How long the loop may sleep when nothing moves: until the engine's next timer, the next whole second
// of the game clock (so the time label ticks on time), and never more than a second.
double IdleSeconds(platform::Engine& engine, const LayoutBoardManager* board) {
    double wait = std::min(1.0, engine.SecondsUntilNextWork());
    if (board &&
        (board->BoardStatus() == BoardStatus::Loaded || board->BoardStatus() == BoardStatus::Playing)) {
        const double elapsed = board->TimeLapsed();
        wait = std::min(wait, std::ceil(elapsed + 1e-3) - elapsed + 0.002);
    }
    return std::max(0.0, wait);
}

// Notes moments of the run on the steady clock (the same clock as a measuring script's), for measurements.
class TimingLog {
public:
    explicit TimingLog(const std::string& path) {
        if (!path.empty()) file_ = std::fopen(path.c_str(), "w");
    }
    ~TimingLog() {
        if (file_) std::fclose(file_);
    }
    TimingLog(const TimingLog&) = delete;
    TimingLog& operator=(const TimingLog&) = delete;
    void Note(const char* what) {
        if (!file_) return;
        const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        std::fprintf(file_, "%s %.6f\n", what, now);
        std::fflush(file_);
    }

private:
    std::FILE* file_ = nullptr;
};

}  // namespace

int RunWindow(const CommandLine& options, std::ostream& out) {
    const bool offscreen = !options.screenshot.empty();
    platform::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.renderer = RendererFrom(options.renderer, offscreen);
    windowOptions.offscreen = offscreen;
    TimingLog timing(options.timingLog);
    timing.Note("start");
    // The pictures and sounds are made while the window opens and shows its first frame.
    std::future<assets::GameAssets> making = std::async(std::launch::async, [] {
        return assets::GameAssets::Make(std::make_shared<platform::SdlFontRasterizer>());
    });
    // The engine outlives the window, which detaches from it when it goes.
    platform::Engine engine(options.seed);
    platform::SdlBackend::Opened opened = platform::SdlBackend::Create(windowOptions);
    if (!opened) {
        engine.GetApplication().Report(opened.failure == platform::WindowFailure::NoDisplay
                                           ? "no display: run with a desktop session or use --headless"
                                           : "verdel-mahjong: " + opened.reason);
        return 1;
    }
    const std::unique_ptr<platform::SdlBackend> window = std::move(opened.backend);
    timing.Note("window-open");
    window->Attach(engine);
    if (!offscreen) {
        engine.LoadScene(scene::BuildWaitingScene);
        engine.Frame(0);
        timing.Note("first-frame");
        window->OpenAudio(engine);  // while the pictures and sounds are still being made
    }
    engine.SetPreferences(OpenPreferences(options, true, engine.GetApplication()));
    const assets::GameAssets made = making.get();
    timing.Note("assets-made");
#ifdef __GLIBC__
    // Making the pictures and sounds used a lot of scratch memory on the other thread; give it back.
    malloc_trim(0);
#endif
    window->SetFonts(made.fonts);
    DemoInput input(*window);
    engine.SetInputSource(&input);

    const scene::GameSceneOptions sceneOptions = SceneOptionsFor(options, made);
    scene::GameSceneHandles handles;
    engine.LoadScene([&](platform::Engine& e) { handles = scene::BuildGameScene(e, sceneOptions); });

    if (offscreen) {
        // Frames on a virtual clock, so a screenshot shows the same board on every machine.
        const int frames = options.frames > 0 ? options.frames : (options.untilLoaded ? 60 * 30 : 1);
        for (int i = 0; i < frames; ++i) {
            engine.Frame(kFrameSeconds);
            if (options.untilLoaded && handles.board && handles.board->BoardStatus() == BoardStatus::Loaded)
                break;
        }
        engine.Frame(kFrameSeconds);  // one more, so the deal and the counters are on screen
        if (std::string error; !window->SaveScreenshot(engine, options.screenshot, error)) {
            engine.GetApplication().Report("verdel-mahjong: " + error);
            return 1;
        }
        return 0;
    }

    bool loadedNoted = false;
    std::optional<AutoPlayer> player;
    if (options.autoplay) player.emplace(*handles.board, *handles.game, *handles.camera);
    std::optional<Clock::time_point> endedAt;
    Clock::time_point last = Clock::now();
    Clock::time_point nextTap = last;
    while (!engine.GetApplication().QuitRequested()) {
        const Clock::time_point now = Clock::now();
        engine.Frame(std::chrono::duration<double>(now - last).count());
        last = now;

        LayoutBoardManager* board = handles.board.get();
        if (!loadedNoted && board && board->BoardStatus() != BoardStatus::NotLoaded &&
            window->LastPresentDrew()) {
            loadedNoted = true;
            timing.Note("board-shown");
        }
        if (player && board) {
            if (player->GameOver()) {
                if (!endedAt) {
                    endedAt = now;
                    out << player->ResultLine(options.seed) << std::flush;
                }
                // The demo leaves the final board on screen for a moment, then closes.
                if (now - *endedAt > std::chrono::milliseconds(options.fast ? 300 : 2000)) break;
            } else if (!input.Busy() && now >= nextTap) {
                if (const auto point = player->NextTouch()) input.Tap(*point);
                nextTap = now + std::chrono::milliseconds(options.fast ? 0 : 350);
            }
        }

        // Sleep until the next frame is due: soon while something moves, else until an event or a timer.
        const bool busy =
            input.Busy() || engine.SecondsUntilNextWork() < kFrameSeconds || (player && !endedAt);
        const double frameLeft = kFrameSeconds - std::chrono::duration<double>(Clock::now() - now).count();
        window->WaitForEvent(busy ? std::max(0.0, frameLeft) : IdleSeconds(engine, board));
    }
    engine.Preferences().Commit();
    return 0;
}

}  // namespace verdel::app
