// The full-screen promotion in a small scene run through frames of the headless backend: showing and
// closing it by touch, the picture versions for the orientation, the order of its pictures and their links.
#include "ads/SelfAdInterstitial.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdTestScene.hpp"

namespace verdel {
namespace {

// The view with its widgets, started in a first frame. Links left unset in `settings` are filled in.
struct InterstitialScene : testing::AdEngine {
    // The holder and buttons sit on their own objects and the view on another, "Ads", so hiding
    // the holder leaves the view's object alone. The frame at the end starts the view, which hides
    // the holder.
    explicit InterstitialScene(SelfAdInterstitial::Settings settings)
        : widgets(engine),
          picture(widgets.picture),
          close(widgets.close),
          holder(widgets.holder),
          view(&engine.CreateObject("Ads").Add<SelfAdInterstitial>(widgets.Link(std::move(settings)))) {
        Frames(1);
    }
    // What the player would see, read from the holder itself, so that it can be checked against
    // the view's own IsShowing.
    bool Visible() const { return holder->Owner().ActiveInHierarchy(); }

    // Must stay ahead of the members below: they are initialised in this order and take their
    // pointers from it.
    testing::InterstitialWidgets widgets;
    platform::Button* picture;
    platform::Button* close;
    platform::Image* holder;
    SelfAdInterstitial* view;
};

// Entries named by index; `landscape` tells which have a landscape version.
std::vector<SelfAdInterstitial::ImageURLPair> Entries(std::vector<bool> landscape,
                                                      std::vector<std::string> urls = {}) {
    std::vector<SelfAdInterstitial::ImageURLPair> list;
    for (std::size_t i = 0; i < landscape.size(); ++i) {
        const std::string name = std::to_string(i);
        // The index in the name tells which entry and which version the holder shows. An entry
        // past the end of `urls` gets an empty URL.
        list.push_back({testing::Picture("portrait " + name),
                        landscape[i] ? testing::Picture("landscape " + name) : nullptr,
                        i < urls.size() ? urls[i] : ""});
    }
    return list;
}

TEST(SelfAdInterstitial, TheCloseHookRunsWhileTheViewIsStillShownThenItHides) {
    InterstitialScene scene({.interstitialImageList = Entries({false})});
    EXPECT_FALSE(scene.Visible()) << "hidden from start";
    std::vector<bool> showingInHook;
    // Records the state as seen inside the hook; the single `true` expected later proves both that
    // it ran once and that hiding came after it.
    scene.view->SelfInterstitial_Closed.Add([&] { showingInHook.push_back(scene.view->IsShowing()); });
    scene.view->Show();
    scene.Frames(1);
    ASSERT_TRUE(scene.Visible());
    scene.Tap(*scene.picture);
    EXPECT_TRUE(scene.view->IsShowing()) << "touching the picture does not close the view";
    EXPECT_TRUE(showingInHook.empty());
    scene.Tap(*scene.close);
    EXPECT_EQ(showingInHook, std::vector<bool>{true});
    EXPECT_FALSE(scene.view->IsShowing());
    EXPECT_FALSE(scene.Visible());
}

TEST(SelfAdInterstitial, DestroyHidesWithoutTheCloseHook) {
    InterstitialScene scene({.interstitialImageList = Entries({false})});
    int closed = 0;
    scene.view->SelfInterstitial_Closed.Add([&] { ++closed; });
    scene.view->Show();
    scene.view->Destroy();
    scene.Frames(1);
    EXPECT_FALSE(scene.view->IsShowing());
    EXPECT_FALSE(scene.Visible());
    EXPECT_EQ(closed, 0);
}

TEST(SelfAdInterstitial, ListOrderTakesANewPictureAtEveryShowingAndEveryRotation) {
    InterstitialScene scene({.interstitialImageList = Entries({true, false, false}), .randomized = false});
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        scene.view->Show();
        scene.Frames(2);
        shown.push_back(testing::Shown(*scene.holder));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"portrait 0", "portrait 1", "portrait 2"}))
        << "frames in the same orientation keep the picture";
    scene.engine.GetScreen().SetSize(960, 600);
    scene.Frames(1);
    EXPECT_EQ(testing::Shown(*scene.holder), "landscape 0") << "a rotation moves on to the next entry";
    scene.engine.GetScreen().SetSize(600, 960);
    scene.Frames(1);
    EXPECT_EQ(testing::Shown(*scene.holder), "portrait 1");
    scene.engine.GetScreen().SetSize(960, 600);
    scene.Frames(1);
    EXPECT_EQ(testing::Shown(*scene.holder), "portrait 2") << "no landscape version: the portrait one";
    // Hidden, the holder lets go of the picture and a rotation chooses none: the next showing goes on in
    // list order.
    scene.view->Destroy();
    EXPECT_EQ(testing::Shown(*scene.holder), "");
    scene.engine.GetScreen().SetSize(600, 960);
    scene.Frames(1);
    EXPECT_EQ(testing::Shown(*scene.holder), "");
    scene.view->Show();
    EXPECT_EQ(testing::Shown(*scene.holder), "portrait 0");
}

TEST(SelfAdInterstitial, ATouchOpensTheUrlOfTheEntryShownThen) {
    // The second entry has no URL: the first one's callback stays and opens the URL then shown, "".
    InterstitialScene scene(
        {.interstitialImageList = Entries({false, false}, {"https://verdel.games/levels"}),
         .randomized = false});
    scene.view->Show();
    scene.Tap(*scene.picture);
    EXPECT_EQ(scene.opened, std::vector<std::string>{"https://verdel.games/levels"});
    // Touching the picture left the view open, so this is a new showing over the old one. It moves
    // on to the second entry, whose missing URL became "".
    scene.view->Show();
    scene.Tap(*scene.picture);
    EXPECT_EQ(scene.opened, (std::vector<std::string>{"https://verdel.games/levels", ""}));
}

TEST(SelfAdInterstitial, WithoutAHolderItNeverShowsAndAnEmptyListKeepsTheScenesPicture) {
    testing::AdEngine run;
    // Settings built without Link, so the view has no holder to show.
    SelfAdInterstitial& bare = run.engine.CreateObject("Ads").Add<SelfAdInterstitial>(
        SelfAdInterstitial::Settings{.interstitialImageList = Entries({false})});
    run.Frames(1);
    bare.Show();
    EXPECT_FALSE(bare.IsShowing());

    InterstitialScene scene({});
    // Set after the first frame and before Show, so a view that cleared or replaced the picture
    // when its list is empty would be caught.
    scene.holder->SetSprite(testing::Picture("the scene's"));
    scene.view->Show();
    scene.Frames(1);
    EXPECT_TRUE(scene.view->IsShowing());
    EXPECT_EQ(testing::Shown(*scene.holder), "the scene's");
}

}  // namespace
}  // namespace verdel
