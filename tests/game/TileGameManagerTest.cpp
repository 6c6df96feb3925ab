// The play loop, driven as the player drives it: touches at the tiles' screen points through the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "GameFixture.hpp"
#include "platform/NumberFormat.hpp"

namespace verdel {
namespace {

using Style = LayoutBoardManager::BoardTilingStyle;
using BoardStatus = LayoutBoardManager::BoardStatusValues;
using Status = MahjongPiece::Status;
using Type = MahjongPiece::TileType;

struct PlayFixture : testing::GameFixture {
    explicit PlayFixture(Style style = Style::Pyramid)
        : GameFixture({.board = {.style = style, .interval = 0, .seed = 11},
                       .hintsDisplayDuration = 1.0f,
                       .sndSelected = testing::NamedClip("selected"),
                       .sndMatching = testing::NamedClip("matching"),
                       .sndMismatched = testing::NamedClip("mismatched"),
                       .sndDeselect = testing::NamedClip("deselect")}) {
        EXPECT_TRUE(RunUntilLoaded());
        Frames(1);  // the controller's first sight of the loaded board
    }
    std::vector<std::string> SoundsSince(std::size_t from) {
        std::vector<std::string> names;
        const auto& history = engine.GetAudio().History();
        for (std::size_t i = from; i < history.size(); ++i) names.push_back(history[i].clipName);
        return names;
    }
    // A free tile and a free partner that matches it (or not).
    std::pair<MahjongPiece*, MahjongPiece*> FreePair(bool matching) {
        std::vector<MahjongPiece*> free;
        for (MahjongPiece* tile : Tiles())
            if (Board().IsPieceAccessible(*tile) && tile->GetStatus() == Status::Normal) free.push_back(tile);
        for (MahjongPiece* a : free)
            for (MahjongPiece* b : free)
                if (a != b && a->CheckMatching(*b) == matching) return {a, b};
        return {nullptr, nullptr};
    }
    MahjongPiece* CoveredTile() {
        for (MahjongPiece* tile : Tiles())
            if (!Board().IsPieceAccessible(*tile)) return tile;
        return nullptr;
    }
};

TEST(TileGameManager, TouchOnACoveredTileChangesNothing) {
    PlayFixture game;
    // Slide a tile of the second layer half off the tile below: the lower tile shows, but its pivot stays
    // covered, so it is not free.
    MahjongPiece* lower = game.Tiles()[10];
    const platform::Vec3 at = lower->Owner().LocalPosition();
    MahjongPiece* upper = nullptr;
    for (MahjongPiece* t : game.Tiles())
        if (t->Owner().LocalPosition() == platform::Vec3{at.x, at.y, at.z - 1}) upper = t;
    ASSERT_NE(upper, nullptr);
    upper->Owner().SetLocalPosition({at.x + 0.6f, at.y, at.z - 1});
    ASSERT_FALSE(game.Board().IsPieceAccessible(*lower));
    const platform::Vec3 visible = lower->Owner().TransformPoint({-0.6f, 0, 0});
    const platform::Vec3 screen = game.camera->WorldToScreenPoint(visible);
    const auto hit = game.engine.GetPhysics().Raycast(game.camera->ScreenPointToRay({screen.x, screen.y}));
    ASSERT_TRUE(hit && hit->object == &lower->Owner()) << "the touch lands on the lower tile";

    const std::size_t sounds = game.SoundsPlayed();
    game.backend.TouchAt({screen.x, screen.y});
    game.Frames(2);
    EXPECT_EQ(game.SoundsPlayed(), sounds);
    EXPECT_EQ(lower->GetStatus(), Status::Normal);
    EXPECT_EQ(upper->GetStatus(), Status::Normal);
    EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Loaded);
    EXPECT_TRUE(game.redeal->IsInteractable());
    EXPECT_EQ(game.Moves(), "0");
}

TEST(TileGameManager, FirstTouchStartsPlayAndTouchingTheSelectedTileAgainDeselects) {
    PlayFixture game;
    EXPECT_TRUE(game.redeal->IsInteractable());
    EXPECT_FALSE(game.hint->IsInteractable());
    auto [tile, other] = game.FreePair(true);
    ASSERT_NE(tile, nullptr);
    const std::size_t sounds = game.SoundsPlayed();
    game.Touch(*tile);
    EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Playing);
    EXPECT_EQ(game.Moves(), "1") << "in the same frame";
    EXPECT_EQ(tile->GetStatus(), Status::Highlight);
    EXPECT_FALSE(game.redeal->IsInteractable());
    EXPECT_EQ(game.SoundsSince(sounds), std::vector<std::string>{"selected"});
    game.Release();
    EXPECT_TRUE(game.hint->IsInteractable()) << "from the next frame";

