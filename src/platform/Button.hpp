// A widget the player clicks: an OnClick hook, an interactable flag, and the colours of its looks (normal,
// under the pointer, pressed, not interactable), which tint the Image on the same object. WidgetInput
// presses, clicks and hovers it.
#pragma once

#include "Component.hpp"
#include "EventHook.hpp"
#include "Math.hpp"

namespace verdel::platform {

struct ButtonColors {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};  // not interactable
    friend bool operator==(const ButtonColors&, const ButtonColors&) = default;
};

class Button : public ComponentOf<Button> {
public:
    struct Settings {
        bool interactable = true;
        ButtonColors colors;
    };
    Button() = default;
    explicit Button(Settings settings) : settings_(settings) {}

    bool IsInteractable() const { return settings_.interactable; }
    // A button that stops being interactable is no longer pressed.
    void SetInteractable(bool interactable);
    const ButtonColors& Colors() const { return settings_.colors; }
    void SetColors(const ButtonColors& colors);

    EventHook& OnClick() { return onClick_; }
    // Invokes OnClick when the button is interactable, enabled and on an active object; returns whether it
    // did.
    bool Click();

    // Held down by a touch (set by WidgetInput or a backend).
    bool IsPressed() const { return pressed_; }
    void SetPressed(bool pressed);
    // The mouse pointer is over it (set by WidgetInput).
    bool IsHovered() const { return hovered_; }
    void SetHovered(bool hovered);
    // The tint of the current look: not interactable, else pressed, else the normal colour, a little lighter
    // while the pointer is over it.
    Color CurrentColor() const;
    // How much of the way to white the normal colour goes under the pointer.
    static constexpr float kHoverLift = 0.16f;

private:
    Settings settings_;
    EventHook onClick_;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace verdel::platform
