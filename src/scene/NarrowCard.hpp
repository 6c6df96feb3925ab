// Keeps a panel's card, in a landscape window, as wide as it is in a square window of the same height,
// centred where it stood. Text follows the screen's shorter side, so the card's rows, buttons and text keep
// the proportions across that they have in portrait instead of stretching over a wide screen (1,300 px wide
// rows at 1920x1080). In portrait the card keeps the anchors it was built with. It refits when the
// screen's size changed since it last looked, and in its first frame after being shown (RefitWatch).
#pragma once

#include <optional>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "scene/RefitWatch.hpp"

namespace verdel::scene {

class NarrowCard : public platform::ComponentOf<NarrowCard> {
protected:
    void OnStart() override { Fit(); }
    void OnFrame() override { Fit(); }

private:
    void Fit();

    std::optional<platform::Vec2> built_;  // the horizontal anchors the card was built with (min, max)
    RefitWatch refit_;
};

}  // namespace verdel::scene
