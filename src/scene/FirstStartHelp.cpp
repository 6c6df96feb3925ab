#include "FirstStartHelp.hpp"

#include "platform/Engine.hpp"
#include "platform/PreferencesStore.hpp"

namespace verdel::scene {

void FirstStartHelp::OnStart() {
    MenuUserInterface* help = settings_.help.get();
    platform::PreferencesStore& preferences = GetEngine().Preferences();
    if (!help || preferences.GetInt(KEY_HELPSHOWN, 0) == 1) return;
    help->ShowMenu(true);
    preferences.SetInt(KEY_HELPSHOWN, 1);
}

}  // namespace verdel::scene
