// The game's own promotions in the shipped scenes: the rewarded reshuffle of a stuck board, the full-screen
// promotion between a finished game and the next, and one hub across scene loads.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "SceneFixture.hpp"
#include "ads/AdSystem.hpp"
#include "platform/Image.hpp"
#include "platform/LazyTexture.hpp"
#include "scene/TitleScene.hpp"

namespace verdel {
namespace {

using Style = LayoutBoardManager::BoardTilingStyle;
using BoardStatus = LayoutBoardManager::BoardStatusValues;

// Runs the game's promotions through the built scenes: a full-screen one between games, a rewarded
// one that earns a reshuffle, and the title banner. Promo puts one-pixel pictures into the scene
// options, and the full-screen views are found by name under a root object called "Ad Hub". The
// game tests start from a loaded board; those that need a stuck one cut it to a few tiles and
// reach Deadlocked by play or by setting the status, then run frames so that the panels react. The
// last test builds its own engine, as it needs two scene loads.
platform::TexturePtr Picture(const std::string& name) {
    return std::make_shared<platform::Texture>(name, 1, 1, platform::PackRgba(9, 9, 9));
}

scene::PromoPictures Promo() {
    return {.banners = {Picture("banner")},
            .interstitialPortrait = Picture("interstitial"),
            .interstitialLandscape = {},
            .rewardedPortrait = Picture("rewarded"),
            .rewardedLandscape = {}};
}

// Full-screen pictures made only when asked for; `made` counts the makings by name.
scene::PromoPictures MadeWhenShown(const std::shared_ptr<std::map<std::string, int>>& made) {
    const auto lazy = [made](const char* name) {
        return platform::LazyTexture::MadeBy([made, name] {
            ++(*made)[name];
            return Picture(name);
        });
    };
    return {.banners = {Picture("banner")},
            .interstitialPortrait = lazy("interstitial portrait"),
            .interstitialLandscape = lazy("interstitial landscape"),
            .rewardedPortrait = lazy("rewarded portrait"),
            .rewardedLandscape = lazy("rewarded landscape")};
}

struct Promotions : testing::SceneFixture {
    Promotions() : SceneFixture(Style::Flat, 0, 4, [](scene::GameSceneOptions& o) { o.promo = Promo(); }) {
        EXPECT_TRUE(RunUntilLoaded());
        Frames(40);
    }
    platform::SceneObject* View(const char* name) {
        platform::SceneObject* hub = engine.FindRoot("Ad Hub");
        return hub ? hub->Find(name) : nullptr;
    }
    bool Showing(const char* name) {
        platform::SceneObject* view = View(name);
        return view && view->ActiveInHierarchy();
    }
    // Leaves `keep` tiles: a matching pair and two tiles that match neither, so removing the pair is stuck.
    void PlayIntoADeadlock() {
        const testing::StuckFour four = testing::FindStuckFour(Tiles());
        ASSERT_TRUE(four.Found());
        KeepOnly([&](const MahjongPiece& t) { return four.Holds(t); });
        Touch(*four.one);
        Release();
        Touch(*four.two);
        Frames(2);
        ASSERT_EQ(Board().BoardStatus(), BoardStatus::Deadlocked);
    }
};

// A stack of two and one free tile elsewhere: the free tile's partner lies under the top of the stack.
TEST(Promotions, AStuckBoardIsReshuffledAfterTheRewardedPromotionAndPlayGoesOn) {
    testing::SceneFixture game(Style::Pyramid, 0, 4, [](scene::GameSceneOptions& o) { o.promo = Promo(); });
    ASSERT_TRUE(game.RunUntilLoaded());
    game.Frames(40);
    MahjongPiece *top = nullptr, *below = nullptr, *alone = nullptr;
    const auto tiles = game.Tiles();
    // Height grows towards negative z: below lies at z 0 and top directly over it at z -1, with
    // equal x and y.
    for (MahjongPiece* tile : tiles)
        for (MahjongPiece* other : tiles)
            if (!top && tile->Owner().LocalPosition().x == other->Owner().LocalPosition().x &&
                tile->Owner().LocalPosition().y == other->Owner().LocalPosition().y &&
                tile->Owner().LocalPosition().z + 1 == other->Owner().LocalPosition().z &&
                other->Owner().LocalPosition().z == 0)
                top = tile, below = other;
    ASSERT_TRUE(top && below);
    for (MahjongPiece* tile : tiles)
        if (!alone && tile->Owner().LocalPosition().z == 0 && !testing::HasTileAbove(tiles, *tile) &&
            std::abs(tile->Owner().LocalPosition().x - below->Owner().LocalPosition().x) > 3)
            alone = tile;
    ASSERT_TRUE(alone);
    game.KeepOnly([&](const MahjongPiece& t) { return &t == top || &t == below || &t == alone; });
    // One Coin 4 is covered and the other free, and the free Grade 2 on top matches neither. Only
    // a deal that puts Grade 2 underneath frees both coins; with it on top or alone, one coin
    // stays covered, so the reshuffle has to find that one arrangement.
    below->SetTile(MahjongPiece::TileType::Coin, 4);
    alone->SetTile(MahjongPiece::TileType::Coin, 4);
    top->SetTile(MahjongPiece::TileType::Grade, 2);
    // No move led here, so the status is set by hand to bring on the reaction to a stuck board.
    game.Board().SetBoardStatus(BoardStatus::Deadlocked);
    game.Frames(2);
    ASSERT_TRUE(game.handles.panels.failed->IsShown());
    ASSERT_TRUE(game.handles.panels.reshuffle->Owner().ActiveInHierarchy()) << "the reshuffle is offered";
    const std::string moves = game.handles.hud.moves->GetText();
    game.Press(*game.handles.panels.reshuffle);
    const platform::SceneObject* view = game.engine.FindRoot("Ad Hub")->Find("Rewarded");
    EXPECT_TRUE(view->ActiveInHierarchy());
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f) << "game time stands still during the promotion";
    // The promotion has to count real time, because its own freeze of game time would otherwise
    // keep it up for good. 60 * 5 = 300 frames cover it and ten more leave a margin.
    game.Frames(60 * 5 + 10);  // its five seconds of real time
    EXPECT_FALSE(view->ActiveInHierarchy());
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Playing);
    EXPECT_FALSE(game.handles.panels.failed->IsShown());
    ASSERT_EQ(game.Tiles().size(), 3u) << "the same tiles, dealt anew";
    // True here means that a free pair exists, not that the board is stuck.
    EXPECT_TRUE(game.Board().CheckDeadLock()) << "a free pair is there again";
    EXPECT_EQ(game.handles.hud.moves->GetText(), moves) << "the counters carry on";
}

