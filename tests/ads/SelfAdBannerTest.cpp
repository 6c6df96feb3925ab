// The banner in a small scene run through frames of the headless backend: its fit to the screen, the order
// and timing of its pictures on real time, and the store link its touch opens.
#include "ads/SelfAdBanner.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ads/AdTestScene.hpp"

namespace verdel {
namespace {

// The banner with its widgets, started in a first frame. Links left unset in `settings` are filled in.
struct BannerScene : testing::AdEngine {
    BannerScene(SelfAdBanner::Settings settings, platform::Vec2 holderSize, int screenWidth, int screenHeight)
        : AdEngine(screenWidth, screenHeight),
          widgets(engine, nullptr, holderSize),
          button(widgets.button),
          holder(widgets.holder),
          banner(&engine.CreateObject("Ads").Add<SelfAdBanner>(widgets.Link(std::move(settings)))) {
        Frames(1);
    }
    explicit BannerScene(SelfAdBanner::Settings settings)
        : BannerScene(std::move(settings), {640, 100}, 600, 960) {}

    platform::Vec2 HolderSize() const {
        const platform::PixelRect rect = holder->Owner().Get<platform::RectLayout>()->Rect();
        return {rect.width, rect.height};
    }
    // The pictures the holder showed, one entry per change, over `frames` frames.
    std::vector<std::string> PicturesOver(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (seen.empty() || seen.back() != testing::Shown(*holder))
                seen.push_back(testing::Shown(*holder));
        }
        return seen;
    }

    testing::BannerWidgets widgets;
    platform::Button* button;
    platform::Image* holder;
    SelfAdBanner* banner;
};

std::vector<SelfAdBanner::ImageURLPair> Pictures(std::vector<std::string> products) {
    std::vector<SelfAdBanner::ImageURLPair> list;
    for (std::size_t i = 0; i < products.size(); ++i)
        list.push_back({testing::Picture("p" + std::to_string(i)), products[i]});
    return list;
}

TEST(SelfAdBanner, FitsItsHolderToTheScreenKeepingThePicturesAspect) {
    struct Case {
        const char* what;
        platform::Vec2 holder;
        int screenWidth, screenHeight;
        SelfAdBanner::Settings settings;
        float width, height;
    };
    const Case cases[] = {
        {"portrait: the box 594 x 192 is too narrow, so 594 x 92.8125",
         {640, 100},
         600,
         960,
         {},
         584,
         87.8125f},
        {"landscape: the box 432 x 90 becomes 432 x 67.5", {640, 100}, 960, 600, {}, 422, 62.5f},
        {"landscape, a taller picture: the box 432 x 90 becomes 288 x 90", {320, 100}, 960, 600, {}, 278, 85},
        {"a width share of 0 takes the whole width: 600 x 93.75",
         {640, 100},
         600,
         960,
         {.portraitWidthBoundRatio = 0},
         590,
         88.75f},
        {"a height share of 0 takes the whole height: the box 432 x 600 becomes 432 x 135",
         {320, 100},
         960,
         600,
         {.landscapeHeightBoundRatio = 0},
         422,
         130},
        {"margins that would leave nothing are not taken off (594 = 2 x 297, 93 > 92.8125)",
         {640, 100},
         600,
         960,
         {.horizontalMargin = 297, .verticalMargin = 93},
         594,
         92.8125f},
        {"the same with margins far larger than the box",
         {640, 100},
         600,
         960,
         {.horizontalMargin = 1000, .verticalMargin = 1000},
         594,
         92.8125f},
        {"a holder without a size at start takes the box less the margins", {0, 0}, 600, 960, {}, 584, 187},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BannerScene scene(c.settings, c.holder, c.screenWidth, c.screenHeight);
        EXPECT_EQ(scene.HolderSize().x, c.width);
        EXPECT_EQ(scene.HolderSize().y, c.height);
    }
}

TEST(SelfAdBanner, RefitsOnlyWhenTheOrientationChangesAndOnlyWhileShown) {
    BannerScene scene({});
    scene.engine.GetScreen().SetSize(960, 600);
    scene.Frames(2);
    EXPECT_EQ(scene.HolderSize().x, 584) << "hidden, nothing runs";
    scene.banner->Show();
    scene.Frames(1);
    EXPECT_EQ(scene.HolderSize().x, 422) << "the rotation is caught up on the first frame shown";
    EXPECT_EQ(scene.HolderSize().y, 62.5f);
    scene.engine.GetScreen().SetSize(1200, 700);
    scene.Frames(1);
    EXPECT_EQ(scene.HolderSize().x, 422) << "a new size in the same orientation is no rotation";
    scene.engine.GetScreen().SetSize(600, 960);
    scene.Frames(1);
    EXPECT_EQ(scene.HolderSize().x, 584);
    EXPECT_EQ(scene.HolderSize().y, 87.8125f);
}

TEST(SelfAdBanner, ShowsNothingBeforeShowAndHidesAgainOnDestroy) {
    BannerScene scene({.bannerImageList = Pictures({"a"})});
    EXPECT_FALSE(scene.holder->Owner().ActiveSelf()) << "hidden from start";
    EXPECT_FALSE(scene.banner->IsShowing());
    scene.banner->Show();
    EXPECT_TRUE(scene.holder->Owner().ActiveSelf());
    EXPECT_TRUE(scene.banner->IsShowing());
    scene.Frames(1);
    EXPECT_EQ(testing::Shown(*scene.holder), "p0");
    scene.banner->Destroy();
    EXPECT_FALSE(scene.holder->Owner().ActiveSelf());
    EXPECT_FALSE(scene.banner->IsShowing());
    scene.Frames(1);
    EXPECT_EQ(testing::Shown(*scene.holder), "") << "down, it lets go of its picture";
}

TEST(SelfAdBanner, WithoutAHolderItNeverShows) {
    testing::AdEngine run;
    SelfAdBanner& banner = run.engine.CreateObject("Ads").Add<SelfAdBanner>(
        SelfAdBanner::Settings{.bannerImageList = Pictures({"a"})});
    run.Frames(1);
    banner.Show();
    run.Frames(2);
    EXPECT_FALSE(banner.IsShowing());
}

TEST(SelfAdBanner, ListOrderChangesThePictureEveryPeriodOfRealTimeAlsoWhileTheGameIsFrozen) {
    // A period of 1 s: the picture changes on the first frame shown, then the timer counts 1 s down and the
    // next frame after it ran out changes it again (every 1.25 s at four frames a second).
    BannerScene scene({.bannerImageList = Pictures({"a", "b", "c"}), .updatePeriod = 1, .randomized = false});
    scene.engine.GetTime().SetTimeScale(0);
    scene.banner->Show();
    scene.Frames(1);
    EXPECT_EQ(testing::Shown(*scene.holder), "p0") << "the first of the list, on the first frame";
    scene.Frames(4);
    EXPECT_EQ(testing::Shown(*scene.holder), "p0");
    scene.Frames(1);
    EXPECT_EQ(testing::Shown(*scene.holder), "p1");
    EXPECT_EQ(scene.PicturesOver(20), (std::vector<std::string>{"p1", "p2", "p0", "p1", "p2"}));
    // Taken down and shown again, the next picture comes on the first frame, not at the end of the period.
    scene.banner->Destroy();
    scene.banner->Show();
    scene.Frames(1);
    EXPECT_EQ(testing::Shown(*scene.holder), "p0");
}

TEST(SelfAdBanner, RandomOrderDrawsFromTheWholeList) {
    BannerScene scene({.bannerImageList = Pictures({"a", "b", "c"}), .updatePeriod = 0});
    scene.banner->Show();
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        scene.Frames(1);
        seen.insert(testing::Shown(*scene.holder));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"p0", "p1", "p2"}));
}

