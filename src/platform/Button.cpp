/*
 * Runs the click handlers only while the button is interactable, active and enabled, and picks its
 * colour, where disabled wins over pressed.
 */
#include "Button.hpp"

namespace verdel::platform {

void Button::SetInteractable(bool interactable) {
    settings_.interactable = interactable;
    // Otherwise the button would still look pressed when switched on again.
    if (!interactable) pressed_ = false;
}

bool Button::Click() {
    if (!settings_.interactable || !IsActiveAndEnabled()) return false;
    onClick_.Invoke();
    return true;
}

Color Button::CurrentColor() const {
    if (!settings_.interactable) return settings_.colors.disabled;
    return pressed_ ? settings_.colors.pressed : settings_.colors.normal;
}

}  // namespace verdel::platform
