// A panel of the game screen shown and hidden through its panel object (the score board, the QR-code panel;
// the failed panel and the pause menu build on it).
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"

namespace verdel {

class MenuBase : public platform::ComponentOf<MenuBase> {
public:
    struct Settings {
        platform::Ref<platform::SceneObject> panelMain;  // the panel's object, switched on and off
    };
    MenuBase() = default;
    explicit MenuBase(Settings settings) : settings_(std::move(settings)) {}

    // Activates the panel object (shown true) or deactivates it; nothing without a panel.
    virtual void Show(bool shown);
    // Whether the panel is linked and its own active flag is on (whatever its parents).
    virtual bool IsShown() const;

    void VisitLinks(platform::LinkVisitor& visit) override { visit(settings_.panelMain); }

protected:
    platform::SceneObject* PanelMain() const { return settings_.panelMain.get(); }

private:
    Settings settings_;
};

}  // namespace verdel
