#include "AssignSpriteController.hpp"

#include "ListStepping.hpp"
#include "platform/Engine.hpp"

namespace verdel {

void AssignSpriteController::OnStart() {
    if (settings_.imageObject && !settings_.spriteImages.empty()) AssignSprite(0);
}

void AssignSpriteController::AssignSprite(int idx) {
    if (idx < 0 || idx >= GetSpriteListLength()) return;
    currentIndex_ = idx;
    ApplyCurrentSprite();
}

void AssignSpriteController::GoNext(bool randomized) {
    if (GetSpriteListLength() == 0) return;
    currentIndex_ = SteppedIndex(currentIndex_, GetSpriteListLength(), +1, randomized, settings_.loopAround,
                                 GetEngine().GetRandom());
    ApplyCurrentSprite();
}

void AssignSpriteController::GoPrevious(bool randomized) {
    if (GetSpriteListLength() == 0) return;
    currentIndex_ = SteppedIndex(currentIndex_, GetSpriteListLength(), -1, randomized, settings_.loopAround,
                                 GetEngine().GetRandom());
    ApplyCurrentSprite();
}

void AssignSpriteController::ApplyCurrentSprite() {
    if (!settings_.imageObject) return;
    if (currentIndex_ < 0 || currentIndex_ >= GetSpriteListLength()) return;
    // An empty entry clears the image's sprite.
    settings_.imageObject->SetSprite(settings_.spriteImages[static_cast<std::size_t>(currentIndex_)]);
}

}  // namespace verdel
