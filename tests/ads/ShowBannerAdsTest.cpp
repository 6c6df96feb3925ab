// The banner placement with a live ad hub and its banner, run through frames of the headless backend: the
// checks and the renewal on real time, pause and resume, direct mode and the placement's end.
#include "ads/ShowBannerAds.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ads/AdTestScene.hpp"

namespace verdel {
namespace {

struct BannerPlacementRun : testing::PlacementRun<ShowBannerAds> {
    using PlacementRun::PlacementRun;
    bool BannerOnScreen() { return ads->bannerWidgets.holder->Owner().ActiveInHierarchy(); }
    // Over `seconds`, the real times at which a banner was requested: each time it shows, something else
    // takes it down at once, so the next check asks again.
    std::vector<double> RequestsOver(double seconds) {
        std::vector<double> requests;
        for (int i = 0; i < static_cast<int>(seconds / testing::kAdFrame); ++i) {
            Frames(1);
            if (!Hub().BannerShowing("Level Transit")) continue;
            requests.push_back(Now());
            Hub().DestroyBannerAd("Level Transit");
        }
        return requests;
    }
};

TEST(ShowBannerAds, AsksForTheBannerEveryCheckPeriodOfRealTimeWhileNoneShows) {
    // A check falls on the first frame that finds its countdown below zero: two frames past the period.
    for (const float period : {2.0f, -2.0f}) {
        SCOPED_TRACE(period);
        BannerPlacementRun run({.checkPeriod = period});
        run.engine.GetTime().SetTimeScale(0);
        const double startedAt = run.Now();
        const std::vector<double> requests = run.RequestsOver(12);
        ASSERT_EQ(requests.size(), 4u);
        EXPECT_EQ(requests[0], startedAt + 2 + testing::kAdFrame);
        for (std::size_t i = 1; i < requests.size(); ++i)
            EXPECT_EQ(requests[i] - requests[i - 1], 2 + 2 * testing::kAdFrame) << i;
    }
}

TEST(ShowBannerAds, DoesNotAskAgainWhileTheBannerShows) {
    BannerPlacementRun run;
    run.RunFor(3);
    ASSERT_TRUE(run.BannerOnScreen());
    // Hidden behind the banner's back, it still counts as showing: a request would bring it back.
    run.ads->bannerWidgets.holder->Owner().SetActive(false);
    run.RunFor(10);
    EXPECT_FALSE(run.BannerOnScreen());
}

TEST(ShowBannerAds, PauseTakesTheBannerDownAndResumeAsksAtOnce) {
    BannerPlacementRun run;
    run.RunFor(3);
    ASSERT_TRUE(run.BannerOnScreen());
    run.placement->Pause();
    EXPECT_TRUE(run.placement->IsPaused());
    EXPECT_FALSE(run.placement->IsBannerShowing());
    EXPECT_FALSE(run.BannerOnScreen());
    run.RunFor(10);
    EXPECT_FALSE(run.BannerOnScreen()) << "no checks while paused";
    run.placement->Resume();
    EXPECT_TRUE(run.placement->IsBannerShowing());
    EXPECT_TRUE(run.BannerOnScreen());
}

TEST(ShowBannerAds, AStartCheckBeforeAPauseOnStartShowsOneBannerThatStays) {
    {
        BannerPlacementRun run({.pauseOnStart = true, .checkOnStart = true});
        EXPECT_TRUE(run.placement->IsPaused());
        EXPECT_TRUE(run.BannerOnScreen());
        run.RunFor(10);
        EXPECT_TRUE(run.BannerOnScreen());
        run.Hub().DestroyBannerAd("Level Transit");
        EXPECT_TRUE(run.RequestsOver(10).empty()) << "taken down, it is not asked for again until resumed";
        run.placement->Resume();
        EXPECT_TRUE(run.BannerOnScreen());
    }
    BannerPlacementRun paused({.pauseOnStart = true});
    paused.RunFor(10);
    EXPECT_FALSE(paused.BannerOnScreen()) << "a game-pause placement shows nothing until it is resumed";
}

TEST(ShowBannerAds, RenewsAShowingBannerAfterTheRenewPeriodOfRealTime) {
    // The banner shows its first picture until it is taken down and asked for again in one frame; then it
    // starts over with the next picture.
    BannerPlacementRun run({.renewPeriod = 30});
    run.engine.GetTime().SetTimeScale(0);
    run.RunFor(3);
    ASSERT_EQ(testing::Shown(*run.ads->bannerWidgets.holder), "banner 0");
    const double shownAt = run.Now();
    double renewedAt = 0;
    for (int i = 0; i < 200 && renewedAt == 0; ++i) {
        run.Frames(1);
        EXPECT_TRUE(run.BannerOnScreen()) << "never off the screen for a frame";
        if (testing::Shown(*run.ads->bannerWidgets.holder) != "banner 0") renewedAt = run.Now();
    }
    EXPECT_GE(renewedAt - shownAt, 30);
    EXPECT_LE(renewedAt - shownAt, 30 + 3 * testing::kAdFrame);
}

TEST(ShowBannerAds, ANegativeRenewPeriodNeverRenews) {
    BannerPlacementRun run({.renewPeriod = -30});
    run.RunFor(3);
    run.RunFor(60);
    EXPECT_EQ(testing::Shown(*run.ads->bannerWidgets.holder), "banner 0");
}

TEST(ShowBannerAds, DirectModeNeverAsksTheHubButStillTakesTheBannerDown) {
    BannerPlacementRun run({.checkOnStart = true, .forcedDirect = true, .adUnitIDDirect = "direct unit"});
    EXPECT_TRUE(run.RequestsOver(10).empty());
    run.Hub().ShowBannerAd("Level Transit");
    run.placement->Pause();
    EXPECT_FALSE(run.BannerOnScreen());
    run.placement->ForceDirectBanner(false);
    run.placement->Resume();
    EXPECT_TRUE(run.BannerOnScreen()) << "out of direct mode it asks the hub";
}

TEST(ShowBannerAds, WithoutANameOrAHubNothingIsAskedAndThePlacementsEndTakesTheBannerDown) {
    {
        BannerPlacementRun unnamed({.adUnitName = ""});
        EXPECT_TRUE(unnamed.RequestsOver(10).empty());
    }
    {
        BannerPlacementRun run;
        run.RunFor(3);
        ASSERT_TRUE(run.BannerOnScreen());
        run.engine.DestroyNow(run.placement->Owner());
        EXPECT_FALSE(run.BannerOnScreen());
    }

    testing::AdEngine alone;
    ShowBannerAds& placement = alone.engine.CreateObject("Placement").Add<ShowBannerAds>();
    alone.RunFor(5);
    EXPECT_FALSE(placement.IsBannerShowing());
}

}  // namespace
}  // namespace verdel
