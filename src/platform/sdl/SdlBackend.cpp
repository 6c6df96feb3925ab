#include "platform/sdl/SdlBackend.hpp"

#include <SDL.h>
#include <png.h>

#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "platform/RectLayout.hpp"
#include "platform/SceneCache.hpp"
#include "platform/SceneMesher.hpp"
#include "platform/WholeFile.hpp"
#include "platform/sdl/SdlAudioDevice.hpp"
#include "platform/sdl/SdlAudioOpener.hpp"
#include "platform/sdl/SdlEventPump.hpp"
#include "platform/sdl/SdlScenePainter.hpp"
#include "platform/sdl/SdlWidgetPainter.hpp"
#include "platform/sdl/SdlWindow.hpp"

extern char** environ;

namespace verdel::platform {

namespace {

// What the widgets go over: the scene's background and where its bodies lie.
SdlWidgetPainter::Backdrop BackdropOf(const SdlScenePainter& scene, const SdlWindow& window) {
    const SDL_Color background = scene.Background();
    return {.r = background.r,
            .g = background.g,
            .b = background.b,
            .drawn = &scene.BodyAreas(),
            .drawnBounds = scene.BodyBounds(),
            .pixels = window.DrawnPixels()};
}

// Only web and mail links leave the game: a link that names a local file or another program is refused.
bool OpensSafely(const std::string& url) {
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    return lower.starts_with("https://") || lower.starts_with("http://") || lower.starts_with("mailto:");
}

// Hands a web link to the desktop's opener (xdg-open) as one argument, never through a shell. posix_spawn
// rather than fork: the game has other threads (audio, music), and a child forked while one of them held a
// lock would inherit it held. The opener is waited for on a thread of its own, so it leaves no zombie.
bool OpenWithDesktop(const std::string& url) {
    char program[] = "xdg-open";
    std::string link = url;
    char* argv[] = {program, link.data(), nullptr};
    // The opener takes stop signals whatever the game's thread holds back at the moment.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return false;
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

SdlBackend::Opened Failed(WindowFailure failure, std::string reason) {
    return {.backend = nullptr, .failure = failure, .reason = std::move(reason)};
}

// A desktop session names its display; without one SDL would try the console's own drivers, which is not
// what a desktop game is for (and they print their own complaints).
bool DisplayNamed() {
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// SDL's video drivers that draw into memory only: SDL falls back to "offscreen" when no display answers.
bool ShowsNothing(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

// Keeps Xlib from reading the X compose table while it lives. Xlib's input method parses the whole table
// (thousands of dead-key sequences) when SDL sets up the keyboard: a third of the time to the first frame,
// for a game that reads keys and clicks but never text. The game takes Xlib's own input method
// (`@im=none`, which does not look for the table first) with an empty table. Both are read only while the
// video starts and the window opens, so they are set only for that; the player's own settings are back in
// the environment afterwards, for the programs the game opens (a store link's browser).
class ComposeTableOff {
public:
    ComposeTableOff() {
        for (Setting& setting : settings_) {
            if (const char* before = std::getenv(setting.name)) setting.kept = before;
            setenv(setting.name, setting.value, 1);
        }
    }
    ~ComposeTableOff() {
        for (const Setting& setting : settings_) {
            if (setting.kept)
                setenv(setting.name, setting.kept->c_str(), 1);
            else
                unsetenv(setting.name);
        }
    }
    ComposeTableOff(const ComposeTableOff&) = delete;
    ComposeTableOff& operator=(const ComposeTableOff&) = delete;

private:
    struct Setting {
        const char* name;
        const char* value;
        std::optional<std::string> kept;
    };
    Setting settings_[2] = {{"XMODIFIERS", "@im=none", {}}, {"XCOMPOSEFILE", "/dev/null", {}}};
};

// SDL's video, started once per process and never shut down: shutting it down unloads the X11 libraries SDL
// loaded, whose leftover allocations then show as leaks of unknown origin to leak checkers at exit. The
// reason when there is no display to start it on.
std::optional<std::string> StartVideo() {
    // A click on the window when it is not focused already counts as a click in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The screen saver follows the game's sleep setting (Screen::SetSleepTimeout), not SDL's default.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no display: ") + SDL_GetError();
        // SDL turns text input on with the video, and with it the input method's filtering of every key.
        SDL_StopTextInput();
    }
    if (SDL_GetNumVideoDisplays() < 1) return std::string("no display: ") + SDL_GetError();
    return std::nullopt;
}

SDL_Window* OpenWindow(const WindowOptions& options) {
    const int width = std::max(1, options.width), height = std::max(1, options.height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                            height, flags);
}

// The window with its renderer: null when there can be none.
std::unique_ptr<SdlWindow> WithRenderer(SDL_Window* window, const WindowOptions& options) {
    RendererKind kind = options.offscreen ? RendererKind::Software : options.renderer;
    // The software renderer is the default: drawing straight into the window, with upright faces as fills
    // and picture copies, it redraws a changed tile in a third of the accelerated one's time (Mesa's
    // llvmpipe under Xvfb), and it starts in a fraction of the time and memory that loading a GL driver
    // takes (measured under Xvfb: 95 ms and 47 MB against 320 ms and 133 MB).
    if (kind == RendererKind::Default) kind = RendererKind::Software;
    if (kind == RendererKind::Gpu) {
        SDL_Renderer* renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer) return std::make_unique<SdlWindow>(window, renderer);
    }
    return SdlWindow::WithSoftwareRenderer(window);
}

// The picture as the bytes of a PNG file, made in memory so that writing them can be checked; the reason
// when it cannot be encoded. libpng is loaded anyway (the font library needs it), so the screenshot costs
// no library of its own at start-up.
std::optional<std::string> EncodePng(const Texture& pixels, std::vector<std::uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;  // the bytes of SDL_PIXELFORMAT_RGBA32, as Capture reads them
    const auto stride = static_cast<png_int_32>(pixels.width) * 4;
    // The first call only measures, the second writes into memory of that size.
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.pixels.data(), stride, nullptr)) {
        png.resize(size);
        if (png_image_write_to_memory(&image, png.data(), &size, 0, pixels.pixels.data(), stride, nullptr)) {
            png.resize(size);
            return std::nullopt;
        }
    }
    const std::string reason = image.message[0] ? image.message : "the PNG encoder failed";
    png_image_free(&image);
    png.clear();
    return reason;
}

}  // namespace

