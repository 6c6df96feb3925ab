/*
 * Sizes a widget in pixels from its parent's rectangle on screen, so it needs a layout on both its
 * own object and the parent, and does nothing without them.
 */
#include "SquareFit.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/RectLayout.hpp"
#include "platform/SceneObject.hpp"

namespace verdel::scene {

void SquareFit::Fit() {
    platform::RectLayout* layout = GetComponent<platform::RectLayout>();
    const platform::SceneObject* parent = Owner().Parent();
    const platform::RectLayout* around = parent ? parent->Get<platform::RectLayout>() : nullptr;
    if (!layout || !around) return;
    const platform::Screen& screen = GetEngine().GetScreen();
    const std::uint64_t frame = GetEngine().GetTime().FrameCount();
    // Last run in frame 10 and now in frame 15 is a gap, since 15 is not 11. The frame is stored
    // before the early return below, or each quiet frame would look like a gap too.
    const bool shownAgain = frame != lastFrame_ + 1;
    lastFrame_ = frame;
    if (!shownAgain && screen.Width() == width_ && screen.Height() == height_) return;
    width_ = screen.Width();
    height_ = screen.Height();
    const platform::PixelRect box = around->ScreenRect();
    const float side = std::min(box.width, box.height) * settings_.share;
    const platform::Vec2 size{side, side};
    // With both anchors on the parent's centre the size delta is the widget's whole size.
    if (layout->AnchorMin() != platform::Vec2{0.5f, 0.5f} ||
        layout->AnchorMax() != platform::Vec2{0.5f, 0.5f})
        layout->SetAnchorMin({0.5f, 0.5f}), layout->SetAnchorMax({0.5f, 0.5f});
    if (layout->SizeDelta() != size) layout->SetSizeDelta(size);
}

}  // namespace verdel::scene