TEST(Promotions, WhenNoDealCanFreeAPairThePanelSaysSoInsteadOfOfferingTheReward) {
    // Two tiles left in one stack can never be free together: build it from a pyramid.
    testing::SceneFixture pyramid(Style::Pyramid, 0, 4,
                                  [](scene::GameSceneOptions& o) { o.promo = Promo(); });
    ASSERT_TRUE(pyramid.RunUntilLoaded());
    pyramid.Frames(40);
    MahjongPiece* top = nullptr;
    MahjongPiece* below = nullptr;
    for (MahjongPiece* tile : pyramid.Tiles())
        for (MahjongPiece* other : pyramid.Tiles())
            if (!top && tile->Owner().LocalPosition().x == other->Owner().LocalPosition().x &&
                tile->Owner().LocalPosition().y == other->Owner().LocalPosition().y &&
                tile->Owner().LocalPosition().z + 1 == other->Owner().LocalPosition().z)
                top = tile, below = other;
    ASSERT_TRUE(top && below);
    // Whatever faces are dealt, the lower tile stays covered by the upper one, so the two are
    // never free together and no reshuffle can help.
    pyramid.KeepOnly([&](const MahjongPiece& t) { return &t == top || &t == below; });
    pyramid.Board().SetBoardStatus(BoardStatus::Deadlocked);
    pyramid.Frames(2);
    ASSERT_TRUE(pyramid.handles.panels.failed->IsShown());
    EXPECT_FALSE(pyramid.handles.game->CanReshuffle());
    EXPECT_FALSE(pyramid.handles.panels.reshuffle->Owner().ActiveInHierarchy()) << "no reward is offered";
    const platform::SceneObject* line = pyramid.engine.FindRoot("Failed")->Find("Card/No Reshuffle");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->ActiveInHierarchy()) << "the panel says no deal can help";
}

TEST(Promotions, AFinishedGamesNextOneComesAfterTheFullScreenPromotion) {
    Promotions game;
    game.PlayIntoADeadlock();
    game.Press(*game.handles.hud.newGame);
    EXPECT_TRUE(game.Showing("Interstitial")) << "between the games";
    EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Deadlocked) << "the next game waits for it";
    // The view can be closed at once, without running a frame, and closing it is what lets the
    // next game load.
    game.Press(*game.View("Interstitial/Close")->Get<platform::Button>());
    EXPECT_FALSE(game.Showing("Interstitial"));
    ASSERT_TRUE(game.RunUntilLoaded());
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 144);
}

