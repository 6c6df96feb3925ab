// Holds a list of sprites and shows the current entry on a screen image.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Image.hpp"
#include "platform/Ref.hpp"
#include "platform/Texture.hpp"

namespace verdel {

class AssignSpriteController : public platform::ComponentOf<AssignSpriteController> {
public:
    struct Settings {
        platform::Ref<platform::Image> imageObject;
        std::vector<platform::TexturePtr> spriteImages;
        bool loopAround = false;
    };
    AssignSpriteController() = default;
    explicit AssignSpriteController(Settings settings) : settings_(std::move(settings)) {}

    void AssignSprite(int idx);
    void GoNext(bool randomized);
    void GoPrevious(bool randomized);
    virtual void ApplyCurrentSprite();
    int GetSpriteListLength() const { return static_cast<int>(settings_.spriteImages.size()); }
    int GetCurrentIndex() const { return currentIndex_; }

    void VisitLinks(platform::LinkVisitor& visit) override { visit(settings_.imageObject); }

protected:
    void OnStart() override;

    Settings settings_;
    int currentIndex_ = -1;
};

}  // namespace verdel
