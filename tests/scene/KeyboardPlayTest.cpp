// Playing the shipped scene by keys alone: the focus ring over the free tiles, Enter on the tiles and the
// dialogs, the keys resting under the pause menu and the help, and the help shown at the first start.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.hpp"
#include "SceneFixture.hpp"
#include "platform/PreferencesStore.hpp"
#include "scene/FirstStartHelp.hpp"
#include "scores/ScoreScene.hpp"

namespace verdel {
namespace {

namespace fs = std::filesystem;
using Style = LayoutBoardManager::BoardTilingStyle;
using BoardStatus = LayoutBoardManager::BoardStatusValues;
using Direction = scene::KeyboardPlay::Direction;
using platform::Key;

constexpr Direction kDirections[] = {Direction::Left, Direction::Right, Direction::Up, Direction::Down};

Key KeyOf(Direction direction) {
    switch (direction) {
        case Direction::Left:
            return Key::Left;
        case Direction::Right:
            return Key::Right;
        case Direction::Up:
            return Key::Up;
        case Direction::Down:
            break;
    }
    return Key::Down;
}

platform::TexturePtr Picture(const std::string& name) {
    return std::make_shared<platform::Texture>(name, 1, 1, platform::PackRgba(9, 9, 9));
}

struct Keys : testing::SceneFixture {
    explicit Keys(Style style = Style::Flat, std::uint64_t seed = 5)
        : SceneFixture(style, 0, seed, [](scene::GameSceneOptions& o) {
              o.promo = {.banners = {Picture("banner")},
                         .interstitialPortrait = Picture("interstitial"),
                         .interstitialLandscape = {},
                         .rewardedPortrait = Picture("rewarded"),
                         .rewardedLandscape = {}};
          }) {
        EXPECT_TRUE(RunUntilLoaded());
        Frames(40);  // past the pause menu's delay after the start
    }
    scene::KeyboardPlay& Keyboard() { return *handles.keyboard; }
    // Presses the key for one frame and lets it go in the next.
    void Tap(Key key, bool ctrl = false) {
        if (ctrl) backend.PressKey(Key::Ctrl);
        backend.PressKey(key);
        Frames(1);
        backend.ReleaseKey(key);
        if (ctrl) backend.ReleaseKey(Key::Ctrl);
        Frames(1);
    }
    void Arrow(Direction direction) { Tap(KeyOf(direction)); }
    bool Showing(const char* view) {
        const platform::SceneObject* hub = engine.FindRoot("Ad Hub");
        const platform::SceneObject* found = hub ? hub->Find(view) : nullptr;
        return found && found->ActiveInHierarchy();
    }
    // The arrows that lead the ring from `from` to `to` over the free tiles as they are now, found by
    // following the ring's own rule; none when `to` cannot be reached.
    std::optional<std::vector<Direction>> PathBetween(MahjongPiece* from, MahjongPiece* to) {
        const auto tiles = Keyboard().FreeTilesOnScreen();
        std::map<MahjongPiece*, std::vector<Direction>> paths{{from, {}}};
        std::deque<MahjongPiece*> queue{from};
        while (!queue.empty()) {
            MahjongPiece* at = queue.front();
            queue.pop_front();
            if (at == to) return paths[at];
            for (Direction direction : kDirections) {
                MahjongPiece* next =
                    scene::KeyboardPlay::NearestInDirection(tiles, ScreenPointOf(*at), direction);
                if (!next || paths.contains(next)) continue;
                paths[next] = paths[at];
                paths[next].push_back(direction);
                queue.push_back(next);
            }
        }
        return std::nullopt;
    }
    // Moves the ring to `target` with the arrows; false when it does not get there.
    bool RingTo(MahjongPiece* target) {
        const auto path = PathBetween(Keyboard().Focused(), target);
        if (!path) return false;
        for (Direction direction : *path) Arrow(direction);
        return Keyboard().Focused() == target;
    }
    std::vector<MahjongPiece*> FreeTiles() {
        std::vector<MahjongPiece*> free;
        for (MahjongPiece* tile : Tiles())
            if (Board().IsPieceAccessible(*tile)) free.push_back(tile);
        return free;
    }
};

// Whether `to` lies within 45° of the arrow from `from`, on the screen.
bool InDirection(platform::Vec2 from, platform::Vec2 to, Direction direction) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float along = direction == Direction::Left    ? -dx
                        : direction == Direction::Right ? dx
                        : direction == Direction::Up    ? -dy
                                                        : dy;
    const float aside = direction == Direction::Left || direction == Direction::Right ? dy : dx;
    return along > 0 && std::fabs(aside) <= along * 1.0001f;
}

TEST(KeyboardPlay, TheArrowsVisitOnlyFreeTilesEachTheNearestInTheArrowsDirection) {
    Keys game(Style::Pyramid, 3);
    EXPECT_EQ(game.Keyboard().Focused(), nullptr) << "no ring before the first key";
    game.Arrow(Direction::Right);
    ASSERT_NE(game.Keyboard().Focused(), nullptr) << "the first arrow shows the ring";
    // A walk that goes back and forth and round the board's edges.
    const Direction walk[] = {Direction::Up,    Direction::Up,    Direction::Left, Direction::Left,
                              Direction::Left,  Direction::Left,  Direction::Left, Direction::Down,
                              Direction::Right, Direction::Down,  Direction::Down, Direction::Right,
                              Direction::Right, Direction::Right, Direction::Up,   Direction::Right,
                              Direction::Right, Direction::Right, Direction::Down, Direction::Left};
    int moved = 0, stayed = 0;
    for (int round = 0; round < 3; ++round)
        for (Direction direction : walk) {
            MahjongPiece* before = game.Keyboard().Focused();
            const platform::Vec2 from = game.ScreenPointOf(*before);
            std::optional<float> nearest;
            for (MahjongPiece* tile : game.FreeTiles()) {
                const platform::Vec2 to = game.ScreenPointOf(*tile);
                if (tile != before && InDirection(from, to, direction)) {
                    const float distance = std::hypot(to.x - from.x, to.y - from.y);
                    nearest = nearest ? std::min(*nearest, distance) : distance;
                }
            }
            game.Arrow(direction);
            MahjongPiece* after = game.Keyboard().Focused();
            ASSERT_NE(after, nullptr);
            ASSERT_TRUE(game.Board().IsPieceAccessible(*after)) << "the ring is on free tiles only";
            if (!nearest) {
                EXPECT_EQ(after, before) << "no free tile that way: the ring stays";
                ++stayed;
                continue;
            }
            const platform::Vec2 to = game.ScreenPointOf(*after);
            EXPECT_TRUE(InDirection(from, to, direction));
            EXPECT_NEAR(std::hypot(to.x - from.x, to.y - from.y), *nearest, 0.01f) << "the nearest one";
            ++moved;
        }
    EXPECT_GT(moved, 20);
    EXPECT_GT(stayed, 0) << "the walk reached an edge";

    // The ring shows around the tile's face.
    const platform::SceneObject* ring = game.engine.FindRoot("Focus Ring");
    ASSERT_TRUE(ring && ring->ActiveInHierarchy());
    const MahjongPiece& focused = *game.Keyboard().Focused();
    const platform::Vec3 face = game.camera->WorldToScreenPoint(focused.Owner().WorldPosition() -
                                                                platform::Vec3{0, 0, scene::kTileBody.z / 2});
    const platform::Vec3 shown = game.camera->WorldToScreenPoint(ring->WorldPosition());
    EXPECT_NEAR(shown.x, face.x, 0.5f);
    EXPECT_NEAR(shown.y, face.y, 0.5f);
}

TEST(KeyboardPlay, AWholeGameAndTheStartOfTheNextArePlayedWithTheKeysAlone) {
    Keys game;
    game.Arrow(Direction::Down);
    for (int pair = 0; pair < 72; ++pair) {
        ASSERT_NE(game.Keyboard().Focused(), nullptr) << "pair " << pair;
        // A matching pair the ring can reach: the first tile from the ring, the second from the first.
        MahjongPiece *first = nullptr, *second = nullptr;
        for (MahjongPiece* a : game.FreeTiles())
            for (MahjongPiece* b : game.FreeTiles())
                if (!first && a != b && a->CheckMatching(*b) &&
                    game.PathBetween(game.Keyboard().Focused(), a) && game.PathBetween(a, b))
                    first = a, second = b;
        ASSERT_TRUE(first && second) << "pair " << pair;
        const int before = game.Board().MahjongPiecesCount();
        ASSERT_TRUE(game.RingTo(first));
        game.Tap(pair % 2 ? Key::Space : Key::Enter);
        ASSERT_EQ(game.handles.game->SelectedTile(), first);
        ASSERT_TRUE(game.RingTo(second));
        const platform::Vec2 gone = game.ScreenPointOf(*second);
        game.Tap(Key::Enter);
        ASSERT_EQ(game.Board().MahjongPiecesCount(), before - 2) << "pair " << pair;
        if (game.Board().MahjongPiecesCount() == 0) break;
        // The ring moved to the free tile nearest to where the second tile was.
        MahjongPiece* focused = game.Keyboard().Focused();
        ASSERT_NE(focused, nullptr);
        const auto distance = [&](MahjongPiece* tile) {
            const platform::Vec2 p = game.ScreenPointOf(*tile);
            return std::hypot(p.x - gone.x, p.y - gone.y);
        };
        for (MahjongPiece* tile : game.FreeTiles()) ASSERT_LE(distance(focused), distance(tile) + 0.01f);
    }
    ASSERT_EQ(game.Board().BoardStatus(), BoardStatus::Completed);
    game.Frames(1);
    EXPECT_TRUE(game.handles.scores.menu->IsShown());
    EXPECT_EQ(game.Keyboard().Focused(), nullptr) << "no ring on an ended game";

    game.Tap(Key::N);
    EXPECT_TRUE(game.Showing("Interstitial")) << "the promotion between the games, as with the button";
    game.Tap(Key::Enter);
    EXPECT_FALSE(game.Showing("Interstitial"));
    ASSERT_TRUE(game.RunUntilLoaded());
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 144);
    game.Arrow(Direction::Up);
    EXPECT_NE(game.Keyboard().Focused(), nullptr) << "the next game is played by keys too";
}

