// Tells a widget component when to fit itself again: when the screen's size changed since it last looked
// (the parents' rectangles follow the screen), and in its first frame after being shown (it missed the
// changes while it was hidden).
#pragma once

#include <cstdint>

#include "platform/Engine.hpp"

namespace verdel::scene {

class RefitWatch {
public:
    // Call once per frame of the component; true when it should fit itself now.
    bool Due(platform::Engine& engine) {
        const platform::Screen& screen = engine.GetScreen();
        const std::uint64_t frame = engine.GetTime().FrameCount();
        const bool shownAgain = frame != lastFrame_ + 1;
        lastFrame_ = frame;
        if (!shownAgain && screen.Width() == width_ && screen.Height() == height_) return false;
        width_ = screen.Width();
        height_ = screen.Height();
        return true;
    }

private:
    int width_ = 0, height_ = 0;   // the screen it last fitted to
    std::uint64_t lastFrame_ = 0;  // the frame it last ran in: a gap means it was hidden meanwhile
};

}  // namespace verdel::scene
