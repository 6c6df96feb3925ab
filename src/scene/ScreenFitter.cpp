#include "ScreenFitter.hpp"

#include <algorithm>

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
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    if (settings_.camera)
        FitCameraToBoard(*settings_.camera, style_, aspect, settings_.barShare + settings_.headShare,
                         settings_.barShare);
    PlaceHead();
    // Text follows the bar height, but stays readable in a tiny window and modest in a huge one.
    const float bar = static_cast<float>(height_) * settings_.barShare;
    const int caption = std::clamp(static_cast<int>(bar * 0.24f), 9, 40);
    const int value = std::clamp(static_cast<int>(bar * 0.36f), 11, 64);
    for (auto& text : settings_.captions)
        if (text) text->SetFontSize(caption);
    for (auto& text : settings_.values)
        if (text) text->SetFontSize(value);
    // The buttons' words fit the narrower of the bar's height and the button's share of the width.
    const int button =
        std::clamp(static_cast<int>(std::min(bar * 0.26f, static_cast<float>(width_) * 0.038f)), 9, 36);
    for (auto& text : settings_.buttonLabels)
        if (text) text->SetFontSize(button);
}

void ScreenFitter::PlaceHead() {
    platform::SceneObject* head = settings_.head.get();
    const platform::Camera* camera = settings_.camera.get();
    if (!head || !camera) return;
    // The strip between the top bar and the board, seen on a plane behind the board (nothing hides it).
    constexpr float kDepth = 2.0f;
    const auto onPlane = [&](platform::Vec2 point) {
        const platform::Ray ray = camera->ScreenPointToRay(point);
        const float t = ray.direction.z != 0 ? (kDepth - ray.origin.z) / ray.direction.z : 0;
        return ray.origin + ray.direction * t;
    };
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const float top = h * settings_.barShare, bottom = h * (settings_.barShare + settings_.headShare);
    // The picture keeps its 4:1 shape: as wide as the strip allows, centred.
    const float stripHeight = bottom - top, pictureWidth = std::min(w * 0.96f, stripHeight * 4);
    const platform::Vec3 a = onPlane({(w - pictureWidth) / 2, top}),
                         b = onPlane({(w + pictureWidth) / 2, bottom});
    head->SetLocalPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, kDepth});
    head->SetLocalScale({std::abs(b.x - a.x), std::abs(b.y - a.y), 1});
}

}  // namespace verdel::scene