// Enter over an end-of-game panel presses its new-game button, which brings the promotion between games.
TEST(KeyboardPlay, EnterOverTheScoreBoardOrTheFailedPanelStartsTheNextGame) {
    for (const bool stuck : {false, true}) {
        SCOPED_TRACE(stuck ? "failed panel" : "score board");
        Keys game;
        const testing::StuckFour four = testing::FindStuckFour(game.Tiles());
        ASSERT_TRUE(four.Found());
        game.KeepOnly([&](const MahjongPiece& t) {
            return &t == four.one || &t == four.two || (stuck && four.Holds(t));
        });
        game.Arrow(Direction::Left);
        ASSERT_TRUE(game.RingTo(four.one));
        game.Tap(Key::Enter);
        ASSERT_TRUE(game.RingTo(four.two));
        game.Tap(Key::Enter);
        game.Frames(1);
        EXPECT_EQ(game.handles.scores.menu->IsShown(), !stuck);
        EXPECT_EQ(game.handles.panels.failed->IsShown(), stuck);
        game.Tap(Key::Enter);
        EXPECT_TRUE(game.Showing("Interstitial"));
        game.Tap(Key::Enter);
        EXPECT_FALSE(game.Showing("Interstitial"));
        EXPECT_TRUE(game.RunUntilLoaded());
    }
}

