#include "MenuFailed.hpp"

#include "platform/SceneObject.hpp"

namespace verdel {

void MenuFailed::Show(bool shown) {
    MenuBase::Show(shown);
    platform::Image* image = settings_.imgFailed.get();
    if (!image) return;
    if (settings_.picture) image->SetSprite(shown ? settings_.picture.Get() : nullptr);
    image->Owner().SetActive(shown);
}

}  // namespace verdel
