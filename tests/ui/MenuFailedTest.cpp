// The failed panel: its panel and its picture are shown and hidden together, also in copies.
#include "ui/MenuFailed.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/LazyTexture.hpp"

namespace verdel {
namespace {

// The picture has an object of its own outside the panel, so its flag changes only if the menu
// switches it. Without the link it must stay active through every step.
TEST(MenuFailed, ShowsAndHidesThePictureWithThePanel) {
    for (const bool withPicture : {true, false}) {
        SCOPED_TRACE(withPicture ? "with a picture" : "without one");
        platform::Engine engine(1);
        platform::SceneObject& panel = engine.CreateObject("Panel");
        platform::Image& picture = engine.CreateObject("Picture").Add<platform::Image>();
        MenuFailed& menu = engine.CreateObject("Failed").Add<MenuFailed>(MenuFailed::Settings{
            .base = {.panelMain = panel}, .imgFailed = withPicture ? &picture : nullptr});
        // Both objects start active, so the first hide is already a real change. The sequence then
        // covers one change in each direction.
        for (const bool shown : {false, true, false}) {
            menu.Show(shown);
            EXPECT_EQ(menu.IsShown(), shown);
            EXPECT_EQ(panel.ActiveSelf(), shown);
            EXPECT_EQ(picture.Owner().ActiveSelf(), withPicture ? shown : true);
        }
    }
}

TEST(MenuFailed, ThePictureIsMadeWhenThePanelShowsAndLetGoWhenItHides) {
    platform::Engine engine(1);
    platform::SceneObject& panel = engine.CreateObject("Panel");
    platform::Image& image = engine.CreateObject("Picture").Add<platform::Image>();
    int made = 0;
    std::weak_ptr<const platform::Texture> last;
    MenuFailed& menu = engine.CreateObject("Failed").Add<MenuFailed>(MenuFailed::Settings{
        .base = {.panelMain = panel}, .imgFailed = image, .picture = platform::LazyTexture::MadeBy([&made] {
                                                              ++made;
                                                              return std::make_shared<platform::Texture>(
                                                                  "failed", 4, 4);
                                                          })});
    menu.Show(false);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(image.GetSprite());
    menu.Show(true);
    ASSERT_TRUE(image.GetSprite());
    EXPECT_EQ(image.GetSprite()->name, "failed");
    last = image.GetSprite();
    menu.Show(false);
    EXPECT_FALSE(image.GetSprite());
    EXPECT_TRUE(last.expired()) << "nothing holds the picture while the panel is hidden";
    menu.Show(true);
    EXPECT_EQ(made, 2);
}

// The template's links point at its own children. Copying must redirect them to the copy's
// children, or hiding the copy would hide the template's panel and spoil later copies.
TEST(MenuFailed, ACopyOfATemplateSwitchesItsOwnPanelAndPicture) {
    platform::Engine engine(1);
    platform::SceneObject& tmpl = engine.CreateTemplate("Failed");
    platform::SceneObject& panel = tmpl.CreateChild("Panel");
    platform::Image& picture = panel.CreateChild("Picture").Add<platform::Image>();
    MenuFailed& original =
        tmpl.Add<MenuFailed>(MenuFailed::Settings{.base = {.panelMain = panel}, .imgFailed = picture});
    MenuFailed& copy = engine.Instantiate(original);
    copy.Show(false);
    EXPECT_TRUE(panel.ActiveSelf()) << "the template's panel stays as it was";
    EXPECT_TRUE(picture.Owner().ActiveSelf());
    EXPECT_FALSE(copy.Owner().Find("Panel")->ActiveSelf());
    // The picture lies under the panel, so its own flag is checked: being hidden through the
    // parent would not prove that the menu switched it.
    EXPECT_FALSE(copy.Owner().Find("Panel/Picture")->ActiveSelf());
}

}  // namespace
}  // namespace verdel
