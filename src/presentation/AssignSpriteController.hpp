// Holds a list of sprites and shows the current entry on a screen image.
#pragma once

#include <vector>

#include "platform/Image.hpp"
#include "platform/Ref.hpp"
#include "platform/Texture.hpp"
#include "presentation/ListCyclingController.hpp"

namespace verdel {

// The base class moves the index and calls ShowCurrent, which leads to ApplyCurrentSprite; this
// class supplies the list, its length and the wrapping rule.
class AssignSpriteController : public platform::ComponentOf<AssignSpriteController, ListCyclingController> {
public:
    struct Settings {
        // May be unset: the index still moves then, but no sprite is shown.
        platform::Ref<platform::Image> imageObject;
        std::vector<platform::TexturePtr> spriteImages;
        bool loopAround = false;
    };
    AssignSpriteController() = default;
    explicit AssignSpriteController(Settings settings) : settings_(std::move(settings)) {}

    void AssignSprite(int idx) { AssignIndex(idx); }
    void GoNext(bool randomized) { Step(+1, randomized); }
    void GoPrevious(bool randomized) { Step(-1, randomized); }
    // Virtual, so a subclass can change how an entry is shown while the stepping stays the same.
    virtual void ApplyCurrentSprite();
    int GetSpriteListLength() const { return static_cast<int>(settings_.spriteImages.size()); }

    // Only the image is a link to another component; the sprites are not visited.
    void VisitLinks(platform::LinkVisitor& visit) override { visit(settings_.imageObject); }

protected:
    void OnStart() override;
    int ListLength() const override { return GetSpriteListLength(); }
    bool LoopAround() const override { return settings_.loopAround; }
    void ShowCurrent() override { ApplyCurrentSprite(); }

    Settings settings_;
};

}  // namespace verdel
