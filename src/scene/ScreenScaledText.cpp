/*
 * Checks the screen's size on every frame and sets the font size only when a dimension has
 * changed.
 */
#include "ScreenScaledText.hpp"

#include <algorithm>

#include "platform/Engine.hpp"

namespace verdel::scene {

void ScreenScaledText::Fit() {
    platform::Text* text = GetComponent<platform::Text>();
    if (!text) return;
    const platform::Screen& screen = GetEngine().GetScreen();
    if (screen.Width() == width_ && screen.Height() == height_) return;
    width_ = screen.Width();
    height_ = screen.Height();
    const auto side = static_cast<float>(std::min(screen.Width(), screen.Height()));
    // With the default settings a 1280 by 720 screen gives 720 * 0.036 = 25.92, cut to 25; a
    // shorter side of 200 gives 7, raised to 9.
    const int size =
        std::clamp(static_cast<int>(side * settings_.share), settings_.smallest, settings_.largest);
    if (text->FontSize() != size) text->SetFontSize(size);
}

}  // namespace verdel::scene
