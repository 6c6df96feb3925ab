#include "platform/sdl/SdlX11Picture.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstddef>

namespace verdel::platform {

namespace {

// The display a picture was last shown on, and the serial its next request was to have then.
struct Shown {
    Display* display = nullptr;
    unsigned long nextRequest = 0;
};
Shown lastShown;

}  // namespace

struct SdlX11Picture::X {
    Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    bool attached = false;

    X() { segment.shmaddr = nullptr; }
    ~X() {
        if (attached) XShmDetach(display, &segment);
        if (image) {
            image->data = nullptr;  // the pixels are the segment's, not the image's
            XDestroyImage(image);
        }
        if (segment.shmaddr) shmdt(segment.shmaddr);
        if (gc) XFreeGC(display, gc);
        if (display) XFlush(display);
        // The display may be closed after it, and another opened at its address.
        if (lastShown.display == display) lastShown = {};
    }
    X(const X&) = delete;
    X& operator=(const X&) = delete;
};

namespace {

// The server answers a segment it cannot attach (one it cannot see, from a client elsewhere) with an error
// that comes in later: it is caught while waiting for the attach's reply.
bool attachRefused = false;
int OnAttachError(Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

// A side of the room: a quarter more than the window's, for a window being resized, but no more than the
// screen's unless the window is larger than that already.
int RoomFor(int window, int screen) { return std::max(window, std::min(window + window / 4, screen)); }

}  // namespace

SdlX11Picture::SdlX11Picture(std::unique_ptr<X> x, SDL_Surface* surface)
    : x_(std::move(x)), surface_(surface) {}

SdlX11Picture::~SdlX11Picture() {
    SDL_FreeSurface(surface_);  // leaves its pixels, which are the segment's
}

std::unique_ptr<SdlX11Picture> SdlX11Picture::For(SDL_Window* window, int width, int height, bool room) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto x = std::make_unique<X>();
    x->display = info.info.x11.display;
    x->window = info.info.x11.window;
    if (!x->display || !XShmQueryExtension(x->display)) return nullptr;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x->display, x->window, &attributes) || !attributes.visual) return nullptr;
    const Visual& visual = *attributes.visual;
    // 24-bit RGB only: in a 32-bit window the fourth byte is its opacity to a compositor, and the renderer
    // leaves it at zero.
    if (attributes.depth != 24 || visual.red_mask != 0xff0000 || visual.green_mask != 0xff00 ||
        visual.blue_mask != 0xff)
        return nullptr;
    const int roomWidth = room ? RoomFor(width, WidthOfScreen(attributes.screen)) : width;
    const int roomHeight = room ? RoomFor(height, HeightOfScreen(attributes.screen)) : height;
    x->image = XShmCreateImage(x->display, attributes.visual, static_cast<unsigned>(attributes.depth),
                               ZPixmap, nullptr, &x->segment, static_cast<unsigned>(roomWidth),
                               static_cast<unsigned>(roomHeight));
    // 32 bits a pixel, blue in the lowest byte: SDL's RGB888.
    if (!x->image || x->image->bits_per_pixel != 32 || x->image->byte_order != LSBFirst) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(x->image->bytes_per_line) * roomHeight;
    x->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (x->segment.shmid < 0) return nullptr;
    void* pixels = shmat(x->segment.shmid, nullptr, 0);
    if (pixels == reinterpret_cast<void*>(-1)) {
        shmctl(x->segment.shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    x->segment.shmaddr = static_cast<char*>(pixels);
    x->segment.readOnly = False;
    x->image->data = x->segment.shmaddr;

    XSync(x->display, False);
    attachRefused = false;
    const auto previous = XSetErrorHandler(&OnAttachError);
    const Status attached = XShmAttach(x->display, &x->segment);
    XSync(x->display, False);
    XSetErrorHandler(previous);
    // Marked to go once both sides have let go of it, so that it cannot outlive the game, however it ends.
    shmctl(x->segment.shmid, IPC_RMID, nullptr);
    if (!attached || attachRefused) return nullptr;
    x->attached = true;
    x->gc = XCreateGC(x->display, x->window, 0, nullptr);
    if (!x->gc) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, roomWidth, roomHeight, 32, x->image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
    if (!surface) return nullptr;
    return std::unique_ptr<SdlX11Picture>(new SdlX11Picture(std::move(x), surface));
}

bool SdlX11Picture::Holds(int width, int height) const {
    return width <= surface_->w && height <= surface_->h;
}

void SdlX11Picture::Show(const SDL_Rect* rects, int count) {
    const SDL_Rect room{0, 0, surface_->w, surface_->h};
    for (int i = 0; i < count; ++i) {
        SDL_Rect part;
        if (!SDL_IntersectRect(&rects[i], &room, &part)) continue;
        XShmPutImage(x_->display, x_->window, x_->gc, x_->image, part.x, part.y, part.x, part.y,
                     static_cast<unsigned>(part.w), static_cast<unsigned>(part.h), False);
    }
    XFlush(x_->display);
    lastShown = {x_->display, XNextRequest(x_->display)};
}

bool SdlX11Picture::NothingSentSinceShow(Display* display) {
    return display && lastShown.display == display && lastShown.nextRequest == XNextRequest(display);
}

}  // namespace verdel::platform
