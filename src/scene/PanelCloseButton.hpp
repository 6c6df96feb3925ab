// Closes a panel that is its own object (the about and privacy texts) when the button on the same object is
// clicked. It hooks the click when it starts, so a copy made from a template closes its own panel.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "ui/MenuUserInterface.hpp"

namespace verdel::scene {

class PanelCloseButton : public platform::ComponentOf<PanelCloseButton> {
public:
    struct Settings {
        platform::Ref<MenuUserInterface> panel{};
    };
    PanelCloseButton() = default;
    explicit PanelCloseButton(Settings settings) : settings_(std::move(settings)) {}

    void VisitLinks(platform::LinkVisitor& visit) override { visit(settings_.panel); }

protected:
    void OnStart() override;

private:
    Settings settings_;
};

}  // namespace verdel::scene
