#include "MenuAbout.hpp"

#include "platform/Engine.hpp"

namespace verdel {

void MenuAbout::OnStart() {
    if (platform::Text* label = settings_.txtTitle.get()) label->SetText(settings_.title);
    if (platform::Text* label = settings_.txtContent.get()) label->SetText(settings_.multilineContent);
    if (platform::Text* label = settings_.txtButton.get()) label->SetText(settings_.buttonText);
}

void MenuAbout::ShowMenu(bool shown) {
    if (IsShown() == shown) return;
    MenuUserInterface::ShowMenu(shown);
    platform::Time& time = GetEngine().GetTime();
    if (shown) {
        originalTimeScale_ = time.TimeScale();
        time.SetTimeScale(0);
    } else if (originalTimeScale_ >= 0) {
        // The saved scale is kept: a later hide without a show in between finds the panel already hidden.
        time.SetTimeScale(originalTimeScale_);
    }
}

}  // namespace verdel
