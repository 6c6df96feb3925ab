// The full-screen placement with a live ad hub and its view, run through frames of the headless backend:
// completion once the player closes the view, completion at once when nothing can be shown, and the
// placement's callback on the hub's hook.
#include "ads/ShowInterstitialAds.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdTestScene.hpp"

namespace verdel {
namespace {

// With the internet reachable, so that a hub in network mode stays in it.
struct InterstitialPlacementRun : testing::PlacementRun<ShowInterstitialAds> {
    explicit InterstitialPlacementRun(AdSystem::Settings hub = {}) : PlacementRun({}, std::move(hub), true) {
        placement->InterstitialAds_Completed.Add([this] { events.push_back("completed"); });
    }
    void Close() { Tap(*ads->interstitialWidgets.close); }
    std::vector<std::string> events;
};

TEST(ShowInterstitialAds, CompletesOnceThePlayerClosesTheViewAndTakesItsCallbackOffTheHub) {
    InterstitialPlacementRun run;
    run.placement->Show();
    EXPECT_TRUE(run.ads->interstitial.IsShowing());
    // A callback after the placement's on the hub's hook: the placement removes its own while the hook
    // runs, and the invocation under way still reaches this one.
    run.Hub().InterstitialAds_Closed.Add([&] { run.events.push_back("the scene's"); });
    run.Frames(4);
    EXPECT_TRUE(run.events.empty()) << "waits for the close";
    run.Close();
    EXPECT_EQ(run.events, (std::vector<std::string>{"completed", "the scene's"}));
    EXPECT_EQ(run.Hub().InterstitialAds_Closed.Count(), 1u);
    run.placement->Show();
    run.Close();
    EXPECT_EQ(run.events, (std::vector<std::string>{"completed", "the scene's", "the scene's", "completed"}))
        << "one completion per showing; registered anew, the placement's callback comes last";
}

TEST(ShowInterstitialAds, CompletesAtOnceWhenNothingCanBeShown) {
    struct Case {
        const char* what;
        AdSystem::Settings hub;
        std::function<void(InterstitialPlacementRun&)> setUp;
    };
    const Case cases[] = {
        {"the Windows desktop build",
         {},
         [](InterstitialPlacementRun& run) {
             run.engine.GetApplication().SetPlatform(platform::RuntimePlatform::WindowsDesktop);
         }},
        {"paused", {}, [](InterstitialPlacementRun& run) { run.placement->Pause(); }},
        {"no hub", {}, [](InterstitialPlacementRun& run) { run.engine.DestroyNow(run.ads->object); }},
        {"not ready: network mode reached the internet", {.selfAd = false}, [](InterstitialPlacementRun&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InterstitialPlacementRun run(c.hub);
        c.setUp(run);
        run.placement->Show();
        EXPECT_EQ(run.events, std::vector<std::string>{"completed"});
        EXPECT_FALSE(run.ads->interstitial.IsShowing());
    }
}

TEST(ShowInterstitialAds, APlacementGoneWhileItWaitsLeavesNothingOnTheHub) {
    InterstitialPlacementRun run;
    run.placement->Show();
    run.engine.Destroy(run.placement->Owner());
    run.Frames(1);
    EXPECT_EQ(run.Hub().InterstitialAds_Closed.Count(), 0u);
    run.Close();
    EXPECT_TRUE(run.events.empty());
    EXPECT_FALSE(run.ads->interstitial.IsShowing());
}

}  // namespace
}  // namespace verdel
