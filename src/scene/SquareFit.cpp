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
    if (!refit_.Due(GetEngine())) return;
    const platform::PixelRect box = around->ScreenRect();
    const float side = std::min(box.width, box.height) * settings_.share;
    const platform::Vec2 size{side, side};
    if (layout->AnchorMin() != platform::Vec2{0.5f, 0.5f} ||
        layout->AnchorMax() != platform::Vec2{0.5f, 0.5f})
        layout->SetAnchorMin({0.5f, 0.5f}), layout->SetAnchorMax({0.5f, 0.5f});
    if (layout->SizeDelta() != size) layout->SetSizeDelta(size);
}

}  // namespace verdel::scene