    game.Touch(*tile);
    game.Release();
    EXPECT_EQ(tile->GetStatus(), Status::Normal);
    EXPECT_EQ(game.Game().SelectedTile(), nullptr);
    EXPECT_EQ(game.Moves(), "1");
    EXPECT_EQ(game.SoundsSince(sounds), (std::vector<std::string>{"selected", "deselect"}));
}

TEST(TileGameManager, MatchingPairIsRemovedInTheSameFrameAndAMismatchReturnsBothToNormal) {
    PlayFixture game;
    auto [a, b] = game.FreePair(true);
    ASSERT_NE(a, nullptr);
    platform::Ref<MahjongPiece> ra = a, rb = b;
    game.Touch(*a);
    game.Release();
    const std::size_t sounds = game.SoundsPlayed();
    game.Touch(*b);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 142);
    EXPECT_EQ(game.Remaining(), "142") << "the counter shows it in the same frame";
    EXPECT_EQ(game.SoundsSince(sounds), std::vector<std::string>{"matching"});
    game.Release();

    auto [c, d] = game.FreePair(false);
    ASSERT_NE(c, nullptr);
    game.Touch(*c);
    game.Release();
    const std::size_t before = game.SoundsPlayed();
    game.Touch(*d);
    game.Release();
    EXPECT_EQ(c->GetStatus(), Status::Normal);
    EXPECT_EQ(d->GetStatus(), Status::Normal);
    EXPECT_EQ(game.Game().SelectedTile(), nullptr);
    EXPECT_EQ(game.SoundsSince(before), std::vector<std::string>{"mismatched"});
    EXPECT_EQ(game.Moves(), "2") << "a mismatched pair is one move";
}

TEST(TileGameManager, LastPairCompletesAndAHopelessBoardDeadlocks) {
    {
        PlayFixture game(Style::Flat);
        auto [a, b] = game.FreePair(true);
        game.KeepOnly([&](const MahjongPiece& t) { return &t == a || &t == b; });
        game.Touch(*a);
        game.Release();
        game.Touch(*b);
        EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Completed);
        EXPECT_EQ(game.Remaining(), "000");
    }
    {
        PlayFixture game(Style::Flat);
        // One matching pair and two tiles that match nothing.
        std::size_t kept = 0;
        game.KeepOnly([&](const MahjongPiece&) { return kept++ < 4; });
        auto tiles = game.Tiles();
        const std::pair<Type, int> faces[] = {
            {Type::Coin, 1}, {Type::Coin, 1}, {Type::Chain, 2}, {Type::Coin, 3}};
        for (int i = 0; i < 4; ++i) tiles[i]->SetTile(faces[i].first, faces[i].second);
        MahjongPiece *a = tiles[0], *b = tiles[1], *c = tiles[2];
        game.Touch(*a);
        game.Release();
        game.Touch(*b);
        EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Deadlocked);
        EXPECT_EQ(game.Remaining(), "002");
        game.Release();
        const float stopped = game.Board().TimeLapsed();
        const std::size_t sounds = game.SoundsPlayed();
        game.Touch(*c);
        game.Frames(60);
        EXPECT_EQ(c->GetStatus(), Status::Normal) << "touches are ignored once the game is over";
        EXPECT_EQ(game.SoundsPlayed(), sounds);
        EXPECT_EQ(game.Board().TimeLapsed(), stopped);
        EXPECT_EQ(game.Remaining(), "002");
        // The two left match nothing: no deal can help, so the reward is not to be offered and does nothing.
        EXPECT_TRUE(game.failed->IsShown());
        EXPECT_FALSE(game.Game().CanReshuffle());
        EXPECT_FALSE(game.Game().ReshuffleBoard());
        EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Deadlocked);
        EXPECT_TRUE(game.failed->IsShown());
    }
}

