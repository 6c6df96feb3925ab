/*
 * Looks up the picture once at start, then sets its enabled flag each frame to the opposite of the
 * button's interactable state.
 */
#include "ButtonNonInteractableImage.hpp"

#include "platform/SceneObject.hpp"

namespace verdel {

void ButtonNonInteractableImage::OnStart() { imgNonInteractable_ = GetComponent<platform::Image>(); }

void ButtonNonInteractableImage::OnFrame() {
    platform::Button* button = settings_.btnFollowed.get();
    platform::Image* image = imgNonInteractable_.get();
    if (button && image) image->SetEnabled(!button->IsInteractable());
}

}  // namespace verdel
