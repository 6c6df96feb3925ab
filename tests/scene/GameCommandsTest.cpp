// The game screen's commands in the shipped scene: a new game (its music, its head picture, its counters),
// the about panel's frozen time, quitting, and the developers' self-test key.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.hpp"
#include "platform/NumberFormat.hpp"
#include "platform/PreferencesStore.hpp"
#include "ui/MenuAbout.hpp"

namespace verdel {
namespace {

using Style = LayoutBoardManager::BoardTilingStyle;
using BoardStatus = LayoutBoardManager::BoardStatusValues;

platform::TexturePtr Picture(const std::string& name) {
    return std::make_shared<platform::Texture>(name, 1, 1, platform::PackRgba(1, 2, 3));
}

// A game of the shipped scene with music and head pictures, laid at once.
struct Game : testing::SceneFixture {
    explicit Game(bool developerKeys = false)
        : SceneFixture(Style::Flat, 0, 9, [developerKeys](scene::GameSceneOptions& o) {
              o.music = {testing::NamedClip("piece 1", 30), testing::NamedClip("piece 2", 30)};
              o.pictures.heads = {Picture("head 1"), Picture("head 2"), Picture("head 3"), Picture("head 4")};
              o.developerKeys = developerKeys;
          }) {
        EXPECT_TRUE(RunUntilLoaded());
        Frames(70);  // the first sight of the board, the music's first check, the pause menu's delay
    }
    const platform::Texture* Head() {
        const platform::SceneObject* head = engine.FindRoot("Head");
        return head ? head->Get<platform::Renderer>()->GetMaterial().MainTexture().get() : nullptr;
    }
    void Press(const platform::Ref<platform::Button>& button) { BoardRun::Press(*button); }
    platform::Ref<platform::Button> PanelButton(const std::string& label) {
        for (const auto& button : handles.panels.buttons)
            if (button && button->Owner().Name() == label) return button;
        return {};
    }
};

TEST(GameCommands, ANewGameKeepsMusicOffWhenThePlayerSwitchedItOffAndRestartsItInOrderOtherwise) {
    Game game;
    ASSERT_TRUE(game.handles.music);
    EXPECT_TRUE(game.handles.music->IsSequential()) << "the music starts with the first board";
    const auto& history = game.engine.GetAudio().History();
    EXPECT_TRUE(std::any_of(history.begin(), history.end(), [](const auto& s) {
        return s.clipName == "piece 1";
    })) << "the first piece plays";

    // Music on: a new game stops it and it comes back in list order with the new board.
    game.handles.game->ReloadLevel();
    EXPECT_TRUE(game.handles.music->IsIdle()) << "each new game stops the music";
    ASSERT_TRUE(game.RunUntilLoaded());
    game.Frames(2);
    EXPECT_TRUE(game.handles.music->IsSequential());

    // Music switched off in the pause menu: it stays off in the next game.
    game.Frames(40);  // the pause menu takes a request half a second after the last
    game.handles.game->ShowPauseMenu();
    game.Frames(1);
    ASSERT_TRUE(game.handles.panels.pause->IsShown());
    game.Press(game.PanelButton("Music"));
    EXPECT_TRUE(game.handles.music->IsIdle());
    game.handles.game->ReloadLevel();
    ASSERT_TRUE(game.RunUntilLoaded());
    game.Frames(70);
    EXPECT_TRUE(game.handles.music->IsIdle()) << "a player's 'off' survives a new game";
}

TEST(GameCommands, ANewGameChangesTheHeadPictureAndResetsTheCountersBeforeTheNewBoardIsLaid) {
    Game game;
    const platform::Texture* first = game.Head();
    ASSERT_TRUE(first);
    // Play a move so the counters show something.
    const auto tiles = game.Tiles();
    game.Touch(*tiles[0]);
    game.Release();
    game.Frames(70);
    EXPECT_EQ(game.handles.hud.moves->GetText(), "1");

    // Every new game shows the next picture, and the counters start afresh before the board is laid again.
    game.handles.hud.newGame->SetInteractable(true);
    game.Press(game.handles.hud.newGame);
    EXPECT_NE(game.Head(), first);
    EXPECT_EQ(game.handles.hud.remaining->GetText(), "000");
    EXPECT_EQ(game.handles.hud.duration->GetText(), "0");
    EXPECT_EQ(game.handles.hud.moves->GetText(), "0");
    ASSERT_TRUE(game.RunUntilLoaded());
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 144);
}

TEST(GameCommands, TheAboutPanelFreezesGameTimeUntilItsOkButtonClosesIt) {
    Game game;
    game.handles.game->ShowPauseMenu();
    game.Frames(1);
    ASSERT_TRUE(game.handles.panels.pause->IsShown());
    game.Press(game.PanelButton("About"));
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 0.0f);
    platform::SceneObject* about = nullptr;
    for (std::size_t i = 0; i < game.engine.RootCount(); ++i)
        if (game.engine.Root(i).Name() == "About Panel" && game.engine.Root(i).ActiveSelf())
            about = &game.engine.Root(i);
    ASSERT_TRUE(about) << "a copy of the about template is shown";
    const std::string text = about->Find("Card/Content")->Get<platform::Text>()->GetText();
    EXPECT_NE(text.find("Mahjong solitaire"), std::string::npos) << text;
    const double gameTime = game.engine.GetTime().GameTime();
    game.Frames(30);
    EXPECT_EQ(game.engine.GetTime().GameTime(), gameTime) << "game time stands still";
    game.BoardRun::Press(*about->Find("Card/OK")->Get<platform::Button>());
    EXPECT_FALSE(about->ActiveSelf());
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(game.handles.panels.pause->IsShown()) << "back to the pause menu";
}

