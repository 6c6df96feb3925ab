// The rewarded placement with a live ad hub and its view, run through frames of the headless backend: the
// first of the hub's two outcomes passed on, the reward at once when nothing can be shown, the placement's
// callbacks on the hub's hooks, and the load requests.
#include "ads/ShowRewardBasedVideoAds.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdTestScene.hpp"

namespace verdel {
namespace {

// With the internet reachable, so that a hub in network mode stays in it.
struct RewardedPlacementRun : testing::PlacementRun<ShowRewardBasedVideoAds> {
    explicit RewardedPlacementRun(ShowRewardBasedVideoAds::Settings settings = {},
                                  AdSystem::Settings hub = {})
        : PlacementRun(settings, std::move(hub), true) {
        placement->RewardBasedVideo_Rewarded.Add([this] { events.push_back("rewarded"); });
        placement->RewardBasedVideo_Closed.Add([this] { events.push_back("closed"); });
    }
    // The callbacks the placement has on the hub's two hooks.
    std::size_t Registrations() {
        return Hub().RewardBasedVideoAds_Rewarded.Count() + Hub().RewardBasedVideoAds_Closed.Count();
    }
    std::vector<std::string> events;
};

TEST(ShowRewardBasedVideoAds, ARewardEarnedIsPassedOnAloneEvenIfTheHubClosesAfterwards) {
    RewardedPlacementRun run;
    run.placement->Show();
    EXPECT_TRUE(run.ads->rewarded.IsShowing());
    EXPECT_EQ(run.engine.GetTime().TimeScale(), 0);
    // A callback after the placement's on the hub's hook: the placement takes its own off while the hook
    // runs, and the invocation under way still reaches this one.
    run.Hub().RewardBasedVideoAds_Rewarded.Add([&] { run.events.push_back("the scene's"); });
    run.RunFor(5);
    EXPECT_EQ(run.events, (std::vector<std::string>{"rewarded", "the scene's"}));
    EXPECT_EQ(run.engine.GetTime().TimeScale(), 1);
    EXPECT_EQ(run.Registrations(), 1u) << "only the scene's callback is left";
    run.Hub().Handler_RBV_OnClosed();
    EXPECT_EQ(run.events, (std::vector<std::string>{"rewarded", "the scene's"}));
}

TEST(ShowRewardBasedVideoAds, ASkipIsPassedOnAsAClose) {
    RewardedPlacementRun run;
    run.placement->Show();
    run.RunFor(1);
    run.Tap(*run.ads->rewardedWidgets.skip);
    EXPECT_EQ(run.events, std::vector<std::string>{"closed"});
    EXPECT_EQ(run.Registrations(), 0u);
    run.Hub().Handler_RBV_OnRewarded();
    run.RunFor(6);
    EXPECT_EQ(run.events, std::vector<std::string>{"closed"});
    EXPECT_EQ(run.engine.GetTime().TimeScale(), 1);
}

TEST(ShowRewardBasedVideoAds, RewardsAtOnceWhenNothingCanBeShown) {
    struct Case {
        const char* what;
        AdSystem::Settings hub;
        std::function<void(RewardedPlacementRun&)> setUp;
    };
    const Case cases[] = {
        {"the Windows desktop build",
         {},
         [](RewardedPlacementRun& run) {
             run.engine.GetApplication().SetPlatform(platform::RuntimePlatform::WindowsDesktop);
         }},
        {"no hub", {}, [](RewardedPlacementRun& run) { run.engine.DestroyNow(run.ads->object); }},
        {"none loaded: network mode reached the internet", {.selfAd = false}, [](RewardedPlacementRun&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RewardedPlacementRun run({}, c.hub);
        c.setUp(run);
        run.placement->Show();
        EXPECT_EQ(run.events, std::vector<std::string>{"rewarded"});
        EXPECT_EQ(run.engine.GetTime().TimeScale(), 1) << "nothing froze the game";
        EXPECT_FALSE(run.ads->rewarded.IsShowing());
    }
}

TEST(ShowRewardBasedVideoAds, APlacementGoneWhileItWaitsLeavesNothingOnTheHub) {
    RewardedPlacementRun run;
    run.placement->Show();
    run.engine.Destroy(run.placement->Owner());
    run.Frames(1);
    EXPECT_EQ(run.Registrations(), 0u);
    run.RunFor(5);
    EXPECT_TRUE(run.events.empty());
    EXPECT_EQ(run.engine.GetTime().TimeScale(), 1) << "the hub still lets the game go on";
}

TEST(ShowRewardBasedVideoAds, AsksTheHubToLoadWhenItsObjectBecomesVisibleOrWhenAsked) {
    for (const bool onVisible : {true, false}) {
        SCOPED_TRACE(onVisible);
        RewardedPlacementRun run({.forcedLoadOnBecameVisible = onVisible});
        int loads = 0;
        run.Hub().RewardBasedVideoAds_Loaded.Add([&] { ++loads; });
        run.engine.NotifyBecameVisible(run.placement->Owner());
        EXPECT_EQ(loads, onVisible ? 1 : 0);
        run.placement->ReloadRBV();
        EXPECT_EQ(loads, onVisible ? 2 : 1);
        EXPECT_TRUE(run.placement->IsLoaded());
    }
    testing::AdEngine alone;
    ShowRewardBasedVideoAds& placement =
        alone.engine.CreateObject("Placement").Add<ShowRewardBasedVideoAds>();
    EXPECT_FALSE(placement.IsLoaded()) << "no hub";
}

}  // namespace
}  // namespace verdel
