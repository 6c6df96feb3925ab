// A text panel with a title, a multi-line body and one button, used for the about and the privacy texts.
// Game time stands still while it is shown: it saves the time scale, sets it to 0 and restores it on hiding.
#pragma once

#include <string>

#include "platform/Ref.hpp"
#include "platform/Text.hpp"
#include "ui/MenuUserInterface.hpp"

namespace verdel {

class MenuAbout : public platform::ComponentOf<MenuAbout, MenuUserInterface> {
public:
    struct Settings {
        std::string title = "ABOUT";     // written into txtTitle at start
        std::string buttonText = "OK";   // written into txtButton at start
        std::string multilineContent{};  // the body, written into txtContent at start
        platform::Ref<platform::Text> txtTitle{};
        platform::Ref<platform::Text> txtContent{};
        platform::Ref<platform::Text> txtButton{};
    };
    MenuAbout() = default;
    explicit MenuAbout(Settings settings) : settings_(std::move(settings)) {}

    // Shows the panel and freezes game time, or hides it and gives back the time scale it saved. A request
    // for the state the panel is already in does nothing, so a second show keeps the first saved scale.
    void ShowMenu(bool shown) override;

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.txtTitle);
        visit(settings_.txtContent);
        visit(settings_.txtButton);
    }

protected:
    void OnStart() override;

private:
    Settings settings_;
    // The time scale saved when the panel was shown; below 0 while none was saved, so hiding a panel that
    // was never shown through ShowMenu leaves the time scale alone.
    float originalTimeScale_ = -1;
};

}  // namespace verdel
