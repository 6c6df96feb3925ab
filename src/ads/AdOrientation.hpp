// The orientation the promotional views lay themselves out for, and the test that gives it: portrait unless
// the screen is in landscape. The engine's screen reports portrait or landscape (on the desktop it follows
// the window's aspect), so the device's own orientation never has to break a tie.
#pragma once

#include "platform/Engine.hpp"

namespace verdel {

// `Undefined` marks a view that has not been laid out yet; the values are stable.
enum class AdOrientation { Undefined = 0, Portrait = 1, Landscape = 2 };

AdOrientation ScreenAdOrientation(platform::Engine& engine);

}  // namespace verdel