SdlBackend::SdlBackend(std::unique_ptr<SdlWindow> window, const WindowOptions& options)
    : window_(std::move(window)),
      events_(std::make_unique<SdlEventPump>(*window_)),
      scene_(std::make_unique<SdlScenePainter>(
          *window_, SdlScenePainter::Settings{.keepPicture = options.cacheScene,
                                              .drawPictures = options.drawPictures})),
      widgets_(std::make_unique<SdlWidgetPainter>(window_->Renderer())) {}

SdlBackend::~SdlBackend() {
    Detach();
    if (handCursor_) SDL_FreeCursor(handCursor_);
}

SdlBackend::Opened SdlBackend::Create(const WindowOptions& options) {
    if (options.offscreen) setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!DisplayNamed())
        return Failed(WindowFailure::NoDisplay, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    const ComposeTableOff noCompose;
    if (auto reason = StartVideo()) return Failed(WindowFailure::NoDisplay, *reason);
    if (!options.offscreen && ShowsNothing(SDL_GetCurrentVideoDriver()))
        return Failed(WindowFailure::NoDisplay, std::string("no display: only SDL's ") +
                                                    SDL_GetCurrentVideoDriver() +
                                                    " video driver started, which shows nothing");
    SDL_Window* window = OpenWindow(options);
    if (!window)
        return Failed(WindowFailure::CannotOpenWindow,
                      std::string("cannot open a window: ") + SDL_GetError());
    std::unique_ptr<SdlWindow> drawn = WithRenderer(window, options);
    if (!drawn) {
        const std::string reason = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return Failed(WindowFailure::CannotDraw, reason);
    }
    return {.backend = std::unique_ptr<SdlBackend>(new SdlBackend(std::move(drawn), options)),
            .failure = {},
            .reason = {}};
}