TEST(TileGameManager, TheReshuffleRewardLetsPlayGoOnAndALaterDeadlockIsReactedToAgain) {
    PlayFixture game(Style::Flat);
    // A pair to take; then two Chain 2, one of them under a Coin 3: stuck, but a deal can free a pair.
    const auto tiles = game.Arrange({{{-3, -4, 0}, Type::Coin, 1},
                                     {{3, -4, 0}, Type::Coin, 1},
                                     {{0, 4, 0}, Type::Chain, 2},
                                     {{0, 4, -1}, Type::Coin, 3},
                                     {{3, 4, 0}, Type::Chain, 2}});
    EXPECT_FALSE(game.failed->IsShown());
    EXPECT_FALSE(game.Game().CanReshuffle()) << "only a deadlocked board is reshuffled";
    EXPECT_FALSE(game.Game().ReshuffleBoard());
    game.Touch(*tiles[0]);
    game.Release();
    game.Touch(*tiles[1]);
    game.Release();
    ASSERT_EQ(game.Board().BoardStatus(), BoardStatus::Deadlocked);
    ASSERT_TRUE(game.failed->IsShown());
    EXPECT_TRUE(game.Game().CanReshuffle());
    game.Frames(120);  // two seconds on the failed panel, which the clock does not count
    const float stopped = game.Board().TimeLapsed();

    ASSERT_TRUE(game.Game().ReshuffleBoard());
    EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Playing);
    EXPECT_FALSE(game.failed->IsShown());
    EXPECT_FALSE(game.Game().CanReshuffle());
    EXPECT_EQ(game.Board().TimeLapsed(), stopped);
    game.Frames(60);
    EXPECT_EQ(game.Moves(), "1");
    EXPECT_EQ(game.Remaining(), "003");
    EXPECT_NEAR(game.Board().TimeLapsed(), stopped + 1, 0.05) << "the clock goes on from where it stopped";
    EXPECT_FALSE(game.failed->IsShown()) << "the deadlock that was lifted is not reacted to";

    // The freed pair, taken as the player takes it, leaves one tile: stuck again, and the panel shows again.
    const auto [one, two] = game.FreePair(true);
    ASSERT_TRUE(one && two);
    game.Touch(*one);
    game.Release();
    game.Touch(*two);
    game.Release();
    EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Deadlocked);
    EXPECT_TRUE(game.failed->IsShown());
    EXPECT_EQ(game.Moves(), "2");
    EXPECT_FALSE(game.Game().ReshuffleBoard()) << "one tile left";
}

TEST(TileGameManager, TheHintButtonShowsAPairFromTheFirstMoveForItsRealTime) {
    PlayFixture game;
    const auto highlighted = [&] {
        std::vector<MahjongPiece*> tiles;
        for (MahjongPiece* t : game.Tiles())
            if (t->GetStatus() == Status::Highlight) tiles.push_back(t);
        return tiles;
    };
    // Before the first move the button is off: a tap on it shows nothing and does not start play.
    game.Press(*game.hint);
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Loaded);

    // The first move selects a free tile (one that is not in the hint, so the hint shows beside it).
    MahjongPiece* selected = nullptr;
    for (MahjongPiece* t : game.Tiles())
        if (game.Board().IsPieceAccessible(*t) &&
            t != game.Board().GetHints(LayoutBoardManager::HintsOrder::First) &&
            t != game.Board().GetHints(LayoutBoardManager::HintsOrder::Second))
            selected = t;
    ASSERT_NE(selected, nullptr);
    game.Touch(*selected);
    game.Release();
    ASSERT_TRUE(game.hint->IsInteractable());
    game.engine.GetTime().SetTimeScale(0);  // the hint lasts its real time even while game time stands
    game.Press(*game.hint);
    // No pair has been removed yet, and still the hint is a pair the player can take.
    std::vector<MahjongPiece*> shown = highlighted();
    std::erase(shown, selected);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0]->CheckMatching(*shown[1]));
    for (MahjongPiece* t : shown) EXPECT_TRUE(game.Board().IsPieceAccessible(*t));
    game.Frames(54);  // 0.9 s after the click
    EXPECT_EQ(highlighted().size(), 3u);
    game.Frames(7);
    EXPECT_EQ(highlighted(), std::vector<MahjongPiece*>{selected}) << "the selection stays";

    // A touch on a free tile clears the hint at once: here the selected tile, touched again to deselect it.
    game.Press(*game.hint);
    ASSERT_EQ(highlighted().size(), 3u);
    game.Touch(*selected);
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(game.Game().SelectedTile(), nullptr);
}

