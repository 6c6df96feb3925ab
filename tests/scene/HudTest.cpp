// The shipped game screen's HUD: the undo buttons touched where they show, the pairs counter, and where the
// HUD and the board go in portrait and landscape windows (the board's extent seen through the camera).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "SceneFixture.hpp"
#include "platform/NumberFormat.hpp"

namespace verdel {
namespace {

using Style = LayoutBoardManager::BoardTilingStyle;
using BoardStatus = LayoutBoardManager::BoardStatusValues;

struct Screen : testing::SceneFixture {
    explicit Screen(Style style, int width = 540, int height = 960) : SceneFixture(style, 0, 6) {
        engine.GetScreen().SetSize(width, height);
        EXPECT_TRUE(RunUntilLoaded());
        Frames(1);
    }
    std::pair<MahjongPiece*, MahjongPiece*> FreePair() {
        std::vector<MahjongPiece*> free;
        for (MahjongPiece* tile : Tiles())
            if (Board().IsPieceAccessible(*tile)) free.push_back(tile);
        for (MahjongPiece* a : free)
            for (MahjongPiece* b : free)
                if (a != b && a->CheckMatching(*b)) return {a, b};
        return {nullptr, nullptr};
    }
    void TakePair() {
        const auto [one, two] = FreePair();
        ASSERT_TRUE(one && two);
        Touch(*one);
        Release();
        Touch(*two);
        Release();
    }
    std::string Pairs() { return handles.hud.pairs->GetText(); }
    std::string BoardPairs() { return platform::FormatNumber("{0:D}", Board().FreePairsCount()); }
    // The rectangle on the screen that the tiles' bodies cover, through the camera.
    platform::PixelRect BoardOnScreen() {
        float left = std::numeric_limits<float>::max(), top = left, right = -left, bottom = -left;
        const platform::Vec3 half = scene::kTileBody * 0.5f;
        for (const MahjongPiece* tile : Tiles())
            for (int corner = 0; corner < 8; ++corner) {
                const platform::Vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                           corner & 4 ? half.z : -half.z};
                const platform::Vec3 p = camera->WorldToScreenPoint(tile->Owner().TransformPoint(local));
                left = std::min(left, p.x), right = std::max(right, p.x);
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            }
        return {left, top, right - left, bottom - top};
    }
    // Every widget of the HUD that shows something: the bars, the counters' cells and the buttons.
    std::vector<platform::PixelRect> HudRects() {
        std::vector<platform::PixelRect> rects;
        const auto add = [&](const platform::SceneObject* object) {
            if (object) rects.push_back(object->Get<platform::RectLayout>()->ScreenRect());
        };
        add(handles.hud.counterBar.get());
        add(handles.hud.buttonBar.get());
        add(&handles.hud.pause->Owner());
        for (const auto& cell : handles.hud.cells) add(cell.get());
        for (const auto& button : handles.hud.buttons) add(&button->Owner());
        return rects;
    }
};

bool Overlap(const platform::PixelRect& a, const platform::PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The counters' cells and the buttons each have a place of their own (the bars, first in HudRects, hold
// them).
void ExpectNoTwoWidgetsOverlap(Screen& game) {
    const std::vector<platform::PixelRect> rects = game.HudRects();
    for (std::size_t i = 2; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(Overlap(rects[i], rects[j])) << "widgets " << i << " and " << j;
}

TEST(Hud, TheUndoButtonTouchedWhereItShowsPutsTheLastPairBack) {
    Screen game(Style::Flat);
    const platform::Ref<platform::Button>& undo = game.handles.hud.undo;
    EXPECT_FALSE(undo->IsInteractable()) << "nothing to undo";
    game.TakePair();
    game.TakePair();
    ASSERT_EQ(game.Board().MahjongPiecesCount(), 140);
    ASSERT_TRUE(undo->IsInteractable());
    game.Press(*undo);
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 142);
    EXPECT_EQ(game.handles.hud.remaining->GetText(), "142");
    EXPECT_EQ(game.handles.hud.moves->GetText(), "2");
    EXPECT_TRUE(undo->IsInteractable()) << "one pair more to put back";
    game.Press(*undo);
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 144);
    EXPECT_FALSE(undo->IsInteractable()) << "back at the deal";
    game.Press(*undo);
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 144);
}

TEST(Hud, TheFailedPanelsUndoButtonLetsAStuckPlayerPlayOn) {
    Screen game(Style::Flat);
    game.Arrange(testing::OnePairThenStuck());
    game.TakePair();
    ASSERT_EQ(game.Board().BoardStatus(), BoardStatus::Deadlocked);
    ASSERT_TRUE(game.handles.panels.failed->IsShown());
    EXPECT_EQ(game.Pairs(), "0");
    game.Press(*game.handles.panels.undo);
    EXPECT_FALSE(game.handles.panels.failed->IsShown());
    EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Playing);
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 5);
    EXPECT_EQ(game.Pairs(), "1");
}

