#include "Button.hpp"

namespace verdel::platform {

void Button::SetInteractable(bool interactable) {
    ChangeLook(settings_.interactable, interactable);
    if (!interactable) ChangeLook(pressed_, false);
}

void Button::SetColors(const ButtonColors& colors) { ChangeLook(settings_.colors, colors); }

void Button::SetPressed(bool pressed) { ChangeLook(pressed_, pressed); }

void Button::SetHovered(bool hovered) { ChangeLook(hovered_, hovered); }

bool Button::Click() {
    if (!settings_.interactable || !IsActiveAndEnabled()) return false;
    onClick_.Invoke();
    return true;
}

Color Button::CurrentColor() const {
    if (!settings_.interactable) return settings_.colors.disabled;
    if (pressed_) return settings_.colors.pressed;
    const Color normal = settings_.colors.normal;
    if (!hovered_) return normal;
    // Part of the way to white, so every colour of button lightens alike.
    const auto lift = [](float channel) { return channel + (1 - channel) * kHoverLift; };
    return {lift(normal.r), lift(normal.g), lift(normal.b), normal.a};
}

}  // namespace verdel::platform
