#include "ScreenFitter.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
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
    if (settings_.camera) FitCameraToBoard(*settings_.camera, style_, aspect, 1 - 2 * settings_.barShare);
    // Text follows the bar height, but stays readable in a tiny window and modest in a huge one.
    const float bar = static_cast<float>(height_) * settings_.barShare;
    const int caption = std::clamp(static_cast<int>(bar * 0.24f), 9, 40);
    const int value = std::clamp(static_cast<int>(bar * 0.36f), 11, 64);
    for (auto& text : settings_.captions)
        if (text) text->SetFontSize(caption);
    for (auto& text : settings_.values)
        if (text) text->SetFontSize(value);
    // The panels' rows hold a date and time: sized by the narrower of the two sides.
    const float side = static_cast<float>(std::min(width_, height_));
    const int panel = std::clamp(static_cast<int>(side * 0.036f), 9, 30);
    for (auto& text : settings_.panelTexts)
        if (text) text->SetFontSize(panel);
}

}  // namespace verdel::scene
