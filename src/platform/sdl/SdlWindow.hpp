// The game's SDL window and the renderer that draws in it, owned together (the renderer goes first). Sizes
// are in drawable pixels, which differ from window coordinates on high-density screens.
#pragma once

#include <cstdint>

#include "platform/Math.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace verdel::platform {

class SdlWindow {
public:
    struct Size {
        int width = 0, height = 0;
    };

    // Takes both; the renderer must draw in the window.
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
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

private:
    std::uint32_t RendererFlags() const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
};

}  // namespace verdel::platform
