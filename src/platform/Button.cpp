#include "Button.hpp"

namespace verdel::platform {

void Button::SetInteractable(bool interactable) {
    if (interactable == settings_.interactable && (interactable || !pressed_)) return;
    settings_.interactable = interactable;
    if (!interactable) pressed_ = false;
    NoteLookChanged();
}

void Button::SetColors(const ButtonColors& colors) {
    if (colors == settings_.colors) return;
    settings_.colors = colors;
    NoteLookChanged();
}

void Button::SetPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    NoteLookChanged();
}

void Button::SetHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    NoteLookChanged();
}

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
