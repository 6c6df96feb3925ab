/*
 * Switches the picture's whole object, not just its Image, after the base has switched the panel.
 */
#include "MenuFailed.hpp"

#include "platform/SceneObject.hpp"

namespace verdel {

void MenuFailed::Show(bool shown) {
    MenuBase::Show(shown);
    if (platform::Image* image = settings_.imgFailed.get()) image->Owner().SetActive(shown);
}

}  // namespace verdel