TEST(Hud, ThePairsCounterFollowsRemovalsUndoesDealsAndReshuffles) {
    {
        Screen game(Style::Flat);
        EXPECT_EQ(game.Pairs(), "72") << "a fresh flat board";
        game.TakePair();
        EXPECT_EQ(game.Pairs(), "71") << "two of that kind are left";
        ASSERT_TRUE(game.handles.game->Undo());
        EXPECT_EQ(game.Pairs(), "72") << "in the same frame";
        game.handles.game->ReloadLevel();
        EXPECT_EQ(game.Pairs(), "0") << "while the new board is laid";
        ASSERT_TRUE(game.RunUntilLoaded());
        game.Frames(1);
        EXPECT_EQ(game.Pairs(), "72");
    }
    {
        Screen game(Style::Pyramid);
        EXPECT_EQ(game.Pairs(), game.BoardPairs());
        // Re-deals until one frees another number of pairs, so a counter left standing would show.
        const std::string first = game.Pairs();
        for (int redeal = 0; redeal < 20 && game.BoardPairs() == first; ++redeal) {
            game.Press(*game.handles.hud.redeal);
            EXPECT_EQ(game.Pairs(), game.BoardPairs()) << "re-deal " << redeal;
        }
        ASSERT_NE(game.BoardPairs(), first);
        game.TakePair();
        EXPECT_EQ(game.Pairs(), game.BoardPairs());
    }
    {
        Screen game(Style::Flat);
        game.Arrange(testing::OnePairThenStuck());
        game.TakePair();
        ASSERT_EQ(game.Pairs(), "0");
        ASSERT_TRUE(game.handles.game->ReshuffleBoard());
        game.Frames(1);
        EXPECT_EQ(game.Pairs(), "1") << "after the reshuffle";
    }
}

TEST(Hud, ALandscapeWindowGivesTheBoardItsHeightWithTheHudInColumnsBesideIt) {
    for (const Style style : {Style::Pyramid, Style::Flat}) {
        Screen game(style, 1920, 1080);
        const platform::PixelRect board = game.BoardOnScreen();
        EXPECT_GE(board.height, 0.85f * 1080) << static_cast<int>(style);
        EXPECT_GE(board.y, 0);
        EXPECT_LE(board.y + board.height, 1080);
        for (const platform::PixelRect& rect : game.HudRects()) {
            EXPECT_FALSE(Overlap(rect, board)) << rect.x << "," << rect.y << " " << rect.width << "x"
                                               << rect.height << " lies over the board";
            EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= 1920 &&
                        rect.y + rect.height <= 1080);
        }
        ExpectNoTwoWidgetsOverlap(game);
        // The columns stand at the sides, and the board in the middle of what they leave.
        const platform::PixelRect counters =
            game.handles.hud.counterBar->Get<platform::RectLayout>()->ScreenRect();
        const platform::PixelRect buttons =
            game.handles.hud.buttonBar->Get<platform::RectLayout>()->ScreenRect();
        EXPECT_EQ(counters.x, 0);
        EXPECT_NEAR(buttons.x + buttons.width, 1920, 0.5f);
        EXPECT_NEAR(board.x - (counters.x + counters.width), buttons.x - (board.x + board.width),
                    0.05f * 1920);
    }
}

TEST(Hud, ThePauseMenusCardIsAsWideInLandscapeAsOnASquareWindowAndFollowsResizes) {
    Screen game(Style::Flat, 1920, 1080);
    game.Frames(40);  // past the pause menu's delay after the start
    game.handles.game->ShowPauseMenu();
    game.Frames(2);
    const platform::RectLayout& card =
        *game.handles.panels.pause->Owner().Find("Card")->Get<platform::RectLayout>();
    const auto expectCard = [&](float width, float screenWidth, const char* where) {
        const platform::PixelRect rect = card.ScreenRect();
        EXPECT_NEAR(rect.width, width, 1.0f) << where;
        EXPECT_NEAR(rect.x + rect.width / 2, screenWidth / 2, 1.0f) << where << ": centred";
    };
    expectCard(0.86f * 1080, 1920, "landscape");
    game.engine.GetScreen().SetSize(540, 960);
    game.Frames(1);
    expectCard(0.86f * 540, 540, "portrait: as built");
    game.engine.GetScreen().SetSize(2400, 1000);
    game.Frames(1);
    expectCard(0.86f * 1000, 2400, "wider still");
}

TEST(Hud, APortraitWindowKeepsItsBarsAboveAndBelowTheBoard) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        Screen game(Style::Pyramid, width, height);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const platform::PixelRect counters =
            game.handles.hud.counterBar->Get<platform::RectLayout>()->ScreenRect();
        const platform::PixelRect buttons =
            game.handles.hud.buttonBar->Get<platform::RectLayout>()->ScreenRect();
        EXPECT_EQ(counters, (platform::PixelRect{0, 0, w, h * scene::HudLayout::kBarShare}));
        EXPECT_NEAR(buttons.y, h * (1 - scene::HudLayout::kBarShare), 0.5f);
        EXPECT_EQ(buttons.width, w);
        EXPECT_EQ(game.camera->FieldOfView(), scene::kCameraFieldOfViewDeg) << "the lens as it always was";
        const platform::PixelRect board = game.BoardOnScreen();
        EXPECT_GE(board.y, h * (scene::HudLayout::kBarShare + scene::HudLayout::kHeadShare));
        EXPECT_LE(board.y + board.height, buttons.y);
        EXPECT_TRUE(board.x >= 0 && board.x + board.width <= w);
        for (const platform::PixelRect& rect : game.HudRects()) EXPECT_FALSE(Overlap(rect, board));
        ExpectNoTwoWidgetsOverlap(game);
    }
}

}  // namespace
}  // namespace verdel
