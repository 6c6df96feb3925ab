#include "MenuFailed.hpp"

#include "platform/SceneObject.hpp"

namespace verdel {

void MenuFailed::Show(bool tgt) {
    MenuBase::Show(tgt);
    if (platform::Image* image = settings_.imgFailed.get()) image->Owner().SetActive(tgt);
}

}  // namespace verdel