TEST(KeyboardPlay, KeysRestWhileThePauseMenuOrTheHelpIsShown) {
    for (const Key opener : {Key::Escape, Key::F1}) {
        const bool help = opener == Key::F1;
        SCOPED_TRACE(help ? "help" : "pause menu");
        Keys game;
        game.Arrow(Direction::Right);
        MahjongPiece* focused = game.Keyboard().Focused();
        ASSERT_NE(focused, nullptr);
        game.Tap(opener);
        ASSERT_TRUE(help ? game.handles.panels.help->IsShown() : game.handles.panels.pause->IsShown());
        game.Frames(40);
        for (const Key key : {Key::Right, Key::Down, Key::H, Key::N}) game.Tap(key);
        game.Tap(Key::Q, true);
        if (!help)
            for (const Key key : {Key::Enter, Key::Space, Key::F1}) game.Tap(key);  // these close the help
        EXPECT_EQ(game.Keyboard().Focused(), focused) << "the ring stays";
        EXPECT_EQ(game.handles.game->SelectedTile(), nullptr) << "nothing is selected";
        EXPECT_FALSE(game.engine.GetApplication().QuitRequested());
        // The help closes with Enter, the pause menu with Escape; then the keys play again.
        game.Tap(help ? Key::Enter : Key::Escape);
        EXPECT_FALSE(game.handles.panels.help->IsShown());
        EXPECT_FALSE(game.handles.panels.pause->IsShown());
        game.Tap(Key::Enter);
        EXPECT_EQ(game.handles.game->SelectedTile(), focused);
    }
}

