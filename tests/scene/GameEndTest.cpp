// The end of a game in the shipped scene: a cleared board shows the score board with the new result
// submitted once and highlighted; a stuck board submits nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "SceneFixture.hpp"
#include "platform/PreferencesStore.hpp"
#include "scene/Widgets.hpp"

namespace verdel {
namespace {

using Style = LayoutBoardManager::BoardTilingStyle;
using BoardStatus = LayoutBoardManager::BoardStatusValues;

// Plays the shipped scene to its two ends, cleared and stuck, and checks what is shown, heard and
// recorded. The fixture loads a flat board at level 102 with named end sounds and a fixed local
// clock, so the recorded date is known in advance. KeepOnly cuts the board to a few tiles, and
// touching a matching pair then settles the board's status at once, while sounds, panels and
// scores follow in later frames. The tests therefore check the status before running frames and
// the reactions after.
struct GameEnd : testing::SceneFixture {
    GameEnd()
        : SceneFixture(Style::Flat, 0, 5, [](scene::GameSceneOptions& o) {
              o.levelCode = 102;
              o.sndCompleted = testing::NamedClip("completed");
              o.sndDeadLocked = testing::NamedClip("deadlocked");
          }) {
        engine.GetTime().SetLocalClock([] { return platform::LocalDateTime{2024, 3, 7, 21, 7, 0}; });
        EXPECT_TRUE(RunUntilLoaded());
        Frames(1);
    }
    // Leaves the two given tiles and plays them.
    void PlayLastPair(MahjongPiece& one, MahjongPiece& two) {
        KeepOnly([&](const MahjongPiece& tile) { return &tile == &one || &tile == &two; });
        Touch(one);
        Release();
        Touch(two);
    }
    // Counts entries in the audio history, so a sound played twice gives 2 and one that never
    // played gives 0.
    int Played(const std::string& name) {
        const auto& history = engine.GetAudio().History();
        return static_cast<int>(std::count_if(history.begin(), history.end(),
                                              [&](const auto& sound) { return sound.clipName == name; }));
    }
    ScoreVerdelMahjongTile& ByTime() { return *handles.scores.byTime; }
};

// Returns the first ordered pair whose match result equals the argument. A tile is never paired
// with itself, and two nulls come back when nothing fits, so callers assert on both pointers
// before using them.
std::pair<MahjongPiece*, MahjongPiece*> MatchingPair(const std::vector<MahjongPiece*>& tiles, bool matching) {
    for (MahjongPiece* a : tiles)
        for (MahjongPiece* b : tiles)
            if (a != b && a->CheckMatching(*b) == matching) return {a, b};
    return {nullptr, nullptr};
}

TEST(GameEnd, ClearingTheBoardShowsTheScoreBoardWithTheResultSubmittedOnceAndHighlighted) {
    GameEnd game;
    const auto [one, two] = MatchingPair(game.Tiles(), true);
    ASSERT_TRUE(one && two);
    EXPECT_FALSE(game.handles.scores.menu->IsShown());
    game.PlayLastPair(*one, *two);
    ASSERT_EQ(game.Board().BoardStatus(), BoardStatus::Completed);
    EXPECT_FALSE(game.handles.scores.menu->IsShown()) << "the reaction comes in the next frame";
    // New game stays locked between the last match and the reaction one frame later, then opens
    // together with the score board.
    EXPECT_FALSE(game.handles.hud.newGame->IsInteractable());
    game.Frames(1);
    EXPECT_TRUE(game.handles.scores.menu->IsShown());
    EXPECT_TRUE(game.handles.hud.newGame->IsInteractable());
    EXPECT_FALSE(game.handles.panels.failed->IsShown());
    EXPECT_EQ(game.Played("completed"), 1);
    // Half a second or so of further frames would expose a completion reaction that repeats while
    // the board stays Completed.
    game.Frames(30);
    EXPECT_EQ(game.Played("completed"), 1) << "once per game";
    EXPECT_EQ(game.Played("deadlocked"), 0);

    float time = 0;
    std::int32_t moves = 0;
    std::string date;
    for (ScoreVerdelMahjongTile* store :
         {game.handles.scores.byTime.get(), game.handles.scores.byMoves.get()}) {
        ASSERT_TRUE(store->Check(102, 1, time, moves, date));
        EXPECT_EQ(moves, 1);
        EXPECT_EQ(date, "2024/03/07 21:07:00");
        EXPECT_NEAR(time, game.Board().TimeLapsed(), 1e-4);
        EXPECT_FALSE(store->Check(102, 2, time, moves, date)) << "submitted exactly once";
        EXPECT_FALSE(store->Check(101, 1, time, moves, date)) << "under the scene's level only";
    }
    // The rows show the new result, highlighted, and the empty ranks "---".
    int highlighted = 0, empty = 0;
    // The new result takes rank 1, so its date turns up once per table. Ranks 2 and 3 leave 2
    // tables * 2 ranks * 2 columns = 8 dashes; their date cells must read something else.
    for (const auto& text : game.handles.scores.texts) {
        if (text->GetText() == "2024/03/07 21:07:00") {
            ++highlighted;
            EXPECT_NE(text->GetColor(), scene::kValueColor);
        }
        if (text->GetText() == "---") ++empty;
    }
    EXPECT_EQ(highlighted, 2) << "in both tables";
    EXPECT_EQ(empty, 2 * 2 * 2) << "time and moves of ranks 2 and 3 in both tables";
    // The result is the player's: it is in the database, for the next start.
    EXPECT_EQ(game.engine.Preferences().GetString("VERDELMAHJONGTILE_BYMOVES_LVL0102_RNK01_DATETIME"),
              "2024/03/07 21:07:00");
}

TEST(GameEnd, AStuckBoardPlaysTheDeadlockSoundAndSubmitsNothing) {
    GameEnd game;
    // Two tiles that do not match, and a third: after a matching pair goes, nothing free matches.
    const auto [one, two] = MatchingPair(game.Tiles(), true);
    ASSERT_TRUE(one && two);
    MahjongPiece* odd = nullptr;
    for (MahjongPiece* tile : game.Tiles())
        if (!tile->CheckMatching(*one) && tile != one && tile != two) odd = tile;
    ASSERT_TRUE(odd);
    MahjongPiece* other = nullptr;
    for (MahjongPiece* tile : game.Tiles())
        if (tile != odd && tile != one && tile != two && !tile->CheckMatching(*odd) &&
            !tile->CheckMatching(*one))
            other = tile;
    ASSERT_TRUE(other);
    // Four tiles are kept so that two remain after the pair goes: the board is then not empty,
    // which would make it Completed, and the two left do not match, so it is Deadlocked.
    game.KeepOnly([&](const MahjongPiece& t) { return &t == one || &t == two || &t == odd || &t == other; });
    game.Touch(*one);
    game.Release();
    game.Touch(*two);
    ASSERT_EQ(game.Board().BoardStatus(), BoardStatus::Deadlocked);
    game.Frames(2);
    EXPECT_EQ(game.Played("deadlocked"), 1);
    EXPECT_EQ(game.Played("completed"), 0);
    EXPECT_TRUE(game.handles.panels.failed->IsShown());
    EXPECT_TRUE(game.handles.hud.newGame->IsInteractable());
    EXPECT_FALSE(game.handles.scores.menu->IsShown());
    float time = 0;
    std::int32_t moves = 0;
    std::string date;
    // A first result would land at rank 1, so an empty rank 1 rules out a submission to this table
    // under the scene's level.
    EXPECT_FALSE(game.ByTime().Check(102, 1, time, moves, date));
}

}  // namespace
}  // namespace verdel
