#include "WidgetInput.hpp"

#include "Engine.hpp"
#include "Image.hpp"
#include "RectLayout.hpp"

namespace verdel::platform {

namespace {

// Whether the widget on this object takes touches (see the header).
bool TakesTouches(const SceneObject& object) {
    // Interactability is not asked here: an enabled button that is not interactable still takes
    // the touch and covers what lies under it.
    if (const Button* button = object.Get<Button>(); button && button->Enabled()) return true;
    const Image* image = object.Get<Image>();
    return image && image->Enabled() && image->TakesTouches();
}

const RectLayout* TopmostAt(Engine& engine, Vec2 point) {
    const std::vector<RectLayout*>& widgets = RectLayout::InDrawOrder(engine);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (TakesTouches((*it)->Owner()) && (*it)->ScreenRect().Contains(point)) return *it;
    return nullptr;
}

}  // namespace

bool WidgetInput::Process(Engine& engine) {
    bool taken = false;
    // HandleTouch stands left of the || so that it runs for every touch, even after one was taken.
    for (const Touch& touch : engine.GetInput().Touches()) taken = HandleTouch(engine, touch) || taken;
    return taken;
}

bool WidgetInput::HandleTouch(Engine& engine, const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        if (auto old = holds_.find(touch.fingerId); old != holds_.end()) {
            // A begin without an end (a lost release): the old press is over.
            if (Button* button = old->second.button.get()) button->SetPressed(false);
            holds_.erase(old);
        }
        const RectLayout* widget = TopmostAt(engine, touch.position);
        if (!widget) return false;
        Button* button = widget->Owner().Get<Button>();
        if (button && !(button->Enabled() && button->IsInteractable())) button = nullptr;
        if (button) button->SetPressed(true);
        // Stored even with a null button, since the entry itself keeps the finger's later phases
        // with the widgets.
        holds_[touch.fingerId] = Hold{button};
        return true;
    }
    auto hold = holds_.find(touch.fingerId);
    if (hold == holds_.end()) return false;
    Button* button = hold->second.button.get();
    const bool inside = button && button->IsInteractable() && button->IsActiveAndEnabled() &&
                        button->Owner().Get<RectLayout>() &&
                        button->Owner().Get<RectLayout>()->ScreenRect().Contains(touch.position);
    switch (touch.phase) {
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // Sliding off the button releases it, and sliding back on presses it again.
            if (button) button->SetPressed(inside);
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // The hold is erased before Click, so whatever the click sets off finds this finger
            // already free.
            holds_.erase(hold);
            if (button) {
                button->SetPressed(false);
                if (inside && touch.phase == TouchPhase::Ended) button->Click();
            }
            return true;
        case TouchPhase::Began:
            break;
    }
    return true;
}

void WidgetInput::UpdatePointer(Engine& engine) {
    const std::optional<Vec2> pointer = engine.GetInput().Pointer();
    const Found now{pointer, engine.SceneVersion(), RectLayout::Changes(), engine.GetScreen().Width(),
                    engine.GetScreen().Height()};
    if (foundFor_ != now) {
        found_ = pointer ? TopmostAt(engine, *pointer) : nullptr;
        foundFor_ = now;
    }
    const RectLayout* widget = found_;
    pointerOnWidget_ = widget != nullptr;
    Button* button = widget ? widget->Owner().Get<Button>() : nullptr;
    if (button && !(button->Enabled() && button->IsInteractable())) button = nullptr;
    if (hovered_.get() == button) return;
    if (Button* old = hovered_.get()) old->SetHovered(false);
    hovered_ = button;
    if (button) button->SetHovered(true);
}

}  // namespace verdel::platform
