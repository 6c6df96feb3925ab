/*
 * Shows entry 0 on the image at start and afterwards whichever entry the base class makes current;
 * without an image or sprites nothing is shown.
 */
#include "AssignSpriteController.hpp"

namespace verdel {

void AssignSpriteController::OnStart() {
    if (settings_.imageObject && !settings_.spriteImages.empty()) AssignSprite(0);
}

void AssignSpriteController::ApplyCurrentSprite() {
    if (!settings_.imageObject) return;
    if (currentIndex_ < 0 || currentIndex_ >= GetSpriteListLength()) return;
    // An empty entry clears the image's sprite.
    settings_.imageObject->SetSprite(settings_.spriteImages[static_cast<std::size_t>(currentIndex_)]);
}

}  // namespace verdel
