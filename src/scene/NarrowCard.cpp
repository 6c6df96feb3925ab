#include "NarrowCard.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/RectLayout.hpp"

namespace verdel::scene {

void NarrowCard::Fit() {
    platform::RectLayout* layout = GetComponent<platform::RectLayout>();
    if (!layout) return;
    if (!refit_.Due(GetEngine())) return;
    const platform::Screen& screen = GetEngine().GetScreen();
    if (!built_) built_ = platform::Vec2{layout->AnchorMin().x, layout->AnchorMax().x};
    // The card's width on a square screen of this height, as a share of the width it would have here.
    const float narrowing =
        std::min(1.0f, static_cast<float>(screen.Height()) / static_cast<float>(screen.Width()));
    const float middle = (built_->x + built_->y) / 2;
    const float half = (built_->y - built_->x) / 2 * narrowing;
    const platform::Vec2 anchorMin{middle - half, layout->AnchorMin().y};
    const platform::Vec2 anchorMax{middle + half, layout->AnchorMax().y};
    if (layout->AnchorMin() != anchorMin) layout->SetAnchorMin(anchorMin);
    if (layout->AnchorMax() != anchorMax) layout->SetAnchorMax(anchorMax);
}

}  // namespace verdel::scene
