// The rewarded promotion in a small scene run through frames of the headless backend: the countdown, the
// display time on real time, skipping and closing by touch, and the reward table.
#include "ads/SelfAdRewardBasedVideo.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdTestScene.hpp"

namespace verdel {
namespace {

// The view with its widgets, started in a first frame; the time scale is 0, as the ad hub sets it for a
// showing. Links left unset in `settings` are filled in; each hook records when it fired.
struct RewardedScene : testing::AdEngine {
    explicit RewardedScene(SelfAdRewardBasedVideo::Settings settings)
        : widgets(engine),
          picture(widgets.picture),
          skip(widgets.skip),
          close(widgets.close),
          label(widgets.label),
          holder(widgets.holder),
          view(&engine.CreateObject("Ads").Add<SelfAdRewardBasedVideo>(widgets.Link(std::move(settings)))) {
        view->SelfRewardBasedVideo_Rewarded.Add([this] { rewarded.push_back(Now()); });
        view->SelfRewardBasedVideo_Closed.Add([this] { closed.push_back(Now()); });
        engine.GetTime().SetTimeScale(0);
        Frames(1);
    }
    bool Visible(const platform::Component& widget) const { return widget.Owner().ActiveInHierarchy(); }
    // Runs frames until the real clock reads `seconds` after `from`.
    void RunUntil(double from, double seconds) { RunFor(from + seconds - Now()); }
    // A tap on the button whose release, and so its click, falls `seconds` after `from`.
    void TapAt(const platform::Button& button, double from, double seconds) {
        RunUntil(from, seconds - 2 * testing::kAdFrame);
        Tap(button);
    }