TEST(GameCommands, QuittingGivesTheScreensSleepBackToTheSystem) {
    Game game;
    game.engine.GetApplication().SetPlatform(platform::RuntimePlatform::Android);
    game.handles.game->ReloadLevel();  // a game started on a phone keeps the screen awake
    EXPECT_EQ(game.engine.GetScreen().SleepTimeout(), platform::Screen::NeverSleep);
    game.handles.game->ShowPauseMenu();
    game.Frames(40);
    game.handles.game->ShowPauseMenu();
    game.Frames(1);
    game.Press(game.PanelButton("Quit"));
    EXPECT_TRUE(game.engine.GetApplication().QuitRequested());
    EXPECT_EQ(game.engine.GetScreen().SleepTimeout(), platform::Screen::SystemSetting);
}

TEST(GameCommands, ClosingTheWindowQuitsThroughTheGame) {
    Game game;
    game.engine.GetApplication().SetPlatform(platform::RuntimePlatform::Android);
    game.handles.game->ReloadLevel();
    game.engine.GetApplication().RequestClose();
    EXPECT_TRUE(game.engine.GetApplication().QuitRequested());
    EXPECT_EQ(game.engine.GetScreen().SleepTimeout(), platform::Screen::SystemSetting);
}

TEST(GameCommands, TheDevelopersKeyRunsTheScoreBoardsSelfTestIntoTheDebugLog) {
    std::vector<std::string> log;
    Game game(true);
    game.engine.GetApplication().debugSink = [&](const std::string& line) { log.push_back(line); };
    game.backend.PressKey(platform::Key::F9);
    game.Frames(2);
    ASSERT_FALSE(log.empty());
    std::string all;
    for (const std::string& line : log) all += line + "\n";
    for (const char* heading : {"### Cleared ###", "### Loaded ###", "### Erased ###"})
        EXPECT_NE(all.find(heading), std::string::npos) << heading << " in\n" << all;
    EXPECT_FALSE(game.engine.Preferences().HasKey("VERDELMAHJONGTILE_BYTIME_LVL0101_RNK01_TIMELAPSED"));
    log.clear();
    Game shipped;
    shipped.engine.GetApplication().debugSink = [&](const std::string& line) { log.push_back(line); };
    shipped.backend.PressKey(platform::Key::F9);
    shipped.Frames(2);
    EXPECT_TRUE(log.empty()) << "only developer builds have the key";
}

// A player mashing every button, holding the back key for seconds and resizing the window while a panel shows
// leaves one game: one board whose tiles are the board's, counters that agree with it, and one copy of each
// text panel at the most.
TEST(GameCommands, MashingEveryButtonHoldingTheBackKeyAndResizingLeaveOneConsistentGame) {
    Game game;
    // Every button of the HUD and the panels but Quit (and those in the score board's place: while the
    // pause menu shows, Quit lies there).
    std::vector<platform::Ref<platform::Button>> buttons = {
        game.handles.hud.pause, game.handles.hud.hint, game.handles.hud.redeal, game.handles.hud.newGame};
    for (const auto& button : game.handles.panels.buttons)
        if (button && button->Owner().Name() != "Quit" && button->Owner().Name() != "Back to title")
            buttons.push_back(button);
    const std::pair<int, int> sizes[] = {{540, 960}, {1920, 1080}, {320, 480}, {800, 800}};
    for (int round = 0; round < 4; ++round) {
        game.engine.GetScreen().SetSize(sizes[round].first, sizes[round].second);
        for (int repeat = 0; repeat < 3; ++repeat)
            for (const auto& button : buttons)
                if (button) {
                    game.backend.TouchAt(testing::BoardRun::ScreenPointOf(*button));
                    game.Frames(1);
                }
        game.backend.PressKey(platform::Key::Escape);
        game.Frames(120);
        game.backend.ReleaseKey(platform::Key::Escape);
        game.Frames(90);
    }
    ASSERT_FALSE(game.engine.GetApplication().QuitRequested());
    // Close whatever is open and let the board settle.
    for (std::size_t i = 0; i < game.engine.RootCount(); ++i)
        if (MenuAbout* panel = game.engine.Root(i).Get<MenuAbout>()) panel->ShowMenu(false);
    ASSERT_TRUE(game.backend.RunUntil(
        game.engine, [&] { return game.Board().BoardStatus() != BoardStatus::NotLoaded; }, 60 * 20));
    game.Frames(60);

    int boards = 0, aboutCopies = 0, privacyCopies = 0;
    for (std::size_t i = 0; i < game.engine.RootCount(); ++i) {
        const std::string& name = game.engine.Root(i).Name();
        boards += name == "Board";
        aboutCopies += name == "About Panel";
        privacyCopies += name == "Privacy Panel";
    }
    EXPECT_EQ(boards, 1);
    EXPECT_LE(aboutCopies, 1);
    EXPECT_LE(privacyCopies, 1);
    const int tiles = static_cast<int>(game.Tiles().size());
    EXPECT_EQ(tiles, game.Board().MahjongPiecesCount());
    EXPECT_EQ(static_cast<int>(game.engine.FindRoot("Board")->Find("Tiles")->ChildCount()), tiles);
    EXPECT_LE(tiles, 144);
    EXPECT_EQ(game.handles.hud.remaining->GetText(), platform::FormatNumber("{0:D3}", tiles));
    EXPECT_EQ(game.engine.GetTime().TimeScale(), 1.0f) << "no panel left the game frozen";
}

}  // namespace
}  // namespace verdel
