#include "platform/sdl/SdlWindow.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/SdlX11Picture.hpp"

namespace verdel::platform {

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : SdlWindow(window, renderer, nullptr) {}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer, std::unique_ptr<SdlX11Picture> picture)
    : window_(window), renderer_(renderer), picture_(std::move(picture)) {}

std::unique_ptr<SdlWindow> SdlWindow::WithSoftwareRenderer(SDL_Window* window) {
    std::unique_ptr<SdlX11Picture> picture;
    SDL_Renderer* renderer = MakeSoftwareRenderer(window, picture, false);
    if (!renderer) return nullptr;
    std::unique_ptr<SdlWindow> made(new SdlWindow(window, renderer, std::move(picture)));
    made->Fit(made->DrawableSize());
    return made;
}

SDL_Renderer* SdlWindow::MakeSoftwareRenderer(SDL_Window* window, std::unique_ptr<SdlX11Picture>& picture,
                                              bool room) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    picture = SdlX11Picture::For(window, width, height, room);
    if (picture) {
        if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(picture->Surface())) return renderer;
        picture.reset();
    }
    // SDL's framebuffer for the window goes straight to the display (X11 shared memory), not through another
    // renderer that would copy it into a texture and draw that every frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    picture_.reset();  // before its window
    if (window_) SDL_DestroyWindow(window_);
    // SDL's video stays up until the process ends (see SdlBackend::Create).
}

SdlWindow::Size SdlWindow::DrawableSize() const {
    Size size;
    // The own picture's renderer draws into the whole room, of which the window takes a part.
    if (picture_ || SDL_GetRendererOutputSize(renderer_, &size.width, &size.height) != 0 || size.width <= 0 ||
        size.height <= 0)
        SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

SDL_Surface* SdlWindow::DrawnPixels() const {
    if (!renderer_ || !IsSoftware()) return nullptr;
    return picture_ ? picture_->Surface() : SDL_GetWindowSurface(window_);
}

bool SdlWindow::Fit(Size size) {
    if (!picture_) return true;
    if (!picture_->Holds(size.width, size.height)) return false;
    // Drawing without a rectangle (a fill, reading the frame back) then covers the window's part alone.
    const SDL_Rect window{0, 0, size.width, size.height};
    SDL_RenderSetViewport(renderer_, &window);
    return true;
}

bool SdlWindow::RemakeRenderer(Size size) {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    picture_.reset();
    // Made again when the window outgrew it: a window resized once is likely to be resized on.
    renderer_ = MakeSoftwareRenderer(window_, picture_, true);
    return renderer_ && Fit(size);
}

void SdlWindow::Show(const SDL_Rect* areas, int count) {
    if (count <= 0) return;
    if (picture_)
        picture_->Show(areas, count);
    else
        SDL_UpdateWindowSurfaceRects(window_, areas, count);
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