void SdlBackend::Attach(Engine& engine) {
    if (engine_ && engine_ != &engine) Detach();
    engine_ = &engine;
    sceneRevision_.Forget();
    engine.SetInputSource(this);
    engine.SetPresenter(this);
    ShowSize(engine);
    engine.GetApplication().urlOpener = [](const std::string& url) {
        return OpensSafely(url) && OpenWithDesktop(url);
    };
    Screen& screen = engine.GetScreen();
    screen.onSleepTimeoutChanged = [](int timeout) {
        if (timeout == Screen::NeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    };
    screen.onSleepTimeoutChanged(screen.SleepTimeout());
    engine.GetApplication().onCursorChanged = [this](Cursor cursor) {
        if (cursor == Cursor::Hand && !handCursor_)
            handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        // Without a hand (a display that has none) the arrow stays.
        SDL_SetCursor(cursor == Cursor::Hand && handCursor_ ? handCursor_ : SDL_GetDefaultCursor());
    };
}

void SdlBackend::OpenAudio(Engine& engine) {
    if (audio_ || opener_ || engine_ != &engine) return;
    // The opener's end is an event, so a window asleep between frames wakes to take the device at once.
    static const Uint32 kAudioOpened = SDL_RegisterEvents(1);
    opener_ = std::make_unique<SdlAudioOpener>(engine.GetAudio(), [] {
        if (kAudioOpened == static_cast<Uint32>(-1)) return;
        SDL_Event event{};
        event.type = kAudioOpened;
        SdlEventPump::PushFromAnyThread(event);
    });
}

void SdlBackend::TakeAudio(Engine& engine) {
    if (!opener_) return;
    std::optional<SdlAudioOpener::Outcome> outcome = opener_->Take();
    if (!outcome) return;
    opener_.reset();
    if (outcome->device)
        audio_ = SdlAudioDevice::Start(engine.GetAudio(), outcome->device);
    else
        engine.GetApplication().Report("no audio device: " + outcome->reason + "; the game runs silent");
}

void SdlBackend::Detach() {
    if (!engine_) return;
    opener_.reset();  // a device still being opened is closed by the opener, never started
    audio_.reset();   // stops the device's calls into the mixer before the engine can go
    engine_->SetInputSource(nullptr);
    engine_->SetPresenter(nullptr);
    engine_->GetApplication().urlOpener = nullptr;
    engine_->GetScreen().onSleepTimeoutChanged = nullptr;
    engine_->GetApplication().onCursorChanged = nullptr;
    engine_ = nullptr;
}

void SdlBackend::SetFonts(std::shared_ptr<FontRasterizer> fonts) { widgets_->SetFonts(std::move(fonts)); }

void SdlBackend::Poll(Engine& engine) {
    using Change = SdlEventPump::WindowChange;
    TakeAudio(engine);
    events_->Pump([&](Change change) {
        switch (change) {
            case Change::QuitAsked:
                engine.GetApplication().RequestClose();
                break;
            case Change::SizeChanged:
                ShowSize(engine);
                break;
            case Change::Minimised:
                minimised_ = true;
                break;
            case Change::Restored:
                minimised_ = false;
                ShowSize(engine);
                break;
            case Change::Exposed:
                forceRedraw_ = true;
                break;
            case Change::TexturesLost:
                scene_->TexturesLost();
                widgets_->DropTextures();
                forceRedraw_ = true;
                break;
            case Change::TargetsLost:
                scene_->TargetsLost();
                forceRedraw_ = true;
                break;
        }
    });
    events_->Fill(engine.GetInput());
}

bool SdlBackend::WaitForEvent(double timeoutSeconds) { return events_->Wait(timeoutSeconds); }

namespace {

// Takes the stop signals held back everywhere else, each as a quit event: a pushed event wakes the window
// from its wait, wherever the kernel would have delivered the signal.
int ReceiveStopSignals(void*) {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    for (;;) {
        int signal = 0;
        if (sigwait(&stop, &signal) != 0) continue;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SdlEventPump::PushFromAnyThread(quit);
    }
    return 0;
}

}  // namespace

bool SdlBackend::RouteStopSignalsToQuit() {
    static const bool routed = [] {
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGINT);
        sigaddset(&stop, SIGTERM);
        sigset_t before;
        pthread_sigmask(SIG_BLOCK, &stop, &before);
        SDL_Thread* receiver = SDL_CreateThread(&ReceiveStopSignals, "verdel-stop", nullptr);
        if (!receiver) {
            pthread_sigmask(SIG_SETMASK, &before, nullptr);  // SDL's own handlers stay in charge
            return false;
        }
        SDL_DetachThread(receiver);
        return true;
    }();
    return routed;
}

