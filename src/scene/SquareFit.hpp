// Keeps a widget square and centred in its parent, a share of the parent's shorter side (an icon on a
// button whose shape follows the window). It refits when the screen's size changed since it last looked
// (the parent's rectangle follows the screen), and in its first frame after being shown.
#pragma once

#include <cstdint>

#include "platform/Component.hpp"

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
    int width_ = 0, height_ = 0;   // the screen it last fitted to
    std::uint64_t lastFrame_ = 0;  // the frame it last ran in: a gap means it was hidden meanwhile
};

}  // namespace verdel::scene