// The pause menu's Help row shows the help over the menu, which stays open under it; Escape steps back
// from the help to the menu and then to the game.
TEST(KeyboardPlay, ThePauseMenusHelpRowShowsTheHelpAndEscapeStepsBackOneAtATime) {
    Keys game;
    game.Tap(Key::Escape);
    ASSERT_TRUE(game.handles.panels.pause->IsShown());
    for (const auto& button : game.handles.panels.buttons)
        if (button && button->Owner().Name() == "Help") game.Press(*button);
    EXPECT_TRUE(game.handles.panels.help->IsShown());
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 0) << "game time stands still, as under the about text";
    game.Frames(40);
    game.Tap(Key::Escape);
    EXPECT_FALSE(game.handles.panels.help->IsShown());
    EXPECT_TRUE(game.handles.panels.pause->IsShown());
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 1);
    game.Frames(40);
    game.Tap(Key::Escape);
    EXPECT_FALSE(game.handles.panels.pause->IsShown());
}

TEST(KeyboardPlay, ATouchHidesTheRingAndCtrlQQuits) {
    Keys game;
    game.Arrow(Direction::Up);
    MahjongPiece* focused = game.Keyboard().Focused();
    ASSERT_NE(focused, nullptr);
    MahjongPiece* touched =
        game.FreeTiles().front() == focused ? game.FreeTiles().back() : game.FreeTiles().front();
    game.Touch(*touched);
    EXPECT_EQ(game.handles.game->SelectedTile(), touched);
    EXPECT_EQ(game.Keyboard().Focused(), nullptr);
    EXPECT_FALSE(game.engine.FindRoot("Focus Ring")->ActiveInHierarchy());
    game.Release();
    game.Tap(Key::Q);
    EXPECT_FALSE(game.engine.GetApplication().QuitRequested()) << "Q alone does nothing";
    game.Tap(Key::Q, true);
    EXPECT_TRUE(game.engine.GetApplication().QuitRequested());
}

TEST(KeyboardPlay, UAndCtrlZUndoTheLastPairAndZAloneDoesNothing) {
    Keys game;
    const auto takeAPair = [&] {
        MahjongPiece* one = game.Board().GetHints(LayoutBoardManager::HintsOrder::First);
        MahjongPiece* two = game.Board().GetHints(LayoutBoardManager::HintsOrder::Second);
        ASSERT_TRUE(one && two);
        for (MahjongPiece* tile : {one, two}) {
            ASSERT_TRUE(game.RingTo(tile));
            game.Tap(Key::Enter);
        }
    };
    game.Arrow(Direction::Up);
    takeAPair();
    takeAPair();
    ASSERT_EQ(game.Board().MahjongPiecesCount(), 140);
    game.Tap(Key::Z);
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 140) << "Z alone does nothing";
    game.Tap(Key::Z, true);
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 142);
    game.Tap(Key::U);
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 144);
    game.Tap(Key::U);
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 144) << "back at the deal: nothing more to undo";
}