void SdlBackend::ShowSize(Engine& engine) {
    const SdlWindow::Size size = window_->DrawableSize();
    if (!window_->Fit(size)) {
        // The window outgrew its picture: the textures go with the renderer, and are made again with the
        // new one.
        scene_->TexturesLost();
        widgets_->DropTextures();
        if (!window_->RemakeRenderer(size))
            engine.GetApplication().Report(std::string("cannot draw in the window: ") + SDL_GetError());
        scene_->UseRenderer(window_->Renderer());
        widgets_->UseRenderer(window_->Renderer());
    }
    if (size.width > 0 && size.height > 0) engine.GetScreen().SetSize(size.width, size.height);
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_->Window()), &dpi, nullptr, nullptr) == 0 &&
        dpi > 0)
        engine.GetScreen().SetDpi(dpi);
    forceRedraw_ = true;
}

void SdlBackend::DrawFrame(Engine& engine, std::uint64_t sceneRevision) {
    scene_->Prepare(engine, sceneRevision);
    scene_->Show();
    const SdlWidgetPainter::Backdrop backdrop = BackdropOf(*scene_, *window_);
    widgets_->Draw(RectLayout::InDrawOrder(engine), nullptr, &backdrop);
}

std::vector<SDL_Rect> SdlBackend::DrawChanged(Engine& engine, std::uint64_t sceneRevision,
                                              std::uint64_t widgetRevision) {
    // After a resize or an exposure the window's pixels are not the last frame's.
    if (forceRedraw_ || !drawnOnce_) scene_->TargetsLost();
    const SceneCache::Redraw redraw = scene_->Prepare(engine, sceneRevision);
    // After the scene's preparation, whose visibility notices may have changed the widgets.
    const std::vector<RectLayout*>& widgets = RectLayout::InDrawOrder(engine);
    const SdlWindow::Size size = window_->DrawableSize();
    std::vector<SceneCache::Area> areas = redraw.areas;
    if (redraw.whole) {
        areas = {{0, 0, size.width, size.height}};
    } else if (widgetRevision != drawnWidgets_) {
        // The widgets that changed, a pixel more for the rounding of their edges, cut to the window.
        const PixelRect area = widgets_->ChangedArea(widgets);
        const int left = std::max(0, static_cast<int>(std::floor(area.x)) - 1);
        const int top = std::max(0, static_cast<int>(std::floor(area.y)) - 1);
        const int right = std::min(size.width, static_cast<int>(std::ceil(area.x + area.width)) + 1);
        const int bottom = std::min(size.height, static_cast<int>(std::ceil(area.y + area.height)) + 1);
        if (right > left && bottom > top) areas.push_back({left, top, right - left, bottom - top});
    }
    std::vector<SDL_Rect> rects;
    for (const SceneCache::Area& area : SceneCache::Merge(std::move(areas)))
        rects.push_back({area.x, area.y, area.width, area.height});
    const SdlWidgetPainter::Backdrop backdrop = BackdropOf(*scene_, *window_);
    for (const SDL_Rect& rect : rects) {
        // Under a bar that hides it all (a clock's part of the counters' bar), the scene is not drawn.
        if (!redraw.whole && widgets_->Covers(widgets, rect, backdrop)) continue;
        SDL_RenderSetClipRect(window_->Renderer(), &rect);
        scene_->Show(&rect);
    }
    SDL_RenderSetClipRect(window_->Renderer(), nullptr);
    // Widgets go over the scene in each part drawn; all of them when the whole window was.
    widgets_->Draw(widgets, redraw.whole ? nullptr : &rects, &backdrop);
    return rects;
}

