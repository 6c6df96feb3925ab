#include "ScreenFitter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/Physics.hpp"
#include "scene/GameScene.hpp"

namespace verdel::scene {

void ScreenFitter::OnFrame() {
    const platform::Screen& screen = GetEngine().GetScreen();
    const auto style = settings_.board ? settings_.board->BoardStyle() : style_;
    if (screen.Width() != width_ || screen.Height() != height_ || style != style_) Refit();
}

void ScreenFitter::Refit() {
    const platform::Screen& screen = GetEngine().GetScreen();
    width_ = screen.Width();
    height_ = screen.Height();
    if (settings_.board) style_ = settings_.board->BoardStyle();
    const HudLayout layout(width_, height_);
    ArrangeHud(settings_.hud, width_, height_);
    const float aspect = static_cast<float>(width_) / static_cast<float>(std::max(height_, 1));
    if (settings_.camera) FitCameraToBoard(*settings_.camera, style_, aspect, layout.Board());
    PlaceHead(layout.HeadStrip());
}

void ScreenFitter::PlaceHead(const HudLayout::Box& strip) {
    platform::SceneObject* head = settings_.head.get();
    const platform::Camera* camera = settings_.camera.get();
    if (!head || !camera) return;
    // The strip the layout keeps for it, seen on a plane behind the board (nothing hides it).
    constexpr float kDepth = 2.0f;
    const auto onPlane = [&](platform::Vec2 point) {
        const platform::Ray ray = camera->ScreenPointToRay(point);
        const float t = ray.direction.z != 0 ? (kDepth - ray.origin.z) / ray.direction.z : 0;
        return ray.origin + ray.direction * t;
    };
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const float left = strip.min.x * w, right = strip.max.x * w;
    const float top = strip.min.y * h, bottom = strip.max.y * h;
    // The picture keeps its 4:1 shape: as large as the strip allows, centred.
    const float stripWidth = right - left, stripHeight = bottom - top;
    const float pictureWidth = std::min(stripWidth * 0.96f, stripHeight * 4);
    const float pictureHeight = pictureWidth / 4;
    const float centreX = (left + right) / 2, centreY = (top + bottom) / 2;
    const platform::Vec3 a = onPlane({centreX - pictureWidth / 2, centreY - pictureHeight / 2}),
                         b = onPlane({centreX + pictureWidth / 2, centreY + pictureHeight / 2});
    head->SetLocalPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, kDepth});
    head->SetLocalScale({std::abs(b.x - a.x), std::abs(b.y - a.y), 1});
}

}  // namespace verdel::scene
