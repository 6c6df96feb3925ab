/*
 * Translates the engine's screen orientation into the views' own enum; the result is never
 * Undefined.
 */
#include "AdOrientation.hpp"

namespace verdel {

AdOrientation ScreenAdOrientation(platform::Engine& engine) {
    return engine.GetScreen().Orientation() == platform::ScreenOrientation::Landscape
               ? AdOrientation::Landscape
               : AdOrientation::Portrait;
}

}  // namespace verdel
