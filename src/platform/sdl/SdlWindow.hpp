// The game's SDL window and the renderer that draws in it, owned together (the renderer goes first, then
// the picture it draws into, if it has one of its own). Sizes are in drawable pixels, which differ from
// window coordinates on high-density screens.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Math.hpp"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Renderer;

namespace verdel::platform {

class SdlX11Picture;

class SdlWindow {
public:
    struct Size {
        int width = 0, height = 0;
    };

    // Takes both; the renderer must draw in the window.
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer);
    // Takes the window, with SDL's software renderer drawing into a picture of the window's own in X shared
    // memory where there can be one (see SdlX11Picture), else into SDL's framebuffer for the window. Null
    // when there can be no software renderer at all.
    static std::unique_ptr<SdlWindow> WithSoftwareRenderer(SDL_Window* window);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }

    // The renderer's output size, else the window's (zero when SDL knows neither).
    Size DrawableSize() const;
    // Window coordinates (the mouse's) to drawable pixels.
    Vec2 ToPixels(float x, float y) const;
    // The largest texture side the renderer takes.
    int MaxTextureSide() const;
    // Whether the renderer draws into textures, and whether it is SDL's software one.
    bool DrawsIntoTextures() const;
    bool IsSoftware() const;
    // Whether the renderer draws into a picture of the window's own.
    bool HasOwnPicture() const { return picture_ != nullptr; }
    // The pixels the software renderer draws into (the window's own picture, else SDL's framebuffer for the
    // window), for painters that blend some of them themselves; null for any other renderer.
    SDL_Surface* DrawnPixels() const;

    // Makes the renderer draw at the window's size. False where the window has outgrown its own picture:
    // then a new one must be made, with a new renderer (RemakeRenderer).
    bool Fit(Size size);
    // A picture and a software renderer for the window's new size; the old renderer goes, with every texture
    // made with it. False when there can be no renderer at all.
    bool RemakeRenderer(Size size);
    // Shows these parts of what the software renderer drew in the window.
    void Show(const SDL_Rect* areas, int count);

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer, std::unique_ptr<SdlX11Picture> picture);
    // The renderer, into the window's own picture where there can be one (with room to grow into, or not);
    // null when none can be made.
    static SDL_Renderer* MakeSoftwareRenderer(SDL_Window* window, std::unique_ptr<SdlX11Picture>& picture,
                                              bool room);
    std::uint32_t RendererFlags() const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlX11Picture> picture_;
};

}  // namespace verdel::platform
