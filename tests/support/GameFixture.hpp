// A game for the game controller's tests: the board fixture plus the widgets a game screen needs (labels for
// the remaining tiles, the time and the moves; a hint and a re-deal button below the board, wired as a scene
// wires them; the pause menu and the failed panel) and a TileGameManager, built from the game, board,
// presentation and engine layers alone.
#pragma once

#include <functional>
#include <string>

#include "BoardFixture.hpp"
#include "game/TileGameManager.hpp"
#include "platform/Button.hpp"
#include "platform/Image.hpp"
#include "platform/RectLayout.hpp"
#include "platform/Text.hpp"

namespace verdel::testing {

struct GameOptions {
    BoardOptions board;
    float hintsDisplayDuration = 1.0f;
    platform::AudioClipPtr sndSelected{};
    platform::AudioClipPtr sndMatching{};
    platform::AudioClipPtr sndMismatched{};
    platform::AudioClipPtr sndDeselect{};
    bool pauseMenu = true;  // a game screen without one is refused
};

struct GameFixture : BoardFixture {
    // `prepare` runs on the engine before the game's widgets and controller are made (to catch reports).
    explicit GameFixture(GameOptions settings = {},
                         const std::function<void(platform::Engine&)>& prepare = {})
        : BoardFixture(settings.board) {
        if (prepare) prepare(engine);
        platform::SceneObject& hud = engine.CreateObject("HUD");
        remaining = Label(hud, "Tiles", 0);
        duration = Label(hud, "Time", 1);
        moves = Label(hud, "Moves", 2);
        hint = MakeButton(hud, "Hint", 0);
        redeal = MakeButton(hud, "Re-deal", 1);
        if (settings.pauseMenu) {
            // A panel in a corner that takes no touches: a touch on the board reaches the scene while the
            // menu shows, so it is the controller that must leave it alone.
            platform::SceneObject& panel = hud.CreateChild("Pause Menu");
            panel.Add<platform::RectLayout>(platform::RectLayout::Settings{
                .anchorMin = {0, 0}, .anchorMax = {0.1f, 0.05f}, .sizeDelta = {0, 0}});
            pause = engine.CreateObject("Pause").Add<MenuPaused>(
                MenuPaused::Settings{.base = {.panelMain = panel}});
        }
        // The failed panel likewise, in the other corner.
        platform::SceneObject& card = hud.CreateChild("Failed Panel");
        card.Add<platform::RectLayout>(platform::RectLayout::Settings{
            .anchorMin = {0.9f, 0}, .anchorMax = {1, 0.05f}, .sizeDelta = {0, 0}});
        failed =
            engine.CreateObject("Failed").Add<MenuFailed>(MenuFailed::Settings{.base = {.panelMain = card}});
        platform::SceneObject& controller = engine.CreateObject("Game");
        controller.Add<platform::AudioSource>();
        game = controller.Add<TileGameManager>(TileGameManager::Settings{
            .layoutBoardManager = board,
            .hintsDisplayDuration = settings.hintsDisplayDuration,
            .sndSelected = settings.sndSelected,
            .sndMatching = settings.sndMatching,
            .sndMismatched = settings.sndMismatched,
            .sndDeselect = settings.sndDeselect,
            .btnRandomize = redeal,
            .btnHints = hint,
            .txtRemaining = remaining,
            .txtDuration = duration,
            .txtAttempts = moves,
            .mnuFailed = failed,
            .menuPaused = pause,
        });
        hint->OnClick().Add([game = game] {
            if (game) game->ShowHints();
        });
        redeal->OnClick().Add([board = board] {
            if (board) board->RandomizeBoard();
        });
    }

    TileGameManager& Game() { return *game; }
    std::string Remaining() { return remaining->GetText(); }
    std::string Moves() { return moves->GetText(); }
    std::string Duration() { return duration->GetText(); }

    platform::Ref<TileGameManager> game;
    platform::Ref<platform::Text> remaining, duration, moves;
    platform::Ref<platform::Button> hint, redeal;
    platform::Ref<MenuPaused> pause;
    platform::Ref<MenuFailed> failed;

private:
    // The labels sit in the strip above the board; they take no touches.
    platform::Text& Label(platform::SceneObject& parent, const char* name, int column) {
        platform::SceneObject& object = parent.CreateChild(name);
        object.Add<platform::RectLayout>(platform::RectLayout::Settings{
            .anchorMin = {column / 3.0f, 0}, .anchorMax = {(column + 1) / 3.0f, 0.08f}, .sizeDelta = {0, 0}});
        return object.Add<platform::Text>();
    }
    // The buttons sit side by side in the strip below the board.
    platform::Button& MakeButton(platform::SceneObject& parent, const char* name, int column) {
        platform::SceneObject& object = parent.CreateChild(name);
        object.Add<platform::RectLayout>(platform::RectLayout::Settings{
            .anchorMin = {column / 2.0f, 0.92f}, .anchorMax = {(column + 1) / 2.0f, 1}, .sizeDelta = {0, 0}});
        object.Add<platform::Image>();
        return object.Add<platform::Button>(platform::Button::Settings{.interactable = false, .colors = {}});
    }
};

}  // namespace verdel::testing
