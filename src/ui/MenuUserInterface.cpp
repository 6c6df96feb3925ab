/*
 * Acts on Owner(), so hiding the panel deactivates the very object that carries this component.
 */
#include "MenuUserInterface.hpp"

#include "platform/SceneObject.hpp"

namespace verdel {

void MenuUserInterface::ShowMenu(bool shown) { Owner().SetActive(shown); }

bool MenuUserInterface::IsShown() const { return Owner().ActiveSelf(); }

}  // namespace verdel
