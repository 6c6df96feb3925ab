/*
 * Destroys the window and renderer it was given and answers questions about their size and
 * abilities. Each answer is asked of SDL anew, so there is no stored size to refresh after a
 * resize.
 */
#include "platform/sdl/SdlWindow.hpp"

#include <SDL.h>

#include <algorithm>

namespace verdel::platform {

SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL's video stays up until the process ends (see SdlBackend::Create).
}

SdlWindow::Size SdlWindow::DrawableSize() const {
    Size size;
    // A size of zero counts as a failure too and falls back to the window's size.
    if (SDL_GetRendererOutputSize(renderer_, &size.width, &size.height) != 0 || size.width <= 0 ||
        size.height <= 0)
        SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

Vec2 SdlWindow::ToPixels(float x, float y) const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const Size drawable = DrawableSize();
    // A window 800 wide with 1600 drawable pixels gives a factor of 2, so x = 100 becomes 200. An
    // unknown window size gives 1 instead of dividing by zero.
    const float sx = windowWidth > 0 ? static_cast<float>(drawable.width) / windowWidth : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(drawable.height) / windowHeight : 1.0f;
    return {x * sx, y * sy};
}

int SdlWindow::MaxTextureSide() const {
    SDL_RendererInfo info{};
    // If the query fails, info stays zeroed, and a limit of zero is taken as 16384.
    SDL_GetRendererInfo(renderer_, &info);
    return std::min(info.max_texture_width > 0 ? info.max_texture_width : 16384,
                    info.max_texture_height > 0 ? info.max_texture_height : 16384);
}

std::uint32_t SdlWindow::RendererFlags() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    return info.flags;
}

bool SdlWindow::DrawsIntoTextures() const { return (RendererFlags() & SDL_RENDERER_TARGETTEXTURE) != 0; }
bool SdlWindow::IsSoftware() const { return (RendererFlags() & SDL_RENDERER_SOFTWARE) != 0; }

}  // namespace verdel::platform