// A game screen on a real preferences database in a temporary folder, with the first start's help.
struct FirstStart : testing::BoardRun {
    explicit FirstStart(const fs::path& file, float interval = 0) : BoardRun(3) {
        engine.SetPreferences(std::make_unique<platform::PreferencesStore>(
            file, [this](const std::string& line) { messages.push_back(line); }));
        options.style = Style::Flat;
        options.tileCreateInterval = interval;
        options.faces = testing::DistinctFaces(scene::FaceOffsets::Count);
        options.helpAtFirstStart = true;
        engine.LoadScene([this](platform::Engine& e) { handles = scene::BuildGameScene(e, options); });
        board = handles.board;
        camera = handles.camera;
        Frames(2);
    }
    bool HelpShown() { return handles.panels.help->IsShown(); }
    // The help closes with Enter and the board is laid and dealt.
    bool PlayableAfterTheHelp() {
        backend.PressKey(Key::Enter);
        Frames(1);
        backend.ReleaseKey(Key::Enter);
        return !HelpShown() && RunUntilLoaded();
    }

    std::vector<std::string> messages;
    scene::GameSceneOptions options;
    scene::GameSceneHandles handles;
};

TEST(FirstStartHelp, ShowsAtTheFirstStartOnly) {
    testing::TempFolder folder;
    const fs::path file = folder.Path() / "preferences.sqlite";
    {
        FirstStart first(file, LayoutBoardManager::kDefaultTileCreateInterval);
        EXPECT_TRUE(first.HelpShown());
        first.Frames(60);
        EXPECT_EQ(first.Board().MahjongPiecesCount(), 0) << "game time stands still: the laying waits";
        EXPECT_TRUE(first.PlayableAfterTheHelp());
    }
    FirstStart second(file);
    EXPECT_FALSE(second.HelpShown());
    EXPECT_TRUE(second.RunUntilLoaded());
    EXPECT_EQ(second.engine.Preferences().GetInt(scene::FirstStartHelp::KEY_HELPSHOWN), 1);
}

TEST(FirstStartHelp, ADamagedPreferencesFileIsSetAsideAndTheGameStarts) {
    testing::TempFolder folder;
    const fs::path file = folder.Path() / "preferences.sqlite";
    std::ofstream(file) << "not a database, though it has the name of one";
    FirstStart start(file);
    ASSERT_EQ(start.messages.size(), 1u);
    EXPECT_NE(start.messages[0].find("damaged"), std::string::npos) << start.messages[0];
    EXPECT_TRUE(start.HelpShown()) << "what the player had is gone, so the help shows again";
    EXPECT_TRUE(start.PlayableAfterTheHelp());
}

TEST(FirstStartHelp, AReadOnlyPreferencesFileStillStartsTheGame) {
    testing::TempFolder folder;
    const fs::path file = folder.Path() / "data" / "preferences.sqlite";
    { platform::PreferencesStore(file).SetInt("UISETTINGS_AUDIOENABLE", 1); }
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(file.parent_path(), fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const testing::ChildReport child = testing::RunInChild([&] {
        if (!testing::DropToNobody()) return std::string("could not drop to nobody");
        FirstStart start(file);
        std::string report = std::to_string(start.messages.size()) + "\n";
        report += start.HelpShown() ? "help\n" : "no help\n";
        report += start.PlayableAfterTheHelp() ? "playable\n" : "stuck\n";
        return report;
    });
    ASSERT_EQ(child.failure, "");
    EXPECT_EQ(child.text, "1\nhelp\nplayable\n")
        << "one message says changes are not saved; the game goes on";
}

}  // namespace
}  // namespace verdel
