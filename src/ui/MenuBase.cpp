#include "MenuBase.hpp"

namespace verdel {

void MenuBase::Show(bool tgt) {
    if (platform::SceneObject* panel = PanelMain()) panel->SetActive(tgt);
}

bool MenuBase::IsShown() const {
    const platform::SceneObject* panel = PanelMain();
    return panel && panel->ActiveSelf();
}

}  // namespace verdel
