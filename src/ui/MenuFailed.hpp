// The panel shown when no free matching pair is left on the board: the panel base plus a picture that is
// shown and hidden with it. The picture is in memory only while the panel shows.
#pragma once

#include <utility>

#include "platform/Image.hpp"
#include "platform/LazyTexture.hpp"
#include "platform/Ref.hpp"
#include "ui/MenuBase.hpp"

namespace verdel {

class MenuFailed : public platform::ComponentOf<MenuFailed, MenuBase> {
public:
    struct Settings {
        MenuBase::Settings base{};                   // the panel object
        platform::Ref<platform::Image> imgFailed{};  // shown and hidden with the panel
        platform::LazyTexture picture{};             // the image's sprite while shown (none: left as it is)
    };
    MenuFailed() = default;
    // The base part goes to MenuBase, which alone keeps the panel link.
    explicit MenuFailed(Settings settings)
        : ComponentOf(std::exchange(settings.base, {})), settings_(std::move(settings)) {}

    // Shows or hides the panel, then the picture's object likewise, giving it its sprite or taking it.
    void Show(bool shown) override;

    void VisitLinks(platform::LinkVisitor& visit) override {
        MenuBase::VisitLinks(visit);
        visit(settings_.imgFailed);
    }

private:
    Settings settings_;
};

}  // namespace verdel
