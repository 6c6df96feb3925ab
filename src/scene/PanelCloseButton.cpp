#include "PanelCloseButton.hpp"

#include "platform/Button.hpp"
#include "platform/SceneObject.hpp"

namespace verdel::scene {

void PanelCloseButton::OnStart() {
    platform::Button* button = GetComponent<platform::Button>();
    if (!button) return;
    // Captures its own copy of the panel link, tested at each click; without a button on the
    // object nothing is hooked.
    button->OnClick().Add([panel = settings_.panel] {
        if (panel) panel->ShowMenu(false);
    });
}

}  // namespace verdel::scene
