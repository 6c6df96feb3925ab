// A widget the player clicks: an OnClick hook, an interactable flag, and the colours of its looks (normal,
// pressed, not interactable), which tint the Image on the same object. WidgetInput presses and clicks it.
#pragma once

#include "Component.hpp"
#include "EventHook.hpp"
#include "Math.hpp"

namespace verdel::platform {

struct ButtonColors {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};  // not interactable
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
    void SetColors(const ButtonColors& colors) { settings_.colors = colors; }

    EventHook& OnClick() { return onClick_; }
    // Invokes OnClick when the button is interactable, enabled and on an active object; returns whether it
    // did.
    bool Click();

    // Held down by a touch (set by WidgetInput or a backend).
    bool IsPressed() const { return pressed_; }
    void SetPressed(bool pressed) { pressed_ = pressed; }
    // The tint of the current look: not interactable, else pressed, else normal.
    Color CurrentColor() const;

private:
    Settings settings_;
    EventHook onClick_;
    bool pressed_ = false;
};

}  // namespace verdel::platform
