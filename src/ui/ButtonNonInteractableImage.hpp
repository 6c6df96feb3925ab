// An overlay picture shown exactly while a followed button is not interactable (a greyed-out look drawn
// over the button). The picture is the Image on the component's own object.
#pragma once

#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Image.hpp"
#include "platform/Ref.hpp"

namespace verdel {

class ButtonNonInteractableImage : public platform::ComponentOf<ButtonNonInteractableImage> {
public:
    struct Settings {
        platform::Ref<platform::Button> btnFollowed{};
    };
    ButtonNonInteractableImage() = default;
    explicit ButtonNonInteractableImage(Settings settings) : settings_(std::move(settings)) {}

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.btnFollowed);
        visit(imgNonInteractable_);
    }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Settings settings_;
    platform::Ref<platform::Image> imgNonInteractable_;
};

}  // namespace verdel
