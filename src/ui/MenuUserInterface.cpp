#include "MenuUserInterface.hpp"

#include "platform/SceneObject.hpp"

namespace verdel {

void MenuUserInterface::ShowMenu(bool tgt) { Owner().SetActive(tgt); }

bool MenuUserInterface::IsShown() const { return Owner().ActiveSelf(); }

}  // namespace verdel
