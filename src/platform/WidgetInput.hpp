// Routes touches to the screen widgets: a touch that begins over a widget belongs to the widgets until it
// ends, so the game must not also treat it as a touch of the scene. Call Process once per frame.
//
// The widget under a point is the topmost (last drawn, see RectLayout) one, on an object active in the
// hierarchy, whose screen rectangle contains it and that has an enabled Button or an enabled Image that
// takes touches. When it is an interactable button, the touch presses it; releasing inside that button's
// rectangle clicks it. Other widgets just take the touch.
//
// The mouse pointer, with or without a button down, hovers the widget under it the same way: an
// interactable button there shows its hovered look and asks for the hand cursor.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "Button.hpp"
#include "Input.hpp"
#include "Ref.hpp"

namespace verdel::platform {

class Engine;
class RectLayout;

class WidgetInput {
public:
    // Handles the frame's touches of the engine's input; true when a widget has any of them.
    bool Process(Engine& engine);
    // Handles one touch; true when a widget has it (a touch that began over a widget, in every phase up to
    // and including its end).
    bool HandleTouch(Engine& engine, const Touch& touch);
    // Finds the widget under the engine's pointer (call once per frame, after the touches): the button
    // there, if it can be pressed, is hovered and any other is not.
    void UpdatePointer(Engine& engine);
    // Whether the pointer was over a widget that takes touches: what lies under it is not the scene's.
    bool PointerOnWidget() const { return pointerOnWidget_; }
    // The interactable button under the pointer, if any (it may have stopped being interactable since).
    Button* HoveredButton() const { return hovered_.get(); }

private:
    struct Hold {
        Ref<Button> button;  // absent when the touch began on a widget that is not a button
    };
    std::map<int, Hold> holds_;  // the fingers a widget took, by finger id
    Ref<Button> hovered_;
    bool pointerOnWidget_ = false;
    // The widget last found under the pointer, and what it was found for: kept while the pointer, the
    // scene version, the widgets' settings and the screen's size stay as they were (an idle frame looks at
    // no widget).
    struct Found {
        std::optional<Vec2> pointer;
        std::uint64_t scene = 0, layouts = 0;
        int width = 0, height = 0;
        friend bool operator==(const Found&, const Found&) = default;
    };
    std::optional<Found> foundFor_;
    const RectLayout* found_ = nullptr;
};

}  // namespace verdel::platform
