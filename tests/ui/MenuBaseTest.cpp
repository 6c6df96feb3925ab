// The panel base: its panel object's own active flag is the panel's shown state.
#include "ui/MenuBase.hpp"

#include <gtest/gtest.h>

#include "platform/Engine.hpp"

namespace verdel {
namespace {

// The menu sits on an object outside the screen's tree, so hiding the screen cannot switch off the
// menu itself. The last two checks differ on purpose: the panel's own flag is on, while the hidden
// parent keeps it from being active in the hierarchy.
TEST(MenuBase, ShowsAndHidesItsPanelByItsOwnFlagWhateverItsParents) {
    platform::Engine engine(1);
    platform::SceneObject& screen = engine.CreateObject("Screen");
    platform::SceneObject& panel = screen.CreateChild("Panel");
    MenuBase& menu = engine.CreateObject("Menu").Add<MenuBase>(MenuBase::Settings{.panelMain = panel});
    menu.Show(false);
    EXPECT_FALSE(menu.IsShown());
    EXPECT_FALSE(panel.ActiveSelf());
    screen.SetActive(false);
    menu.Show(true);
    EXPECT_TRUE(menu.IsShown()) << "shown even while a parent hides it";
    EXPECT_FALSE(panel.ActiveInHierarchy());
}

TEST(MenuBase, WithoutAPanelOrWithItDestroyedNothingIsShown) {
    platform::Engine engine(1);
    MenuBase& unlinked = engine.CreateObject("Menu").Add<MenuBase>();
    unlinked.Show(true);
    EXPECT_FALSE(unlinked.IsShown());
    platform::SceneObject& panel = engine.CreateObject("Panel");
    MenuBase& linked = engine.CreateObject("Other").Add<MenuBase>(MenuBase::Settings{.panelMain = panel});
    // The menu was given its link before this, so Show must notice that the panel is gone and not
    // touch it.
    engine.DestroyNow(panel);
    linked.Show(true);
    EXPECT_FALSE(linked.IsShown());
}

}  // namespace
}  // namespace verdel
