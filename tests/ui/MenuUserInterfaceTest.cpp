// The self-panel base: the component's own object is the panel.
#include "ui/MenuUserInterface.hpp"

#include <gtest/gtest.h>

#include "platform/Engine.hpp"

namespace verdel {
namespace {

// The parent is switched off first, so the two queries must part: after ShowMenu(true) the panel
// reports itself shown from its own flag, while ActiveInHierarchy also counts the hidden parent
// and stays false.
TEST(MenuUserInterface, ShowsAndHidesItsOwnObjectByItsOwnFlagWhateverItsParents) {
    platform::Engine engine(1);
    platform::SceneObject& screen = engine.CreateObject("Screen");
    MenuUserInterface& panel = screen.CreateChild("Panel").Add<MenuUserInterface>();
    screen.SetActive(false);
    panel.ShowMenu(false);
    EXPECT_FALSE(panel.IsShown());
    panel.ShowMenu(true);
    EXPECT_TRUE(panel.IsShown()) << "shown even while a parent hides it";
    EXPECT_FALSE(panel.Owner().ActiveInHierarchy());
}

}  // namespace
}  // namespace verdel