void SdlBackend::ShowAreas(const std::vector<SDL_Rect>& areas) {
    if (areas.empty()) return;
    SDL_RenderFlush(window_->Renderer());
    window_->Show(areas.data(), static_cast<int>(areas.size()));
}

void SdlBackend::Presented(std::uint64_t sceneRevision, std::uint64_t widgetRevision) {
    drawnOnce_ = true;
    forceRedraw_ = false;
    drawnScene_ = sceneRevision;
    drawnWidgets_ = widgetRevision;
}

void SdlBackend::Present(Engine& engine) {
    lastDrew_ = false;
    if (minimised_) return;
    const std::uint64_t scene = sceneRevision_.Of(engine);
    const std::uint64_t widgets = widgets_->Revision(engine);
    if (!forceRedraw_ && drawnOnce_ && scene == drawnScene_ && widgets == drawnWidgets_) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    if (scene_->DrawsIntoWindow()) {
        // Only what changed is drawn and handed to the display.
        const std::vector<SDL_Rect> areas = DrawChanged(engine, scene, widgets);
        ShowAreas(areas);
        lastDrew_ = !areas.empty();
    } else {
        DrawFrame(engine, scene);
        SDL_RenderPresent(window_->Renderer());
        lastDrew_ = true;
    }
    lastDrawMs_ = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                  static_cast<double>(SDL_GetPerformanceFrequency());
    Presented(scene, widgets);
}

Texture SdlBackend::Capture(Engine& engine) {
    const std::uint64_t scene = sceneRevision_.Of(engine);
    const std::uint64_t widgets = widgets_->Revision(engine);
    std::vector<SDL_Rect> areas;
    if (scene_->DrawsIntoWindow())
        areas = DrawChanged(engine, scene, widgets);
    else
        DrawFrame(engine, scene);
    const SdlWindow::Size size = window_->DrawableSize();
    Texture pixels("screenshot", std::max(size.width, 0), std::max(size.height, 0));
    if (size.width > 0 && size.height > 0 &&
        SDL_RenderReadPixels(window_->Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.pixels.data(),
                             size.width * 4) != 0)
        pixels = Texture("screenshot", 0, 0);
    if (scene_->DrawsIntoWindow())
        ShowAreas(areas);
    else
        SDL_RenderPresent(window_->Renderer());
    Presented(scene, widgets);
    return pixels;
}

bool SdlBackend::SaveScreenshot(Engine& engine, const std::string& pngPath, std::string& error) {
    const Texture pixels = Capture(engine);
    if (pixels.width <= 0 || pixels.height <= 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    std::vector<std::uint8_t> png;
    if (const auto failure = EncodePng(pixels, png)) {
        error = "cannot make the picture for " + pngPath + ": " + *failure;
        return false;
    }
    if (const auto failure = WriteWholeFile(pngPath, png)) {
        error = "cannot write " + pngPath + ": " + *failure;
        return false;
    }
    return true;
}

double SdlBackend::LastDrawMilliseconds() const { return lastDrawMs_; }
bool SdlBackend::ShowsOwnPicture() const { return window_->HasOwnPicture(); }
bool SdlBackend::LastPresentDrew() const { return lastDrew_; }

std::string SdlBackend::RendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(window_->Renderer(), &info) != 0 || !info.name) return "unknown";
    return info.name;
}

std::uint32_t SdlBackend::WindowId() const { return SDL_GetWindowID(window_->Window()); }

}  // namespace verdel::platform
