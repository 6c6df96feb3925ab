// The window's picture in X shared memory: SDL's software renderer draws into it, and the parts that changed
// are handed to the X server with XShmPutImage.
//
// SDL's own framebuffer for a window does the same, but makes a new shared segment at every window size (at
// 4K, 33 MB faulted in on every frame of a resize) and waits for the server's reply after every update (a
// second wake-up for each tick of an idle clock). This picture is made with room to spare, made again only
// when the window outgrows it, and hands a frame over without waiting. Should the server read a part of the
// picture only after the next frame was drawn into it, that part is one the next frame changed, and that
// frame's own update hands it over again: what the window shows in the end is always the last frame.
#pragma once

#include <memory>

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;
struct _XDisplay;

namespace verdel::platform {

class SdlX11Picture {
public:
    // A picture for the window, with room for width x height pixels, and with `room` some more for a window
    // being resized (a window never resized keeps to its size: each row of room is memory it touches
    // without showing). Null where the window is
    // not one of SDL's X11 driver, the server has no shared memory for this client (a display elsewhere on
    // the network), the window's pixels are not 24-bit RGB, or any step fails: SDL's framebuffer is used
    // then.
    static std::unique_ptr<SdlX11Picture> For(SDL_Window* window, int width, int height, bool room);
    ~SdlX11Picture();
    SdlX11Picture(const SdlX11Picture&) = delete;
    SdlX11Picture& operator=(const SdlX11Picture&) = delete;

    // The pixels to draw into, as large as the room (the window's part of it is at the top left).
    SDL_Surface* Surface() const { return surface_; }
    // Whether a window of this size fits.
    bool Holds(int width, int height) const;
    // Hands these parts of the picture to the server, to be shown in the window (cut to the room), and
    // sends the request without waiting for anything.
    void Show(const SDL_Rect* rects, int count);
    // Whether no request went to the display since a picture's Show flushed it. Xlib's flush also reads
    // what has come and queues it; with no request since, nothing but Xlib's own event calls (which queue
    // what they read) read the connection after it, so a flush now would send nothing and find nothing new.
    static bool NothingSentSinceShow(_XDisplay* display);

private:
    struct X;  // the display's resources, kept out of this header (Xlib's names would leak everywhere)
    SdlX11Picture(std::unique_ptr<X> x, SDL_Surface* surface);

    std::unique_ptr<X> x_;
    SDL_Surface* surface_;
};

}  // namespace verdel::platform
