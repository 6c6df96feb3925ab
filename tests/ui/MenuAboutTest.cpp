// The about/privacy panel: its texts, and game time frozen while it is shown, on copies of templates run
// through frames of the headless backend.
#include "ui/MenuAbout.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.hpp"
#include "platform/Text.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace verdel {
namespace {

constexpr double kDt = 0.25;  // adds up exactly, so the clocks can be compared to the bit

// A panel template laid out as the scene does: a root with the component and three labels under it.
MenuAbout& MakeTemplate(platform::Engine& engine, bool active, MenuAbout::Settings settings = {}) {
    platform::SceneObject& root = engine.CreateTemplate("About");
    root.SetActive(active);
    auto label = [&root](const char* name) -> platform::Text& {
        platform::Text& text = root.CreateChild(name).Add<platform::Text>();
        text.SetText("scene text");
        return text;
    };
    platform::Text& title = label("Title");
    platform::Text& content = label("Content");
    platform::Text& button = label("Button");
    if (!settings.txtTitle) settings.txtTitle = title;
    if (!settings.txtContent) settings.txtContent = content;
    if (!settings.txtButton) settings.txtButton = button;
    return root.Add<MenuAbout>(std::move(settings));
}

std::string LabelText(const MenuAbout& panel, const char* name) {
    return panel.Owner().Find(name)->Get<platform::Text>()->GetText();
}

TEST(MenuAbout, WritesItsTextsIntoTheLabelsOfItsCopyWhenTheCopyStarts) {
    platform::Engine engine(1);
    platform::HeadlessBackend backend;
    platform::Text& elsewhere = engine.CreateObject("Elsewhere").Add<platform::Text>();
    const MenuAbout& about = engine.Instantiate(MakeTemplate(engine, true, {.multilineContent = "One\nTwo"}));
    // The privacy template leaves its button label to a label outside the panel; that link is kept.
    const MenuAbout& privacy = engine.Instantiate(MakeTemplate(
        engine, true, {.title = "PRIVACY", .multilineContent = "Three", .txtButton = elsewhere}));
    backend.RunFrames(engine, 1, kDt);
    EXPECT_EQ(LabelText(about, "Title"), "ABOUT");
    EXPECT_EQ(LabelText(about, "Content"), "One\nTwo");
    EXPECT_EQ(LabelText(about, "Button"), "OK");
    EXPECT_EQ(LabelText(privacy, "Title"), "PRIVACY");
    EXPECT_EQ(LabelText(privacy, "Content"), "Three");
    EXPECT_EQ(LabelText(privacy, "Button"), "scene text");
    EXPECT_EQ(elsewhere.GetText(), "OK");
}

TEST(MenuAbout, GameTimeStandsStillWhileShownAndGoesOnAtTheSavedScaleAfterwards) {
    platform::Engine engine(1);
    platform::HeadlessBackend backend;
    platform::Time& time = engine.GetTime();
    time.SetTimeScale(0.5f);
    MenuAbout& panel = engine.Instantiate(MakeTemplate(engine, false));
    backend.RunFrames(engine, 4, kDt);
    EXPECT_EQ(time.GameTime(), 0.5);
    panel.ShowMenu(true);
    EXPECT_TRUE(panel.IsShown());
    EXPECT_EQ(time.TimeScale(), 0);
    backend.RunFrames(engine, 4, kDt);
    EXPECT_EQ(time.GameTime(), 0.5);
    EXPECT_EQ(time.RealTimeSinceStartup(), 2.0);
    EXPECT_EQ(LabelText(panel, "Title"), "ABOUT") << "a copy of a hidden template starts once shown";
    panel.ShowMenu(true);  // already shown: the saved 0.5 is not replaced by the 0 in force now
    panel.ShowMenu(false);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_EQ(time.TimeScale(), 0.5f);
    backend.RunFrames(engine, 4, kDt);
    EXPECT_EQ(time.GameTime(), 1.0);
}

TEST(MenuAbout, OnlyAShowThroughShowMenuFreezesAndOnlyItsHideRestores) {
    struct Case {
        const char* what;
        bool templateActive;
        float scaleAfterShow;
        float scaleAfterHide;
    };
    // The scene (or the ad hub) sets the scale to 0.25 while the panel is up; only a hide that follows a
    // show through ShowMenu gives back the scale saved then.
    const Case cases[] = {{"a copy of an active template starts visible", true, 1.0f, 0.25f},
                          {"a copy of a hidden template", false, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Engine engine(1);
        platform::HeadlessBackend backend;
        MenuAbout& panel = engine.Instantiate(MakeTemplate(engine, c.templateActive));
        EXPECT_EQ(panel.IsShown(), c.templateActive);
        panel.ShowMenu(true);
        EXPECT_TRUE(panel.IsShown());
        EXPECT_EQ(engine.GetTime().TimeScale(), c.scaleAfterShow);
        backend.RunFrames(engine, 1, kDt);
        engine.GetTime().SetTimeScale(0.25f);
        panel.ShowMenu(false);
        EXPECT_FALSE(panel.IsShown());
        EXPECT_EQ(engine.GetTime().TimeScale(), c.scaleAfterHide);
    }
}

}  // namespace
}  // namespace verdel