TEST(TileGameManager, SelectedTileThatIsAlsoAHintStaysSelectedAndIsNeverComparedWithItself) {
    PlayFixture game;
    auto [a, b] = game.FreePair(true);
    game.Touch(*a);
    game.Release();
    game.Touch(*b);
    game.Release();
    MahjongPiece* one = game.Board().GetHints(LayoutBoardManager::HintsOrder::First);
    MahjongPiece* two = game.Board().GetHints(LayoutBoardManager::HintsOrder::Second);
    game.Touch(*one);  // select a hint tile, then ask for the hint
    game.Release();
    game.Game().ShowHints();
    game.Frames(70);  // the hint clears itself
    EXPECT_EQ(one->GetStatus(), Status::Highlight) << "the selected tile keeps its highlight";
    EXPECT_EQ(two->GetStatus(), Status::Normal);
    EXPECT_EQ(game.Game().SelectedTile(), one);
    const int remaining = game.Board().MahjongPiecesCount();
    game.Touch(*one);  // touching it again deselects; it is not matched with itself
    game.Release();
    EXPECT_EQ(one->GetStatus(), Status::Normal);
    EXPECT_EQ(game.Board().MahjongPiecesCount(), remaining);
}

TEST(TileGameManager, CountersFormatTheirNumbers) {
    PlayFixture game(Style::Flat);
    EXPECT_EQ(game.Remaining(), "144");
    EXPECT_EQ(game.Moves(), "0");
    EXPECT_EQ(game.Duration(), "0");
    game.Frames(static_cast<int>(std::lround(12.4 * 60)));
    EXPECT_EQ(game.Duration(), "12");
    std::size_t kept = 0;
    game.KeepOnly([&](const MahjongPiece&) { return kept++ < 8; });
    game.Frames(1);
    EXPECT_EQ(game.Remaining(), "008");
}

TEST(TileGameManager, StrayTouchesAreIgnoredSafely) {
    PlayFixture game;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const platform::Vec2 points[] = {{-50, -50}, {1e9f, 1e9f}, {270, 5}, {nan, 3}, {-1e30f, 1e30f}};
    for (platform::Vec2 p : points) {
        game.backend.TouchAt(p);
        game.Frames(2);
    }
    // Two tiles and many fingers in one frame: only the first touch counts.
    auto [a, b] = game.FreePair(true);
    for (int finger = 0; finger < 12; ++finger)
        game.backend.BeginTouch(finger, finger == 0 ? game.ScreenPointOf(*a) : game.ScreenPointOf(*b));
    game.Frames(1);
    EXPECT_EQ(a->GetStatus(), Status::Highlight);
    EXPECT_EQ(b->GetStatus(), Status::Normal);
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 144);
}

