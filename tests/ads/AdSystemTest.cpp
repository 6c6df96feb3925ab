// The ad hub on its object with the three views, run through frames of the headless backend: one live hub
// across scene loads, routing and relaying in self-ad mode, game time frozen by a rewarded promotion,
// network mode with and without internet, and the rewarded reload on game time.
#include "ads/AdSystem.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ads/AdTestScene.hpp"

namespace verdel {
namespace {

// A run with a hub that records its events.
struct HubScene : testing::AdHubRun {
    using AdHubRun::AdHubRun;
    // Records when each of the hub's events fires, by name.
    void RecordEvents() {
        // Pointers, because the callbacks must be added to the live hub's own hooks, not to
        // copies. Events fired before this call are not recorded.
        const std::pair<const char*, platform::EventHook*> hooks[] = {
            {"interstitial closed", &Hub().InterstitialAds_Closed},
            {"rewarded loaded", &Hub().RewardBasedVideoAds_Loaded},
            {"rewarded started", &Hub().RewardBasedVideoAds_Started},
            {"rewarded", &Hub().RewardBasedVideoAds_Rewarded},
            {"rewarded closed", &Hub().RewardBasedVideoAds_Closed}};
        for (const auto& [name, hook] : hooks)
            hook->Add([this, name = std::string(name)] {
                // Both lists grow by one entry per event, so the same index in each belongs to the
                // same event. Reading the scale here, inside the callback, shows whether the hub
                // changed it before or after telling its listeners.
                events.push_back(name);
                scaleInEvent.push_back(engine.GetTime().TimeScale());
            });
    }

