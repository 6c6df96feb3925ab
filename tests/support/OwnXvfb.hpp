// An Xvfb of the test's own, for tests of the window under a real X server.
#pragma once

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/Engine.hpp"
#include "platform/sdl/SdlBackend.hpp"

namespace verdel::testing {

// On a display it picks itself; gone with the object.
class OwnXvfb {
public:
    explicit OwnXvfb(bool sharedMemory) {
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(pipe[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // it goes with the test, however the test ends
            const std::string fd = std::to_string(pipe[1]);
            // Without shared memory, as a display elsewhere on the network would be.
            const char* extension = sharedMemory ? "+extension" : "-extension";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten",
                   "tcp", extension, "MIT-SHM", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipe[1]);
        // The server writes its display's number once it takes clients; ten seconds at most.
        std::string number;
        pollfd wait{pipe[0], POLLIN, 0};
        while (poll(&wait, 1, 10000) == 1) {
            char c;
            if (read(pipe[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(pipe[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~OwnXvfb() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    OwnXvfb(const OwnXvfb&) = delete;
    OwnXvfb& operator=(const OwnXvfb&) = delete;
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// SDL's video on its X11 driver, on an Xvfb of its own, while the object lives; then SDL's video stops and
// the driver chosen before comes back. (This process's SDL video may have been started by another test,
// with the off-screen driver: it is stopped first.)
class SdlOnOwnXvfb {
public:
    explicit SdlOnOwnXvfb(bool sharedMemory) : xvfb_(sharedMemory) {
        if (xvfb_.Display().empty()) return;
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (const char* driver = std::getenv("SDL_VIDEODRIVER")) oldDriver_ = driver;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", xvfb_.Display().c_str(), 1);
    }
    ~SdlOnOwnXvfb() {
        if (xvfb_.Display().empty()) return;
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (oldDriver_)
            setenv("SDL_VIDEODRIVER", oldDriver_->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    SdlOnOwnXvfb(const SdlOnOwnXvfb&) = delete;
    SdlOnOwnXvfb& operator=(const SdlOnOwnXvfb&) = delete;
    // Empty when the server did not start.
    const std::string& Display() const { return xvfb_.Display(); }

private:
    OwnXvfb xvfb_;
    std::optional<std::string> oldDriver_;
};

// A 300x400 window of the desktop backend on that server, attached to the engine; null when the server did
// not start or the window did not open, with the reason in `failure`.
inline std::unique_ptr<platform::SdlBackend> OpenWindowOn(const SdlOnOwnXvfb& x, platform::Engine& engine,
                                                          std::string& failure) {
    if (x.Display().empty()) {
        failure = "Xvfb did not start (scripts/install-deps.sh --tests installs it)";
        return nullptr;
    }
    platform::SdlBackend::Opened opened =
        platform::SdlBackend::Create({.width = 300, .height = 400, .offscreen = false});
    if (!opened) {
        failure = opened.reason;
        return nullptr;
    }
    opened.backend->Attach(engine);
    return std::move(opened.backend);
}

}  // namespace verdel::testing