TEST(Promotions, AFullScreenPictureIsMadeWhenItShowsForTheWindowsOrientationAndLetGoWhenItHides) {
    const auto made = std::make_shared<std::map<std::string, int>>();
    const scene::PromoPictures promo = MadeWhenShown(made);
    testing::SceneFixture game(Style::Flat, 0, 4, [&](scene::GameSceneOptions& o) { o.promo = promo; });
    ASSERT_TRUE(game.RunUntilLoaded());
    game.Frames(40);
    EXPECT_TRUE(made->empty()) << "no full-screen picture is made before one shows";
    AdSystem* hub = AdSystem::Instance();
    ASSERT_TRUE(hub);
    const auto shown = [&](const char* view) {
        const platform::TexturePtr& sprite =
            game.engine.FindRoot("Ad Hub")->Find(view)->Get<platform::Image>()->GetSprite();
        return sprite ? sprite->name : std::string();
    };

    hub->ShowInterstitialAd("Game Ended");
    EXPECT_EQ(shown("Interstitial"), "interstitial portrait") << "it shows with its picture at once";
    game.engine.GetScreen().SetSize(1280, 720);
    game.Frames(1);
    EXPECT_EQ(shown("Interstitial"), "interstitial landscape") << "turned while it shows";
    EXPECT_FALSE(promo.interstitialPortrait.InMemory()) << "the portrait picture went";
    hub->DestroyInterstitialAd("Game Ended");
    game.Frames(1);
    EXPECT_FALSE(promo.interstitialLandscape.InMemory()) << "hidden, it keeps no picture";

    // Turned back to portrait while nothing shows: each shows the portrait picture, made again.
    game.engine.GetScreen().SetSize(540, 960);
    game.Frames(1);
    hub->ShowInterstitialAd("Game Ended");
    EXPECT_EQ(shown("Interstitial"), "interstitial portrait");
    hub->DestroyInterstitialAd("Game Ended");
    game.engine.GetScreen().SetSize(960, 540);
    game.Frames(1);
    hub->ShowRewardBasedVideoAd();
    EXPECT_EQ(shown("Rewarded"), "rewarded landscape") << "the rewarded one in the orientation it shows in";
    EXPECT_EQ(*made,
              (std::map<std::string, int>{
                  {"interstitial portrait", 2}, {"interstitial landscape", 1}, {"rewarded landscape", 1}}));
}

TEST(Promotions, AStuckGameIsNotInterruptedByAPromotionWhenItIsStartedAnewMidGame) {
    // The counterpart of the finished game above: no tile has been played, so New game is pressed
    // while the board is still in play.
    Promotions game;
    game.handles.game->ShowPauseMenu();
    game.Frames(1);
    for (const auto& button : game.handles.panels.buttons)
        if (button && button->Owner().Name() == "New game") game.Press(*button);
    EXPECT_FALSE(game.Showing("Interstitial")) << "no promotion in the middle of a game";
}

TEST(Promotions, OneHubLivesAcrossSceneLoadsAndTheTitleBannerGoesWithTheTitle) {
    platform::Engine engine(2);
    platform::HeadlessBackend backend;
    const scene::PromoPictures promo = Promo();
    engine.LoadScene([&](platform::Engine& e) {
        scene::BuildTitleScene(e, {.logo = {}, .promo = promo, .play = {}, .quit = {}});
    });
    backend.RunFrames(engine, 5);
    AdSystem* hub = AdSystem::Instance();
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->BannerShowing(scene::kTitleBannerName)) << "the title screen keeps its banner up";
    engine.LoadScene([&](platform::Engine& e) {
        scene::GameSceneOptions options;
        options.faces = testing::DistinctFaces(scene::FaceOffsets::Count);
        options.tileCreateInterval = 0;
        options.promo = promo;
        scene::BuildGameScene(e, options);
    });
    backend.RunFrames(engine, 5);
    int hubs = 0;
    // Counting roots catches a second hub left by the game scene; comparing Instance with the
    // first pointer catches a replaced hub, which a count of one would not reveal.
    for (std::size_t i = 0; i < engine.RootCount(); ++i) hubs += engine.Root(i).Name() == "Ad Hub";
    EXPECT_EQ(hubs, 1);
    EXPECT_EQ(AdSystem::Instance(), hub) << "the first hub lives on";
    EXPECT_FALSE(hub->BannerShowing(scene::kTitleBannerName)) << "no banner over the game";
}

}  // namespace
}  // namespace verdel