    std::vector<std::string> events;
    std::vector<float> scaleInEvent;  // the time scale as each event fired
};

// Two hubs meet during a scene load: the one already registered must survive with its object,
// views and banner state, while the newcomer must take its whole object with it, not just its own
// component.
TEST(AdSystem, TheFirstHubStaysAcrossSceneLoadsAndALaterHubDestroysItsOwnObject) {
    HubScene scene;
    AdSystem* first = &scene.Hub();
    ASSERT_EQ(AdSystem::Instance(), first);
    first->ShowBannerAd("Level Transit");
    scene.Frames(1);
    // `next` lives only inside the load callback, so what outlasts it is watched through these
    // Refs, which turn false once their target is destroyed.
    platform::Ref<platform::SceneObject> second;
    platform::Ref<SelfAdBanner> secondBanner;
    scene.engine.LoadScene([&](platform::Engine& e) {
        e.CreateObject("Board");
        testing::AdHubObject next(e, AdSystem::Settings{}, "AdHub of the next scene");
        second = next.object;
        secondBanner = next.banner;
    });
    scene.Frames(2);
    EXPECT_EQ(AdSystem::Instance(), first);
    EXPECT_TRUE(scene.ads->object.IsAlive()) << "kept across the load";
    EXPECT_FALSE(second) << "the later hub went with its object";
    EXPECT_FALSE(secondBanner) << "and its views";
    EXPECT_EQ(scene.engine.FindRoot("AdHub of the next scene"), nullptr);
    EXPECT_NE(scene.engine.FindRoot("Board"), nullptr);
    EXPECT_TRUE(first->BannerShowing("Level Transit")) << "the first hub keeps its state";
    EXPECT_TRUE(scene.ads->bannerWidgets.holder->Owner().ActiveInHierarchy());
}

TEST(AdSystem, AHubDestroyedLeavesNoHubBehindAndTheNextOneTakesItsPlace) {
    {
        // The inner block ends the first run's engine, which must clear the class-level Instance;
        // a pointer left there would reach into the next run and could make its hub a latecomer.
        HubScene scene;
        ASSERT_EQ(AdSystem::Instance(), &scene.Hub());
    }
    EXPECT_EQ(AdSystem::Instance(), nullptr) << "the engine that held it is gone";
    HubScene scene;
    // From here on `scene.ads` refers to a destroyed object, so the test goes on with `next`
    // alone. No frame runs in between: the clearing and the new registration both take effect at
    // once.
    scene.engine.DestroyNow(scene.ads->object);
    EXPECT_EQ(AdSystem::Instance(), nullptr);
    testing::AdHubObject next(scene.engine, {});
    EXPECT_EQ(AdSystem::Instance(), &next.hub);
    EXPECT_TRUE(next.object.IsAlive());
}

TEST(AdSystem, SelfAdModeRoutesBannerAndFullScreenRequestsToTheViewsAndRelaysTheClose) {
    HubScene scene;
    scene.RecordEvents();
    AdSystem& hub = scene.Hub();
    EXPECT_TRUE(hub.IsPreInitialized());
    EXPECT_EQ(hub.GetFailureMessage(), "");
    EXPECT_FALSE(hub.BannerShowing("any name"));
    hub.ShowBannerAd("any name");
    EXPECT_TRUE(hub.BannerShowing("another name")) << "one banner, whatever the name";
    scene.Frames(1);
    EXPECT_EQ(testing::Shown(*scene.ads->bannerWidgets.holder), "banner 0");
    hub.DestroyBannerAd("");
    EXPECT_FALSE(hub.BannerShowing(""));
    EXPECT_FALSE(scene.ads->bannerWidgets.holder->Owner().ActiveInHierarchy());

    EXPECT_TRUE(hub.InterstitialReady("Game Ended"));
    hub.ForcedLoadInterstitialAd("Game Ended");
    hub.ShowInterstitialAd("Game Ended");
    EXPECT_TRUE(scene.ads->interstitial.IsShowing());
    scene.Tap(*scene.ads->interstitialWidgets.close);
    EXPECT_EQ(scene.events, std::vector<std::string>{"interstitial closed"});
    EXPECT_FALSE(scene.ads->interstitial.IsShowing());
    hub.ShowInterstitialAd("Game Ended");
    hub.DestroyInterstitialAd("Game Ended");
    EXPECT_FALSE(scene.ads->interstitial.IsShowing());
    EXPECT_EQ(scene.events.size(), 1u) << "taken down by the hub, the view is not closed by the player";
}

TEST(AdSystem, ARewardedPromotionFreezesGameTimeAndItsRewardSetsTheScaleToExactlyOne) {
    // Starting at 0.5 and 0 tells "set to 1" apart from "put back what it was": a hub that
    // restored the earlier scale would end at 0.5 or 0 and fail.
    for (const float before : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(::testing::Message() << "time scale before " << before);
        HubScene scene;
        scene.RecordEvents();
        scene.engine.GetTime().SetTimeScale(before);
        const double shownAt = scene.Now();
        EXPECT_TRUE(scene.Hub().IsRewardBasedVideoAdLoaded());
        scene.Hub().ShowRewardBasedVideoAd();
        EXPECT_EQ(scene.events, std::vector<std::string>{"rewarded started"});
        EXPECT_EQ(scene.engine.GetTime().TimeScale(), 0);
        const double gameTime = scene.engine.GetTime().GameTime();
        // 4.75 s is 19 frames of 0.25 s, one short of the reward; the twentieth completes the 5 s.
        // The countdown therefore runs on real time, as game time stands still.
        scene.RunFor(5 - testing::kAdFrame);
        EXPECT_EQ(scene.events.size(), 1u);
        EXPECT_EQ(scene.engine.GetTime().GameTime(), gameTime) << "frozen while shown";
        scene.Frames(1);
        EXPECT_EQ(scene.Now(), shownAt + 5);
        // No "rewarded closed" follows: when the promotion runs to its end, the reward itself ends
        // the freeze and the view hides.
        EXPECT_EQ(scene.events, (std::vector<std::string>{"rewarded started", "rewarded"}));
        EXPECT_EQ(scene.scaleInEvent.back(), 0) << "the hook runs before the game goes on";
        EXPECT_EQ(scene.engine.GetTime().TimeScale(), 1);
        EXPECT_FALSE(scene.ads->rewarded.IsShowing());
    }
}

TEST(AdSystem, SkippingTheRewardedPromotionRelaysTheCloseAndLetsTimeRun) {
    HubScene scene;
    scene.RecordEvents();
    scene.Hub().ShowRewardBasedVideoAd();
    scene.RunFor(1);
    scene.Hub().ShowRewardBasedVideoAd();
    EXPECT_EQ(scene.events, (std::vector<std::string>{"rewarded started", "rewarded started"}))
        << "the view ignores the second request; the hub freezes and tells again";
    scene.Tap(*scene.ads->rewardedWidgets.skip);
    EXPECT_EQ(scene.events.back(), "rewarded closed");
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 1);
    // 24 frames, longer than the whole 5 s countdown, so a countdown still running after the skip
    // would show up as a fourth event.
    scene.RunFor(6);
    EXPECT_EQ(scene.events.size(), 3u) << "no reward after a skip";
}

TEST(AdSystem, TheRewardedEventEntryPointsRelayAndFreezeOrUnfreezeGameTime) {
    HubScene scene;
    scene.RecordEvents();
    AdSystem& hub = scene.Hub();
    hub.Handler_RBV_OnLoaded();
    hub.Handler_RBV_OnStarted();
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 0);
    hub.Handler_RBV_OnRewarded();
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 0) << "the reward alone does not unfreeze";
    // Through these entry points time resumes on the close, not on the reward as with the self-ad
    // view.
    hub.Handler_RBV_OnClosed();
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 1);
    EXPECT_EQ(scene.events, (std::vector<std::string>{"rewarded loaded", "rewarded started", "rewarded",
                                                      "rewarded closed", "rewarded loaded"}));
    // Loaded fires at 1 and started at 0, so the freeze comes before that event. Closed still sees
    // 0, and so does the reload it sets off, so the scale returns to 1 only after both.
    EXPECT_EQ(scene.scaleInEvent, (std::vector<float>{1, 0, 0, 0, 0}));
}

