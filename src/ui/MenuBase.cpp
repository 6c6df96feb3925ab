/*
 * Both methods go through PanelMain(); without a panel, Show does nothing and IsShown answers
 * false.
 */
#include "MenuBase.hpp"

namespace verdel {

void MenuBase::Show(bool shown) {
    if (platform::SceneObject* panel = PanelMain()) panel->SetActive(shown);
}

bool MenuBase::IsShown() const {
    const platform::SceneObject* panel = PanelMain();
    return panel && panel->ActiveSelf();
}

}  // namespace verdel
