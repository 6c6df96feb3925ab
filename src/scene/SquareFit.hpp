// Keeps a widget square and centred in its parent, a share of the parent's shorter side (an icon on a
// button whose shape follows the window). It refits when the screen's size changed since it last looked
// (the parent's rectangle follows the screen), and in its first frame after being shown.
#pragma once

#include "platform/Component.hpp"
#include "scene/RefitWatch.hpp"

namespace verdel::scene {

class SquareFit : public platform::ComponentOf<SquareFit> {
public:
    struct Settings {
        float share = 0.78f;
    };
    SquareFit() = default;
    explicit SquareFit(Settings settings) : settings_(settings) {}

protected:
    void OnStart() override { Fit(); }
    void OnFrame() override { Fit(); }

private:
    void Fit();

    Settings settings_;
    RefitWatch refit_;
};

}  // namespace verdel::scene