TEST(AdSystem, NetworkModeWithoutInternetFallsBackToSelfAdsWithNoViews) {
    // The run reports no internet unless told otherwise, so asking for network mode lands in
    // self-ad mode, but with the views on the object left unused.
    HubScene scene({.selfAd = false});
    scene.RecordEvents();
    AdSystem& hub = scene.Hub();
    EXPECT_TRUE(hub.IsSelfAd());
    EXPECT_TRUE(hub.IsPreInitialized());
    hub.ShowBannerAd("Level Transit");
    EXPECT_FALSE(hub.BannerShowing("Level Transit"));
    EXPECT_TRUE(hub.InterstitialReady("Game Ended"));
    EXPECT_TRUE(hub.IsRewardBasedVideoAdLoaded());
    hub.ShowInterstitialAd("Game Ended");
    // 0.5 differs from both the frozen 0 and the 1 set on reward or close, so either change would
    // be noticed.
    scene.engine.GetTime().SetTimeScale(0.5f);
    hub.ShowRewardBasedVideoAd();
    scene.RunFor(6);
    EXPECT_EQ(scene.engine.GetTime().TimeScale(), 0.5f) << "nothing was shown, nothing froze";
    EXPECT_TRUE(scene.events.empty()) << "no close follows the full-screen request";
    EXPECT_FALSE(scene.ads->banner.IsShowing());
    EXPECT_FALSE(scene.ads->interstitial.IsShowing());
    EXPECT_FALSE(scene.ads->rewarded.IsShowing());
    hub.LoadRewardBasedVideoAd();
    EXPECT_EQ(scene.events, std::vector<std::string>{"rewarded loaded"}) << "self-ad mode from now on";
}

