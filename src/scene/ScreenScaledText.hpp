// Keeps a label's font size a share of the screen's shorter side, so panels read the same in a small or a
// large window. Copies made from a template (the about and privacy panels) bring it along. It refits only
// when the screen's size changed since it last looked.
#pragma once

#include "platform/Component.hpp"
#include "platform/Text.hpp"

namespace verdel::scene {

class ScreenScaledText : public platform::ComponentOf<ScreenScaledText> {
public:
    struct Settings {
        float share = 0.036f;  // of the shorter side of the screen
        int smallest = 9, largest = 40;
    };
    ScreenScaledText() = default;
    explicit ScreenScaledText(Settings settings) : settings_(settings) {}

protected:
    void OnStart() override { Fit(); }
    void OnFrame() override { Fit(); }

private:
    void Fit();

    Settings settings_;
    int width_ = 0, height_ = 0;  // the screen it last fitted to
};

}  // namespace verdel::scene
