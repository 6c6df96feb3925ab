// The software renderer's own picture under a real X server (an Xvfb started for each test): what the
// server shows in the window is, pixel for pixel, what was drawn, after partial redraws and after resizes
// within the picture's room and past it (a new picture, a new renderer, every texture made again).
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "BoxAndPicture.hpp"
#include "OwnXvfb.hpp"
#include "platform/Image.hpp"
#include "platform/RectLayout.hpp"
#include "platform/Renderer.hpp"
#include "platform/sdl/SdlBackend.hpp"

// Last: Xlib's macros (None, Bool, Status...) would clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace verdel::platform {
namespace {

class SdlX11PictureTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        xvfb = std::make_unique<testing::SdlOnOwnXvfb>(GetParam());
        std::string failure;
        backend = testing::OpenWindowOn(*xvfb, engine, failure);
        ASSERT_TRUE(backend) << failure;

        // Its picture is drawn as a copy made with the renderer: it must be made again with a new one.
        box = testing::MakeBoxAndPicture(engine).box;
        // A see-through bar over the lower half.
        SceneObject& bar = engine.CreateObject("Bar");
        bar.Add<RectLayout>(
            RectLayout::Settings{.anchorMin = {0, 0.6f}, .anchorMax = {1, 1}, .sizeDelta = {}});
        bar.Add<Image>(
            Image::Settings{.sprite = nullptr, .color = {0.2f, 0.4f, 0.9f, 0.7f}, .takesTouches = false});
        engine.FlushStarts();
    }
    void TearDown() override {
        backend.reset();
        xvfb.reset();
    }

    SDL_SysWMinfo WindowInfo() const {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        EXPECT_TRUE(SDL_GetWindowWMInfo(SDL_GetWindowFromID(backend->WindowId()), &info));
        return info;
    }

    // Resizes the window and waits (two seconds at most) until the engine's screen has the new size.
    void Resize(int width, int height) {
        SDL_SetWindowSize(SDL_GetWindowFromID(backend->WindowId()), width, height);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (engine.GetScreen().Width() != width || engine.GetScreen().Height() != height) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline)
                << "the window never became " << width << "x" << height;
            backend->Poll(engine);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Draws the frame and checks that the server shows exactly its pixels in the window.
    void ExpectShownAsDrawn(const char* when) {
        const SDL_SysWMinfo info = WindowInfo();
        Display* display = info.info.x11.display;
        // The server can read a window back only once it is on the screen (two seconds at most).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (XWindowAttributes attributes{};
             XGetWindowAttributes(display, info.info.x11.window, &attributes) &&
             attributes.map_state != IsViewable;) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << when << ": the window never showed";
            backend->Poll(engine);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const Texture drawn = backend->Capture(engine);
        ASSERT_GT(drawn.width, 0) << when;
        XSync(display, False);  // every picture handed over has been taken
        XImage* shown = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(drawn.width),
                                  static_cast<unsigned>(drawn.height), AllPlanes, ZPixmap);
        ASSERT_NE(shown, nullptr) << when;
        int differing = 0;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x) {
                const unsigned long pixel = XGetPixel(shown, x, y);  // 0xRRGGBB
                const std::uint32_t rgba = drawn.At(x, y);
                const unsigned long expected =
                    (rgba & 0xffu) << 16 | ((rgba >> 8) & 0xffu) << 8 | ((rgba >> 16) & 0xffu);
                differing += (pixel & 0xffffffu) != expected;
            }
        XDestroyImage(shown);
        EXPECT_EQ(differing, 0) << when << ": pixels the window shows unlike the frame drawn";
    }

    std::unique_ptr<testing::SdlOnOwnXvfb> xvfb;
    Engine engine{1};
    std::unique_ptr<SdlBackend> backend;
    Renderer* box = nullptr;
};

// With the server's shared memory the window has its own picture; without, SDL's framebuffer shows it.
TEST_P(SdlX11PictureTest, TheWindowShowsWhatWasDrawnThroughChangesAndResizes) {
    const bool sharedMemory = GetParam();
    if (sharedMemory) {
        // A machine can be set up without System V shared memory (the window falls back to SDL's way).
        const int probe = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
        if (probe < 0) GTEST_SKIP() << "this machine gives no System V shared memory";
        shmctl(probe, IPC_RMID, nullptr);
    }
    ASSERT_EQ(backend->ShowsOwnPicture(), sharedMemory);
    backend->Present(engine);
    ExpectShownAsDrawn("the first frame");
    box->GetMaterial().SetColor("_Color", {0.1f, 0.9f, 0.1f, 1});
    backend->Present(engine);
    ExpectShownAsDrawn("after the box changed colour");
    Resize(330, 420);  // past the window's first size: a new picture, with room to grow into
    backend->Present(engine);
    ExpectShownAsDrawn("after the first resize");
    Resize(360, 450);  // within that room
    backend->Present(engine);
    ExpectShownAsDrawn("after a resize within the room");
    Resize(900, 700);  // past it: a new picture and renderer
    ASSERT_EQ(backend->ShowsOwnPicture(), sharedMemory);
    backend->Present(engine);
    ExpectShownAsDrawn("after the window outgrew its picture");
    Resize(200, 250);
    backend->Present(engine);
    ExpectShownAsDrawn("after it shrank again");
}

INSTANTIATE_TEST_SUITE_P(Server, SdlX11PictureTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithSharedMemory" : "WithoutSharedMemory";
                         });

}  // namespace
}  // namespace verdel::platform