TEST(AdSystem, NetworkModeWithTheInternetReachableShowsNothingAndIsNotReady) {
    AdSystem::Settings settings{.selfAd = false};
    // These pairs come after the default ones: an empty name, an empty unit and a name that is
    // already in the defaults. The first two must be passed over, the third must lose to the
    // earlier pair.
    settings.bannerList.push_back({"", "ca-app-pub-0000000000000000/0000000005"});
    settings.bannerList.push_back({"No Unit", ""});
    settings.bannerList.push_back({"Level Transit", "ca-app-pub-0000000000000000/0000000006"});
    testing::AdHubRun run(settings, {}, true);
    AdSystem& hub = run.Hub();
    const testing::AdHubObject* ads = run.ads.get();
    EXPECT_FALSE(hub.IsSelfAd());
    EXPECT_FALSE(hub.IsPreInitialized());
    EXPECT_EQ(hub.BannerAdUnitID("Level Transit"), "ca-app-pub-0000000000000000/0000000001")
        << "the first pair of a name counts";
    EXPECT_EQ(hub.BannerAdUnitID("Game Playing"), "ca-app-pub-0000000000000000/0000000002");
    EXPECT_EQ(hub.BannerAdUnitID("No Unit"), std::nullopt);
    EXPECT_EQ(hub.BannerAdUnitID(""), std::nullopt);
    EXPECT_EQ(hub.InterstitialAdUnitID("Game Ended"), "ca-app-pub-0000000000000000/0000000004");
    EXPECT_EQ(hub.InterstitialAdUnitID("Level Transit"), std::nullopt);
    hub.ShowBannerAd("Level Transit");
    hub.ShowInterstitialAd("Game Ended");
    hub.ShowRewardBasedVideoAd();
    EXPECT_FALSE(hub.BannerShowing("Level Transit"));
    EXPECT_FALSE(hub.InterstitialReady("Game Ended"));
    EXPECT_FALSE(hub.IsRewardBasedVideoAdLoaded());
    EXPECT_FALSE(ads->banner.IsShowing());
    EXPECT_FALSE(ads->interstitial.IsShowing());
    EXPECT_FALSE(ads->rewarded.IsShowing());
    EXPECT_EQ(run.engine.GetTime().TimeScale(), 1);
}

TEST(AdSystem, TheRewardedReloadComesOnTheNextFrameThenEveryThirtySecondsOfGameTime) {
    HubScene scene;
    int loads = 0;
    scene.Hub().RewardBasedVideoAds_Loaded.Add([&] { ++loads; });
    scene.Frames(4);
    EXPECT_EQ(loads, 0) << "not armed until asked";
    // The call loads once by itself and arms the timer, whose first run falls on the very next
    // frame: counts 1, then 2.
    scene.Hub().InitializeRewardBasedVideoAds();
    EXPECT_EQ(loads, 1);
    scene.Frames(1);
    EXPECT_EQ(loads, 2);
    // 119 frames make 29.75 s, a frame short of the period; the next one makes 30 s and brings the
    // third load.
    scene.RunFor(30 - testing::kAdFrame);
    EXPECT_EQ(loads, 2);
    scene.Frames(1);
    EXPECT_EQ(loads, 3);
    scene.engine.GetTime().SetTimeScale(0);
    scene.RunFor(60);
    EXPECT_EQ(loads, 3) << "stands still while the game is frozen";
    scene.engine.GetTime().SetTimeScale(1);
    // The freeze began right after the third load, so the full 30 s were still to run; 120 frames
    // bring exactly one load, with none made up for the frozen 60 s.
    scene.RunFor(30);
    EXPECT_EQ(loads, 4);
}

TEST(AdSystem, TheDefaultIdentifiersArePlaceholdersOfTheDocumentedForm) {
    const AdSystem::Settings defaults;
    // The app identifier has `~` before its last ten digits and a unit has `/`; the captured
    // sixteen digits are the part all of them must share.
    const std::regex app("ca-app-pub-([0-9]{16})~[0-9]{10}");
    const std::regex unit("ca-app-pub-([0-9]{16})/[0-9]{10}");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(defaults.appID_real, match, app));
    const std::string publisher = match[1];
    std::set<std::string> units;
    std::vector<std::string> names;
    for (const auto* list : {&defaults.bannerList, &defaults.interstitialList})
        for (const AdSystem::AdNameIDPair& pair : *list) {
            ASSERT_TRUE(std::regex_match(pair.adUnitID, match, unit)) << pair.adUnitID;
            EXPECT_EQ(match[1], publisher);
            // The set drops repeats, so four entries alongside the four names checked below mean
            // that no two pairs share a unit.
            units.insert(pair.adUnitID);
            names.push_back(pair.adName);
        }
    EXPECT_EQ(units.size(), 4u) << "the four units differ";
    EXPECT_EQ(names,
              (std::vector<std::string>{"Level Transit", "Game Playing", "Level Completed", "Game Ended"}));
    EXPECT_TRUE(defaults.selfAd);
    EXPECT_FALSE(defaults.appName.empty());
}

}  // namespace
}  // namespace verdel
