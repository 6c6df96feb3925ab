// The window's wait on the X connection itself, under a real X server (an Xvfb started for each test): it
// sleeps while nothing comes, ends for the window's own events (which the next poll then reads, although a
// frame when nothing came reads nothing) and for events pushed from another thread.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "OwnXvfb.hpp"
#include "platform/Engine.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "platform/sdl/SdlEventPump.hpp"

// Last: Xlib's macros (None, Bool, Status...) would clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace verdel::platform {
namespace {

class SdlX11WaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb = std::make_unique<testing::SdlOnOwnXvfb>(true);
        std::string failure;
        backend = testing::OpenWindowOn(*xvfb, engine, failure);
        ASSERT_TRUE(backend) << failure;
    }
    void TearDown() override {
        backend.reset();
        xvfb.reset();
    }

    // Takes what the window's opening brought until a short wait finds nothing (five seconds at most), then
    // sleeps long enough for the polls after it to read the connection only when it has something.
    void Quiet() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the wait never slept";
            backend->Poll(engine);
        } while (backend->WaitForEvent(0.05));
        ASSERT_FALSE(backend->WaitForEvent(1.6)) << "something came to a window nobody uses";
        backend->Poll(engine);
    }

    SDL_Event MouseButton(Uint32 type) const {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = backend->WindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = 40;
        e.button.y = 50;
        return e;
    }

    std::unique_ptr<testing::SdlOnOwnXvfb> xvfb;
    Engine engine{1};
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlX11WaitTest, AWaitEndsForTheWindowsEventsWhichTheNextPollReads) {
    Quiet();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GetWindowFromID(backend->WindowId()), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    // Another client of the server resizes the window: the server tells the game.
    Display* other = XOpenDisplay(xvfb->Display().c_str());
    ASSERT_NE(other, nullptr);
    XResizeWindow(other, info.info.x11.window, 250, 320);
    XFlush(other);
    EXPECT_TRUE(backend->WaitForEvent(5.0)) << "the wait slept through the window's event";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (engine.GetScreen().Width() != 250 || engine.GetScreen().Height() != 320) {
        if (std::chrono::steady_clock::now() > deadline) break;
        backend->Poll(engine);
        backend->WaitForEvent(0.05);
    }
    XCloseDisplay(other);
    EXPECT_EQ(engine.GetScreen().Width(), 250) << "the poll never read the new size";
    EXPECT_EQ(engine.GetScreen().Height(), 320);
}

TEST_F(SdlX11WaitTest, AnEventPushedFromAnotherThreadEndsAWait) {
    Quiet();
    std::thread pusher([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SdlEventPump::PushFromAnyThread(MouseButton(SDL_MOUSEBUTTONDOWN));
    });
    const bool woken = backend->WaitForEvent(5.0);
    pusher.join();
    EXPECT_TRUE(woken) << "the wait slept through the pushed event";
    backend->Poll(engine);
    ASSERT_EQ(engine.GetInput().TouchCount(), 1);
    EXPECT_EQ(engine.GetInput().Touches()[0].phase, TouchPhase::Began);
    // One pushed on this thread, with nothing on the connection, reaches the next poll all the same.
    SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    backend->Poll(engine);
    ASSERT_EQ(engine.GetInput().TouchCount(), 1);
    EXPECT_EQ(engine.GetInput().Touches()[0].phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace verdel::platform
