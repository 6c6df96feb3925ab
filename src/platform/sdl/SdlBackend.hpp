// The desktop backend: an SDL2 window that draws the scene (through SceneMesher and SdlScenePainter) and
// the widgets over it, pumps the window's events into the engine's input, plays the mixer through the
// sound card and takes screenshots. Destroy it (or Detach it) before the engine it is attached to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/FontRasterizer.hpp"
#include "platform/SceneRevision.hpp"
#include "platform/Texture.hpp"

struct SDL_Rect;
struct SDL_Cursor;

namespace verdel::platform {

class SdlAudioDevice;
class SdlAudioOpener;
class SdlEventPump;
class SdlScenePainter;
class SdlWidgetPainter;
class SdlWindow;

enum class RendererKind { Default, Gpu, Software };

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Verdel Mahjong Tile";
    RendererKind renderer = RendererKind::Default;
    // No display needed: SDL's dummy video driver (unless SDL_VIDEODRIVER says otherwise) and the software
    // renderer, for screenshots in tests and on servers.
    bool offscreen = false;
    // Keep the drawn scene (in the window with the software renderer, else in a texture): a frame where a
    // few tiles or widgets changed draws and shows again just the rectangles around them.
    bool cacheScene = true;
    // The software renderer draws the faces that lie upright on the screen as rectangles and picture copies;
    // without this, every face as triangles (as the accelerated renderer always does).
    bool drawPictures = true;
};

// Why no window could be made.
enum class WindowFailure {
    NoDisplay,  // no display to open a window on (none named, none answering, or only an off-screen one)
    CannotOpenWindow,  // the display refused the window
    CannotDraw,        // no renderer could draw in it
};

class SdlBackend final : public InputSource, public Presenter {
public:
    // What Create made: the backend, or why there is none (the kind, and SDL's reason in words).
    struct Opened {
        std::unique_ptr<SdlBackend> backend;
        WindowFailure failure = WindowFailure::NoDisplay;  // when there is no backend
        std::string reason;
        explicit operator bool() const { return backend != nullptr; }
    };

    // Opens the window. Without `offscreen`, a video driver that shows nothing (SDL falls back to its
    // off-screen one when the display named in DISPLAY does not answer) counts as no display.
    static Opened Create(const WindowOptions& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Installs itself as the engine's input source and presenter, sets the Screen size (drawable pixels),
    // installs the URL opener and the screen-sleep switch.
    void Attach(Engine& engine);
    // Starts opening the sound card on a thread of its own (SdlAudioOpener); a later Poll feeds it from the
    // engine's mixer once it is open. Without one, that Poll says so in one line on stderr and the game runs
    // silent. Finding out can take a tenth of a second and more where there is no card, which the window's
    // frames never wait for. Call it once the video is up (Create), never before.
    void OpenAudio(Engine& engine);
    // Undoes Attach: closes the sound card and leaves the engine without input source and presenter.
    void Detach();
    // The font service for widget texts (the desktop one is made on first use otherwise).
    void SetFonts(std::shared_ptr<FontRasterizer> fonts);

    // The event pump: the left mouse button is touch 0, fingers are touches 1 and up (pixels), Escape is
    // Key::Escape, closing the window quits, size changes set the Screen size and redraw.
    void Poll(Engine& engine) override;
    // Draws only when the scene, the widgets or the window changed since the last drawn frame.
    void Present(Engine& engine) override;
    // Sleeps until an event arrives or the time-out passes; the event is kept for the next Poll. True when
    // an event is waiting. Never spins.
    bool WaitForEvent(double timeoutSeconds);
    // Makes every SIGINT and SIGTERM a quit event that wakes the window at once, even from a long wait:
    // SDL's own handlers only note the signal, and only for the thread the kernel picks, so a window asleep
    // until its next event would sleep on. The calling thread, and every thread made after it from it or
    // its threads, hold the signals back, and a thread of the backend's waits for them. Call it on the
    // window's thread once the window is open and before any other thread starts. False when the
    // receiving thread could not start (SDL's handlers then stay as they were).
    static bool RouteStopSignalsToQuit();

    // Draws the current frame and writes it as a PNG file, whole or not at all (a file that could not be
    // written completely is removed); false with the reason otherwise.
    bool SaveScreenshot(Engine& engine, const std::string& pngPath, std::string& error);
    // Draws the current frame and returns its pixels (drawable size).
    Texture Capture(Engine& engine);

    // How long the last drawn Present took (building the triangles, drawing, presenting).
    double LastDrawMilliseconds() const;
    // Whether the last Present drew anything.
    bool LastPresentDrew() const;
    // Whether the window is minimised or hidden: nothing of it is seen, nothing is drawn.
    bool Hidden() const { return minimised_; }
    // SDL's name of the renderer in use ("software", "opengl", ...).
    std::string RendererName() const;
    // SDL's id of the window, for tests that send it events.
    std::uint32_t WindowId() const;
    // Whether the software renderer's picture is the window's own, shown by the backend through X11 shared
    // memory, rather than SDL's framebuffer.
    bool ShowsOwnPicture() const;

private:
    SdlBackend(std::unique_ptr<SdlWindow> window, const WindowOptions& options);
    // Sets the Screen's size (drawable pixels) and density; the next Present draws the whole frame.
    void ShowSize(Engine& engine);
    // Draws the whole frame into the back buffer.
    void DrawFrame(Engine& engine, std::uint64_t sceneRevision);
    // Where the scene is drawn into the window, which keeps its pixels: draws the parts of the frame that
    // changed (scene and widgets) and returns them, to be shown.
    std::vector<SDL_Rect> DrawChanged(Engine& engine, std::uint64_t sceneRevision,
                                      std::uint64_t widgetRevision);
    // Hands the drawn parts of the window to the display.
    void ShowAreas(const std::vector<SDL_Rect>& areas);
    void Presented(std::uint64_t sceneRevision, std::uint64_t widgetRevision);
    // Starts the sound card once the opener has it, or says why there is none.
    void TakeAudio(Engine& engine);

    // Declared in the order they are made; the window goes last.
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlEventPump> events_;
    std::unique_ptr<SdlScenePainter> scene_;
    std::unique_ptr<SdlWidgetPainter> widgets_;
    std::unique_ptr<SdlAudioOpener> opener_;
    std::unique_ptr<SdlAudioDevice> audio_;
    Engine* engine_ = nullptr;
    // The hand shown over what can be clicked; made when first needed.
    SDL_Cursor* handCursor_ = nullptr;

    bool minimised_ = false;
    // What the last drawn frame showed, to skip frames where nothing changed.
    bool drawnOnce_ = false;
    bool forceRedraw_ = true;
    std::uint64_t drawnScene_ = 0, drawnWidgets_ = 0;
    SceneRevision sceneRevision_;
    double lastDrawMs_ = 0;
    bool lastDrew_ = false;
};

}  // namespace verdel::platform
