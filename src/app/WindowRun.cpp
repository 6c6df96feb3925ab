#include "WindowRun.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdSystem.hpp"
#include "app/AutoPlayer.hpp"
#include "app/FramePacer.hpp"
#include "app/PreferencesLocation.hpp"
#include "app/SceneDirector.hpp"
#include "app/SceneSetup.hpp"
#include "app/StoreLink.hpp"
#include "assets/GameAssets.hpp"
#include "platform/InputQueue.hpp"
#include "platform/RectLayout.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "platform/sdl/SdlFontRasterizer.hpp"
#include "scene/GameScene.hpp"

namespace verdel::app {

namespace {

using BoardStatus = LayoutBoardManager::BoardStatusValues;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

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

// The middle of a button on the screen.
platform::Vec2 CentreOf(const platform::Button& button) {
    const platform::PixelRect rect = button.Owner().Get<platform::RectLayout>()->ScreenRect();
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

// The demo (--autoplay): the autoplayer's touches at a pace one can follow and the result line when the game
// is over. Then, a moment later, it goes round the game's buttons as a player would: the new-game button,
// and, once the new board is laid, the pause button and the pause menu's Quit, which ends the run.
class Demo {
public:
    Demo(platform::Engine& engine, const CommandLine& options, const scene::GameSceneHandles& handles)
        : engine_(engine),
          handles_(handles),
          player_(*handles.board, *handles.game, *handles.camera),
          seed_(options.seed),
          tapEvery_(options.fast ? 0 : 350),
          closeAfter_(options.fast ? 300 : 2000) {}

    // After a frame: the next touch when it is due. False when the demo cannot go on (its scene went).
    bool Step(Clock::time_point now, DemoInput& input, std::ostream& out) {
        if (!handles_.board || !handles_.game) return false;
        if (player_.GameOver() || endedAt_) {
            if (!endedAt_) {
                endedAt_ = now;
                out << player_.ResultLine(seed_) << std::flush;
            }
            if (now - *endedAt_ >= closeAfter_ && !input.Busy()) Tour(input, out);
            return true;
        }
        if (!input.Busy() && now >= nextTap_) {
            if (const auto point = player_.NextTouch()) input.Tap(*point);
            nextTap_ = now + tapEvery_;
        }
        return true;
    }
    // While the game goes on, the demo looks at the board in every frame.
    bool Playing() const { return stage_ != Stage::Done; }
    // Seconds from `now` until the window closes.
    double SecondsToClose(Clock::time_point now) const {
        return endedAt_ ? Seconds(*endedAt_ + closeAfter_ - now) : FramePacer::kLongestSleepSeconds;
    }

private:
    enum class Stage { NewGame, Pause, Quit, Done };

    // One step of the round of the buttons, each once the screen shows what it needs.
    void Tour(DemoInput& input, std::ostream& out) {
        using BoardStatus = LayoutBoardManager::BoardStatusValues;
        switch (stage_) {
            case Stage::NewGame:
                if (handles_.hud.newGame && handles_.hud.newGame->IsInteractable()) {
                    input.Tap(CentreOf(*handles_.hud.newGame));
                    out << "demo: new game\n" << std::flush;
                    stage_ = Stage::Pause;
                }
                break;
            case Stage::Pause:
                // A finished game's next one comes after the game's own full-screen promotion: close it.
                if (const platform::Button* close = OpenPromotionClose()) {
                    if (!closedPromotion_)
                        out << "demo: closed the promotion between the games\n" << std::flush;
                    closedPromotion_ = true;
                    input.Tap(CentreOf(*close));
                    break;
                }
                if (handles_.board->BoardStatus() == BoardStatus::Loaded && handles_.hud.pause) {
                    input.Tap(CentreOf(*handles_.hud.pause));
                    stage_ = Stage::Quit;
                }
                break;
            case Stage::Quit:
                if (handles_.panels.pause && handles_.panels.pause->IsShown()) {
                    for (const auto& button : handles_.panels.buttons)
                        if (button && button->Owner().Name() == "Quit") input.Tap(CentreOf(*button));
                    out << "demo: quit from the pause menu\n" << std::flush;
                    stage_ = Stage::Done;
                } else if (handles_.hud.pause) {
                    input.Tap(CentreOf(*handles_.hud.pause));  // the menu was still in its delay
                }
                break;
            case Stage::Done:
                break;
        }
    }

    // The close button of the full-screen promotion while it shows.
    const platform::Button* OpenPromotionClose() const {
        const platform::SceneObject* hub = engine_.FindRoot("Ad Hub");
        const platform::SceneObject* view = hub ? hub->Find("Interstitial") : nullptr;
        if (!view || !view->ActiveInHierarchy()) return nullptr;
        const platform::SceneObject* close = view->Find("Close");
        return close ? close->Get<platform::Button>() : nullptr;
    }

    platform::Engine& engine_;
    const scene::GameSceneHandles& handles_;
    bool closedPromotion_ = false;
    Stage stage_ = Stage::NewGame;
    AutoPlayer player_;
    std::uint64_t seed_;
    std::chrono::milliseconds tapEvery_;
    std::chrono::milliseconds closeAfter_;
    Clock::time_point nextTap_;
    std::optional<Clock::time_point> endedAt_;
};

// Notes moments of the run on the steady clock (the same clock as a measuring script's), for measurements.
// A log that cannot be written says so once and the game goes on without it: it is a measuring aid.
class TimingLog {
public:
    TimingLog(std::string path, const platform::Application& application)
        : path_(std::move(path)), application_(application) {
        if (path_.empty()) return;
        file_ = std::fopen(path_.c_str(), "w");
        if (!file_) GiveUp(errno);
    }
    ~TimingLog() {
        if (file_) std::fclose(file_);
    }
    TimingLog(const TimingLog&) = delete;
    TimingLog& operator=(const TimingLog&) = delete;

    void Note(const char* what) {
        if (!file_) return;
        const double now = Seconds(Clock::now().time_since_epoch());
        // Flushed at once: a measuring script reads the file while the game runs.
        if (std::fprintf(file_, "%s %.6f\n", what, now) < 0 || std::fflush(file_) != 0) GiveUp(errno);
    }
    // Notes the first time only (the loop asks in every frame).
    void NoteOnce(const char* what) {
        if (!file_ || std::find(noted_.begin(), noted_.end(), what) != noted_.end()) return;
        noted_.emplace_back(what);
        Note(what);
    }

private:
    void GiveUp(int error) {
        application_.Report("cannot write the timing log " + path_ + ": " + std::strerror(error) +
                            "; the game runs without it");
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

    std::string path_;
    const platform::Application& application_;
    std::FILE* file_ = nullptr;
    std::vector<std::string> noted_;
};

// A screenshot is drawn off-screen, on a virtual clock.
bool Offscreen(const CommandLine& options) { return !options.screenshot.empty(); }

platform::RendererKind RendererFrom(const std::string& name, bool offscreen) {
    if (offscreen || name == "software") return platform::RendererKind::Software;
    if (name == "gpu") return platform::RendererKind::Gpu;
    return platform::RendererKind::Default;
}

// Opens the window (for a screenshot, an off-screen one) and attaches it to the engine, or says why not.
std::unique_ptr<platform::SdlBackend> OpenWindow(const CommandLine& options, platform::Engine& engine) {
    const bool offscreen = Offscreen(options);
    platform::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.renderer = RendererFrom(options.renderer, offscreen);
    windowOptions.offscreen = offscreen;
    platform::SdlBackend::Opened opened = platform::SdlBackend::Create(windowOptions);
    if (!opened) {
        engine.GetApplication().Report(opened.failure == platform::WindowFailure::NoDisplay
                                           ? "no display: run with a desktop session or use --headless"
                                           : "verdel-mahjong: " + opened.reason);
        return nullptr;
    }
    std::unique_ptr<platform::SdlBackend> window = std::move(opened.backend);
    window->Attach(engine);
    // The phone store's links open the store's web page on the desktop.
    platform::Application& application = engine.GetApplication();
    application.urlOpener = [open = application.urlOpener](const std::string& url) {
        return open && open(DesktopLink(url));
    };
    return window;
}

// The table and the empty bars: what the window shows while the pictures and sounds are made.
void ShowWaitingFrame(platform::Engine& engine) {
    engine.LoadScene(scene::BuildWaitingScene);
    engine.Frame(0);
}

// Whether the first scene is the title screen (else a game of a level straight away).
bool TitleFirst(const CommandLine& options) {
    return options.panel == "title" ||
           (!options.levelGiven && !options.autoplay && options.screenshot.empty());
}

// Starts making the pictures and sounds on other threads. Only once the video has started: no other thread
// of ours runs while SDL starts its video (in OpenWindow), because the start may fork a helper (libdbus
// launching a session bus), and a child forked while another thread holds a lock (the sanitizer's
// allocator lock did) inherits it held, never gets to start the helper, and the game waits for it for ever.
std::future<assets::GameAssets> StartMakingAssets() {
    return std::async(std::launch::async, [] {
        return assets::GameAssets::Make(std::make_shared<platform::SdlFontRasterizer>());
    });
}

// Starts opening the sound card (`withSound`) on a thread of its own and opens the preferences while the
// pictures and sounds are made. The sound card's start runs beside the game's threads, so a probe that is
// slow or never ends holds up neither the first tile nor the game: were a helper it forks (a sound server)
// ever to hang, only the opener's thread would wait, and the game would play silent. The music is composed
// on threads of its own: at once for a game straight away, which waits for it; after the pictures for the
// title screen, which needs none of it and shows sooner for not sharing the processor with it.
assets::GameAssets FinishAssets(const CommandLine& options, platform::Engine& engine,
                                platform::SdlBackend& window, bool withSound,
                                std::future<assets::GameAssets> making) {
    if (withSound) window.OpenAudio(engine);
    const bool titleFirst = TitleFirst(options);
    if (withSound && !titleFirst) assets::GameAssets::Music();
    engine.SetPreferences(OpenPreferences(options, true, engine.GetApplication()));
    assets::GameAssets made = making.get();
    if (withSound && titleFirst) assets::GameAssets::Music();
#ifdef __GLIBC__
    // Making the pictures and sounds used a lot of scratch memory on the other threads; give it back.
    malloc_trim(0);
#endif
    window.SetFonts(made.fonts);
    return made;
}

// The first scene: a game straight away when the command line names a level (or asks for the demo), else
// the title screen to choose one.
void BuildFirstScene(SceneDirector& director, const CommandLine& options) {
    if (TitleFirst(options))
        director.ShowTitle();
    else
        director.PlayLevel(options.level);
}

// For a screenshot of a panel: shows the panel the command line names over the laid board.
void ShowPanel(platform::Engine& engine, const std::string& panel, const scene::GameSceneHandles& game) {
    if (panel.empty() || panel == "title" || !game.game) return;
    // Past the pause menu's delay after the game's start, so it takes the request.
    for (int i = 0; i < 40; ++i) engine.Frame(FramePacer::kFrameSeconds);
    if (panel == "failed" && game.panels.failed) game.panels.failed->Show(true);
    if (panel == "scores" && game.scores.menu) {
        game.scores.manager->UpdateRecordsDisplay();
        game.scores.menu->Show(true);
    }
    if (panel == "pause" || panel == "about" || panel == "privacy" || panel == "qr")
        game.game->ShowPauseMenu();
    engine.Frame(FramePacer::kFrameSeconds);
    if (AdSystem* hub = AdSystem::Instance()) {
        if (panel == "banner") hub->ShowBannerAd("Game Playing");
        if (panel == "interstitial") hub->ShowInterstitialAd("Game Ended");
        if (panel == "rewarded") hub->ShowRewardBasedVideoAd();
    }
    if (panel == "about" && game.panels.pause) game.panels.pause->About();
    if (panel == "privacy" && game.panels.pause) game.panels.pause->Privacy();
    if (panel == "qr" && game.panels.qr) game.panels.qr->Show(true);
    if (panel == "help" && game.panels.help) game.panels.help->ShowMenu(true);
}

// Frames on a virtual clock, so a screenshot shows the same board on every machine.
void RunScreenshotFrames(platform::Engine& engine, const CommandLine& options,
                         const scene::GameSceneHandles& handles) {
    const int frames = options.frames > 0 ? options.frames : (options.untilLoaded ? 60 * 30 : 1);
    for (int i = 0; i < frames; ++i) {
        engine.Frame(FramePacer::kFrameSeconds);
        if (options.untilLoaded && handles.board && handles.board->BoardStatus() == BoardStatus::Loaded)
            break;
    }
    engine.Frame(FramePacer::kFrameSeconds);  // one more, so the deal and the counters are on screen
}

// Sleeps from this long on are rounded up to whole milliseconds.
constexpr double kWholeMillisecondsFrom = 0.1;

// Sleeps until `seconds` after `start` or the next event. The window waits in whole milliseconds, rounding
// down; the rest is slept here, so the frame starts when its work is due rather than up to a millisecond
// before (a frame in which nothing is due yet, then another sleep), which over a laying's 144 waits adds up.
void SleepUntil(platform::SdlBackend& window, Clock::time_point start, double seconds) {
    const Clock::time_point wake =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const double left = Seconds(wake - Clock::now());
    if (left <= 0) return;
    // A long sleep (the clock label's next second, nothing due) has no need of the last fraction of a
    // millisecond: one wake-up, rounded up, instead of two.
    if (left >= kWholeMillisecondsFrom) {
        window.WaitForEvent((std::ceil(left * 1000) + 0.5) / 1000);
        return;
    }
    if (window.WaitForEvent((std::floor(left * 1000) + 0.5) / 1000)) return;
    std::this_thread::sleep_until(wake);
}

// Once the first scene is on the screen, and again once each game's dealt board is, gives back what making
// them kept: the fonts opened at the many sizes that fitting the pictures' lettering tried (about fifty,
// 10 MB with their caches; play draws text at a few, opened again as needed), the title screen's pictures
// made at start-up that the first scene did not take (a game's: its logo and banners, 1.5 MB), and the
// blocks in the middle of the heap that the allocator would keep (the accelerated renderer's atlas pixels,
// released after their upload: 6 MB). Not before the first scene is shown: it costs a few milliseconds that
// the first tile need not wait for.
void GiveBackKeptScratch(const assets::GameAssets& made) {
    if (made.fonts) made.fonts->Forget();
    made.LetGoOfMadeAhead();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Notes the first drawn frame of the first scene: the title screen's tiles (or a game's table) on screen.
void NoteSceneShown(TimingLog& timing, bool drew) {
    if (drew) timing.NoteOnce("scene-shown");
}

// Notes when the dealt board is on the screen, and then its counters and its Re-deal button.
void NoteBoardMoments(TimingLog& timing, const scene::GameSceneHandles& handles, bool drew) {
    if (!drew) return;
    if (handles.board && handles.board->BoardStatus() != BoardStatus::NotLoaded)
        timing.NoteOnce("board-shown");
    if (handles.hud.redeal && handles.hud.redeal->IsInteractable()) timing.NoteOnce("counters-shown");
}

// Runs frames on real time until the player closes the window or the demo is over, sleeping between them
// for as long as the frame pacer says.
int Loop(platform::Engine& engine, platform::SdlBackend& window, DemoInput& input, const CommandLine& options,
         const SceneDirector& director, const assets::GameAssets& made, TimingLog& timing,
         std::ostream& out) {
    const scene::GameSceneHandles& handles = director.Game();
    engine.SetInputSource(&input);
    std::optional<Demo> demo;
    if (options.autoplay) demo.emplace(engine, options, handles);
    FramePacer pacer;
    Clock::time_point last = Clock::now();
    bool gaveBack = false;
    const LayoutBoardManager* boardGivenBack = nullptr;
    while (!engine.GetApplication().QuitRequested()) {
        const Clock::time_point now = Clock::now();
        engine.Frame(Seconds(now - last));
        last = now;
        const bool drew = window.LastPresentDrew();
        NoteBoardMoments(timing, handles, drew);
        if (demo && handles.board && !demo->Step(now, input, out)) break;
        NoteSceneShown(timing, drew);
        const LayoutBoardManager* board = director.Game().board.get();
        const bool boardShown = board && board->BoardStatus() != BoardStatus::NotLoaded;
        if (drew && (!gaveBack || (boardShown && board != boardGivenBack))) {
            GiveBackKeptScratch(made);
            gaveBack = true;
            if (boardShown) boardGivenBack = board;
        }
        FramePacer::Outlook outlook =
            FramePacer::Observe(engine, handles.board.get(), drew, input.Busy() || (demo && demo->Playing()));
        outlook.hidden = window.Hidden();
        if (demo) outlook.untilTimer = std::min(outlook.untilTimer, demo->SecondsToClose(now));
        if (engine.GetApplication().QuitRequested()) break;  // no sleep once the player has quit
        SleepUntil(window, now, pacer.SecondsToNextFrame(outlook));
    }
    engine.Preferences().Commit();
    return 0;
}

}  // namespace

// Before any thread starts. The pictures and sounds are made on several threads, each of which would take an
// allocator arena of its own; what a thread's arena has free at its top stays resident (malloc_trim gives
// back only the main arena's), 2.5 MB with the board shown. One arena shared by the other threads leaves
// less behind and makes the start no slower. And the free top of that arena is given back once it passes a
// megabyte: left to itself, the allocator raises that threshold whenever a large picture is freed, up to
// tens of megabytes, and the arena kept 1 to 3 MB more or less resident from one launch to the next. Fixing
// it fixes the size from which a block is mapped on its own, too: that stays where the allocator would
// have raised it (pictures mapped one by one made the first tile 6 ms later).
void TuneTheAllocator() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

int RunWindow(const CommandLine& options, std::ostream& out) {
    TuneTheAllocator();
    // The engine outlives the window, which detaches from it when it goes.
    platform::Engine engine(options.seed);
    TimingLog timing(options.timingLog, engine.GetApplication());
    timing.Note("start");
    const std::unique_ptr<platform::SdlBackend> window = OpenWindow(options, engine);
    if (!window) return 1;
    timing.Note("window-open");
    // Before any other thread starts, so that none of them takes a stop signal in the window's stead.
    platform::SdlBackend::RouteStopSignalsToQuit();
    std::future<assets::GameAssets> making = StartMakingAssets();
    const bool offscreen = Offscreen(options);
    if (!offscreen) {
        ShowWaitingFrame(engine);
        timing.Note("first-frame");
    }
    const assets::GameAssets made = FinishAssets(options, engine, *window, !offscreen, std::move(making));
    timing.Note("assets-made");
    SceneDirector director(engine, options, made, !offscreen);
    BuildFirstScene(director, options);
    timing.Note("scene-built");

    if (offscreen) {
        RunScreenshotFrames(engine, options, director.Game());
        ShowPanel(engine, options.panel, director.Game());
        engine.Frame(FramePacer::kFrameSeconds);
        std::string error;
        if (!window->SaveScreenshot(engine, options.screenshot, error)) {
            engine.GetApplication().Report("verdel-mahjong: " + error);
            return 1;
        }
        return 0;
    }
    DemoInput input(*window);
    return Loop(engine, *window, input, options, director, made, timing, out);
}

}  // namespace verdel::app