TEST(SelfAdBanner, ATouchOpensTheStorePageOfThePictureShownThen) {
    // The second picture has no product: the first one's link stays on the button and, read at the moment
    // of the touch, opens the bare prefix. A callback the scene had put on the button goes with the first
    // product's picture.
    BannerScene scene(
        {.bannerImageList = Pictures({"com.verdel.solitaire", ""}), .updatePeriod = 1, .randomized = false});
    int sceneCallbacks = 0;
    scene.button->OnClick().Add([&] { ++sceneCallbacks; });
    scene.banner->Show();
    scene.Frames(1);
    ASSERT_EQ(testing::Shown(*scene.holder), "p0");
    scene.Tap(*scene.button);
    EXPECT_EQ(scene.opened, (std::vector<std::string>{"market://details?id=com.verdel.solitaire"}));
    EXPECT_EQ(sceneCallbacks, 0);
    scene.Frames(3);
    ASSERT_EQ(testing::Shown(*scene.holder), "p1");
    scene.Tap(*scene.button);
    EXPECT_EQ(scene.opened.back(), "market://details?id=");
    EXPECT_EQ(scene.opened.size(), 2u);
}

TEST(SelfAdBanner, PicturesWithoutProductsLeaveTheButtonsCallbacksAlone) {
    BannerScene scene({.bannerImageList = Pictures({""}), .randomized = false});
    int sceneCallbacks = 0;
    scene.button->OnClick().Add([&] { ++sceneCallbacks; });
    scene.banner->Show();
    scene.Frames(1);
    scene.Tap(*scene.button);
    EXPECT_EQ(sceneCallbacks, 1);
    EXPECT_TRUE(scene.opened.empty());
}

}  // namespace
}  // namespace verdel
