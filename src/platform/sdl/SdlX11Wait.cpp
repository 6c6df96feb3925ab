#include "platform/sdl/SdlX11Wait.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "platform/sdl/SdlX11Picture.hpp"

namespace verdel::platform {

struct SdlX11Wait::X {
    Display* display = nullptr;
    int connection = -1;
};

namespace {

// The one wake-up of the process: pushes from other threads do not know whose wait they are to end.
int WakeUp() {
    static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

bool Readable(int fd) {
    pollfd readable{fd, POLLIN, 0};
    return poll(&readable, 1, 0) == 1;
}

}  // namespace

SdlX11Wait::SdlX11Wait(std::unique_ptr<X> x) : x_(std::move(x)) {}

SdlX11Wait::~SdlX11Wait() = default;

std::unique_ptr<SdlX11Wait> SdlX11Wait::For(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display || WakeUp() < 0)
        return nullptr;
    auto x = std::make_unique<X>();
    x->display = info.info.x11.display;
    x->connection = ConnectionNumber(x->display);
    if (x->connection < 0) return nullptr;
    return std::unique_ptr<SdlX11Wait>(new SdlX11Wait(std::move(x)));
}

bool SdlX11Wait::MayHaveEvents() const { return XQLength(x_->display) > 0 || Readable(x_->connection); }

bool SdlX11Wait::Sleep(int ms) {
    // The flush reads what has come, too (what a reply's wait took in as well); right after a picture was
    // shown (its flush did both) and nothing sent since, it would send and find nothing.
    if (!SdlX11Picture::NothingSentSinceShow(x_->display)) XFlush(x_->display);
    if (XQLength(x_->display) > 0) return true;
    pollfd sources[2] = {{x_->connection, POLLIN, 0}, {WakeUp(), POLLIN, 0}};
    const int ready = poll(sources, 2, ms < 0 ? -1 : ms);
    if (ready == 0) return false;
    if (ready > 0 && (sources[1].revents & POLLIN)) {
        std::uint64_t rings = 0;
        [[maybe_unused]] const ssize_t taken = read(WakeUp(), &rings, sizeof rings);
    }
    // An interrupted sleep (a signal) counts as woken: the caller looks again.
    return true;
}

void SdlX11Wait::Ring() {
    const int fd = WakeUp();
    if (fd < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

}  // namespace verdel::platform