    testing::RewardedWidgets widgets;
    platform::Button* picture;
    platform::Button* skip;
    platform::Button* close;
    platform::Text* label;
    platform::Image* holder;
    SelfAdRewardBasedVideo* view;
    std::vector<double> rewarded, closed;  // real time of each invocation
};

SelfAdRewardBasedVideo::Settings OnePicture() {
    return {.rbvImageList = {{testing::Picture("portrait"), testing::Picture("landscape"), ""}}};
}

TEST(SelfAdRewardBasedVideo, CountsDownFiveSecondsOfRealTimeThenGrantsTheRewardWhileTheGameIsFrozen) {
    RewardedScene scene(OnePicture());
    const double shownAt = scene.Now();
    scene.view->Show();
    EXPECT_TRUE(scene.view->IsShowing());
    EXPECT_TRUE(scene.Visible(*scene.skip));
    EXPECT_FALSE(scene.Visible(*scene.close));
    std::vector<std::string> countdown{scene.label->GetText()};
    while (scene.rewarded.empty() && scene.Now() < shownAt + 10) {
        scene.Frames(1);
        if (scene.label->GetText() != countdown.back()) countdown.push_back(scene.label->GetText());
    }
    EXPECT_EQ(countdown, (std::vector<std::string>{"5", "4", "3", "2", "1"}))
        << "the reward comes first and stops the last step on the hidden label";
    EXPECT_EQ(scene.rewarded, std::vector<double>{shownAt + 5});
    EXPECT_TRUE(scene.closed.empty());
    EXPECT_TRUE(scene.view->IsRewarded());
    EXPECT_FALSE(scene.view->IsShowing());
    EXPECT_FALSE(scene.Visible(*scene.holder));
    EXPECT_EQ(scene.engine.GetTime().GameTime(), 0) << "the whole showing ran on real time";
}

TEST(SelfAdRewardBasedVideo, SkippingAfterTwoAndAHalfSecondsEndsItWithoutTheRewardAndLeavesThree) {
    RewardedScene scene(OnePicture());
    const double shownAt = scene.Now();
    scene.view->Show();
    scene.TapAt(*scene.skip, shownAt, 2.5);
    EXPECT_EQ(scene.closed, std::vector<double>{shownAt + 2.5});
    EXPECT_FALSE(scene.view->IsRewarded());
    EXPECT_FALSE(scene.view->IsShowing());
    scene.RunFor(5);
    EXPECT_TRUE(scene.rewarded.empty()) << "the display time stopped with the showing";
    EXPECT_EQ(scene.label->GetText(), "3") << "the countdown stopped too";
    // The next showing sets the label again, and a skipped showing does not stand in its way.
    scene.view->Show();
    EXPECT_EQ(scene.label->GetText(), "5");
}

TEST(SelfAdRewardBasedVideo, WithoutTheAutomaticRewardTheCloseButtonGrantsIt) {
    SelfAdRewardBasedVideo::Settings settings = OnePicture();
    settings.autoRewardAfterDisplay = false;
    RewardedScene scene(settings);
    const double shownAt = scene.Now();
    scene.view->Show();
    scene.RunUntil(shownAt, 5);
    EXPECT_FALSE(scene.Visible(*scene.skip));
    EXPECT_TRUE(scene.Visible(*scene.close));
    EXPECT_EQ(scene.label->GetText(), "") << "the last step empties the label";
    scene.RunFor(10);
    EXPECT_TRUE(scene.view->IsShowing()) << "it waits for the player";
    EXPECT_TRUE(scene.rewarded.empty());
    scene.Tap(*scene.close);
    EXPECT_EQ(scene.rewarded.size(), 1u);
    EXPECT_TRUE(scene.closed.empty());
    EXPECT_TRUE(scene.view->IsRewarded());
    EXPECT_FALSE(scene.view->IsShowing());
}

TEST(SelfAdRewardBasedVideo, ShowWhileShownRestartsNothingAndARotationKeepsThePicture) {
    SelfAdRewardBasedVideo::Settings settings = OnePicture();
    settings.rbvImageList.push_back({testing::Picture("second"), nullptr, ""});
    settings.randomized = false;
    RewardedScene scene(settings);
    const double shownAt = scene.Now();
    scene.view->Show();
    EXPECT_EQ(testing::Shown(*scene.holder), "portrait");
    scene.RunUntil(shownAt, 2);
    scene.engine.GetScreen().SetSize(960, 600);
    scene.view->Show();
    scene.Frames(1);
    EXPECT_EQ(testing::Shown(*scene.holder), "portrait");
    EXPECT_EQ(scene.label->GetText(), "3");
    scene.RunUntil(shownAt, 5);
    EXPECT_EQ(scene.rewarded, std::vector<double>{shownAt + 5});
    // A new showing in landscape takes the next entry's landscape version, or its portrait one.
    scene.view->Show();
    EXPECT_EQ(testing::Shown(*scene.holder), "second");
    scene.view->Destroy();
    scene.view->Show();
    EXPECT_EQ(testing::Shown(*scene.holder), "landscape");
}

TEST(SelfAdRewardBasedVideo, WithoutAHolderTheDisplayTimeStillEndsWithTheReward) {
    testing::AdEngine run;
    SelfAdRewardBasedVideo& view =
        run.engine.CreateObject("Ads").Add<SelfAdRewardBasedVideo>(SelfAdRewardBasedVideo::Settings{});
    int rewards = 0;
    view.SelfRewardBasedVideo_Rewarded.Add([&] { ++rewards; });
    run.Frames(1);
    view.Show();
    EXPECT_FALSE(view.IsShowing());
    run.RunFor(5);
    EXPECT_EQ(rewards, 1);
}

TEST(SelfAdRewardBasedVideo, RewardAmountTakesTheLastEntryOfAKindAndMinusOneForNone) {
    SelfAdRewardBasedVideo view({.rewardTypeAmountList = {{"hint", 1}, {"shuffle", 2}, {"hint", 3}}});
    EXPECT_EQ(view.RewardAmount("hint"), 3);
    EXPECT_EQ(view.RewardAmount("shuffle"), 2);
    EXPECT_EQ(view.RewardAmount("Hint"), -1) << "names compare exactly";
    EXPECT_EQ(view.RewardAmount("coins"), -1);
}

}  // namespace
}  // namespace verdel
