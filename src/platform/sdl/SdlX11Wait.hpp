// Waiting for the window's events on the X connection itself.
//
// SDL's wait reads the connection fourteen times before it sleeps (a pump, another pump, a flush, a check:
// each read a system call that finds nothing when nothing happened), and every poll of a frame four times
// more: a clock label ticking once a second paid for some twenty-five empty reads a tick. This one reads the
// connection once before a sleep (the flush that sends what is buffered takes in what has come; none when
// the window's picture was just shown and flushed, which did both), sleeps in
// one poll of the connection and of a wake-up that events pushed from other threads ring, and tells the
// event pump whether SDL can find anything to read at all, so that a frame when nothing came reads nothing.
#pragma once

#include <memory>

struct SDL_Window;

namespace verdel::platform {

class SdlX11Wait {
public:
    // For a window of SDL's X11 driver; null for any other.
    static std::unique_ptr<SdlX11Wait> For(SDL_Window* window);
    ~SdlX11Wait();
    SdlX11Wait(const SdlX11Wait&) = delete;
    SdlX11Wait& operator=(const SdlX11Wait&) = delete;

    // Whether SDL's reading of the connection could find an event: events Xlib has taken in and queued, or
    // anything waiting to be read. (Events taken in while waiting for a reply, past Xlib's queue, show
    // only at the next Sleep's flush, which then returns at once.)
    bool MayHaveEvents() const;
    // Sends what is buffered, then sleeps until there is something to read, the wake-up rings or `ms`
    // milliseconds pass (negative: no limit). False only when the time passed.
    bool Sleep(int ms);
    // Wakes a Sleep, now or the next one: for an event pushed into SDL's queue from any thread.
    static void Ring();

private:
    struct X;  // Xlib's display, kept out of this header (Xlib's names would leak everywhere)
    explicit SdlX11Wait(std::unique_ptr<X> x);

    std::unique_ptr<X> x_;
};

}  // namespace verdel::platform