// The back key, held, asks the pause menu to show in every frame; the menu's own delay lets it toggle at most
// once per half second of real time. While it shows, touches on the board do nothing and the clock runs on.
// The entry the keyboard selects through keeps a touch's rules: a free tile, of a board in play, while the
// pause menu is hidden; and the counters show the move at once, as after a touch.
TEST(TileGameManager, TouchTileTakesOnlyWhatATouchWouldTake) {
    PlayFixture game;
    MahjongPiece* covered = game.CoveredTile();
    const auto [one, two] = game.FreePair(false);
    ASSERT_TRUE(covered && one && two);
    EXPECT_FALSE(game.Game().TouchTile(*covered));
    EXPECT_EQ(covered->GetStatus(), Status::Normal);

    game.Frames(40);
    game.Game().ShowPauseMenu();
    game.Frames(40);
    EXPECT_FALSE(game.Game().TouchTile(*one)) << "not while the pause menu shows";
    game.pause->Show(false);
    game.Frames(1);

    EXPECT_TRUE(game.Game().TouchTile(*one));
    EXPECT_EQ(one->GetStatus(), Status::Highlight);
    EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Playing);
    EXPECT_EQ(game.Moves(), "1") << "in the same frame";
    EXPECT_FALSE(game.redeal->IsInteractable());

    game.Board().SetBoardStatus(BoardStatus::Deadlocked);
    EXPECT_FALSE(game.Game().TouchTile(*two)) << "not once the game has ended";
    EXPECT_EQ(two->GetStatus(), Status::Normal);
}

TEST(TileGameManager, TheBackKeyOpensThePauseMenuWhichHoldsOffTouchesWhileTheClockRunsOn) {
    PlayFixture game;
    game.Frames(40);  // past the delay the start's hide request began
    game.backend.PressKey(platform::Key::Escape);
    game.Frames(1);
    EXPECT_TRUE(game.pause->IsShown());
    // Held for 1.5 s: the menu changes at most once per 0.5 s (it closes itself on the back key too), and no
    // touch is taken in those frames, shown or not.
    const auto [held, partner] = game.FreePair(true);
    ASSERT_TRUE(held && partner);
    int toggles = 0;
    bool shown = true;
    for (int frame = 0; frame < 90; ++frame) {
        if (frame % 10 == 0) game.backend.TouchAt(game.ScreenPointOf(*held));
        game.Frames(1);
        if (game.pause->IsShown() != shown) ++toggles, shown = !shown;
    }
    EXPECT_LE(toggles, 3);
    EXPECT_EQ(held->GetStatus(), Status::Normal) << "no touch is taken while the back key is held";
    game.backend.ReleaseKey(platform::Key::Escape);
    game.Frames(40);
    if (!game.pause->IsShown()) game.Game().ShowPauseMenu(), game.Frames(1);
    ASSERT_TRUE(game.pause->IsShown());

    const auto [one, two] = game.FreePair(true);
    ASSERT_TRUE(one && two);
    const float before = game.Board().TimeLapsed();
    game.Touch(*one);
    game.Release();
    EXPECT_EQ(one->GetStatus(), Status::Normal) << "a touch while paused selects nothing";
    EXPECT_EQ(game.Moves(), "0");
    game.Frames(60);
    EXPECT_GT(game.Board().TimeLapsed(), before + 0.9f) << "the clock runs on";
    EXPECT_EQ(game.Duration(), platform::FormatNumber("{0:F0}", game.Board().TimeLapsed()));
}

TEST(TileGameManager, AGameScreenWithoutAPauseMenuIsRefusedWithAClearMessage) {
    std::vector<std::string> reports;
    testing::GameFixture game({.board = {.style = Style::Flat, .interval = 0, .seed = 3}, .pauseMenu = false},
                              [&](platform::Engine& engine) {
                                  engine.GetApplication().reportSink = [&](const std::string& line) {
                                      reports.push_back(line);
                                  };
                              });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no pause menu"), std::string::npos) << reports[0];
    ASSERT_TRUE(game.RunUntilLoaded());
    game.Frames(2);
    EXPECT_EQ(game.Remaining(), "") << "the controller never ran";
    game.Touch(*game.Tiles().front());
    EXPECT_EQ(game.Tiles().front()->GetStatus(), Status::Normal);
}

}  // namespace
}  // namespace verdel
