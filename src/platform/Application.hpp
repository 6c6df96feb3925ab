// Services of the running application: which platform this is, the version text, the screen, opening
// URLs, internet reachability, quitting, screen sleep and the debug log. Backends install the handlers.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace verdel::platform {

enum class RuntimePlatform { LinuxDesktop, WindowsDesktop, Android, IPhone, Web };
enum class ScreenOrientation { Portrait, Landscape };
// The mouse pointer's shape: the hand over something that can be clicked.
enum class Cursor { Arrow, Hand };

class Screen {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    float Dpi() const { return dpi_; }
    // On the desktop the orientation follows the window's aspect.
    ScreenOrientation Orientation() const {
        return width_ > height_ ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
    }
    void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    void SetDpi(float dpi) { dpi_ = dpi; }

    // Screen sleep time-out: NeverSleep, SystemSetting, or seconds.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    int SleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int timeout) {
        sleepTimeout_ = timeout;
        if (onSleepTimeoutChanged) onSleepTimeoutChanged(timeout);
    }
    std::function<void(int)> onSleepTimeoutChanged;

private:
    int width_ = 540, height_ = 960;
    float dpi_ = 96;
    int sleepTimeout_ = SystemSetting;
};

// Where lines for the player or a maintainer go: one whole line, without its line feed.
using ReportSink = std::function<void(const std::string&)>;

class Application {
public:
    // Writes a report line to stderr: what Report does when no sink replaced it, and the sink of services
    // made before an engine (the font rasterizer on the asset thread, the command line).
    static void ReportToStderr(const std::string& line);

    // The build's version, the same text `--version` prints.
    static const std::string& BuildVersion();

    Application();

    RuntimePlatform Platform() const { return platform_; }
    void SetPlatform(RuntimePlatform platform) { platform_ = platform; }
    bool IsMobile() const {
        return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhone;
    }
    const std::string& Version() const { return version_; }

    // Opens a URL with the system's handler; never through a shell. Returns false when nothing opened it.
    bool OpenUrl(const std::string& url) { return urlOpener ? urlOpener(url) : false; }
    std::function<bool(const std::string&)> urlOpener;

    // An honest reachability test: false unless a backend can tell that the internet answers.
    bool InternetReachable() const { return reachability ? reachability() : false; }
    std::function<bool()> reachability;

    // The pointer's shape; the backend shows it (a headless run only keeps it).
    Cursor CurrentCursor() const { return cursor_; }
    void SetCursor(Cursor cursor) {
        if (cursor == cursor_) return;
        cursor_ = cursor;
        if (onCursorChanged) onCursorChanged(cursor);
    }
    std::function<void(Cursor)> onCursorChanged;
    // The scene's wish for the pointer's shape in this frame (a game component pointing at something the
    // player can take), asked afresh every frame. The engine shows it at the end of the frame unless the
    // pointer is over a widget, whose own shape comes first.
    void RequestCursor(Cursor cursor) { requestedCursor_ = cursor; }
    // For the engine, at the end of a frame: the scene's wish, forgotten for the next frame.
    Cursor TakeCursorRequest() { return std::exchange(requestedCursor_, Cursor::Arrow); }

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // The player closed the window (or the session ends): the scene's close handler decides how to quit
    // (the game screen quits through its controller); without one the application quits at once.
    void RequestClose() {
        if (closeHandler)
            closeHandler();
        else
            Quit();
    }
    std::function<void()> closeHandler;

    // Tells the player or a maintainer something (a missing device, a damaged file and what the game did
    // about it): one line through the report sink, stderr unless a test or a backend replaced it.
    void Report(const std::string& line) const;
    ReportSink reportSink;

    // The debug log: lines for developers, through their own sink; by default they go to stderr as well,
    // prefixed with "debug: " so they are told apart from reports.
    void DebugLog(const std::string& message) const;
    ReportSink debugSink;

private:
    RuntimePlatform platform_ = RuntimePlatform::LinuxDesktop;
    std::string version_;
    bool quitRequested_ = false;
    Cursor cursor_ = Cursor::Arrow;
    Cursor requestedCursor_ = Cursor::Arrow;
};

}  // namespace verdel::platform
