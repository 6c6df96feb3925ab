// Shows the help the first time the game screen opens, and remembers in the preferences store that it did,
// so a player sees it once. A store that cannot be written only means it shows again next time.
#pragma once

#include <string_view>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "ui/MenuUserInterface.hpp"

namespace verdel::scene {

class FirstStartHelp : public platform::ComponentOf<FirstStartHelp> {
public:
    static constexpr std::string_view KEY_HELPSHOWN = "GAMEHELP_SHOWN";

    struct Settings {
        platform::Ref<MenuUserInterface> help{};
    };
    FirstStartHelp() = default;
    explicit FirstStartHelp(Settings settings) : settings_(std::move(settings)) {}

    void VisitLinks(platform::LinkVisitor& visit) override { visit(settings_.help); }

protected:
    void OnStart() override;

private:
    Settings settings_;
};

}  // namespace verdel::scene
