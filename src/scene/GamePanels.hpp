// The panels of the game screen besides the score board: the pause menu with its switches, links and the
// about and privacy texts, the help, the QR-code panel and the failed panel. Each is hidden until the game
// shows it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/ShowBannerAds.hpp"
#include "platform/Engine.hpp"
#include "platform/LazyTexture.hpp"
#include "platform/Ref.hpp"
#include "platform/Texture.hpp"
#include "ui/MenuBase.hpp"
#include "ui/MenuFailed.hpp"
#include "ui/MenuPaused.hpp"
#include "ui/MusicListPlayer.hpp"

namespace verdel::scene {

// The pictures of the game's screens (icons on transparent ground, drawn in the text colour).
struct ScreenPictures {
    std::vector<platform::LazyTexture> heads;  // the head pictures over the board, one per game
    platform::TexturePtr music, sound, pause, newGame, title, about, privacy, qr, store;
    platform::LazyTexture failed;  // on the failed panel, while it shows
    platform::LazyTexture logo;    // on the title screen
    platform::TexturePtr qrCode;   // the store link as a QR code
};

// What the panels' buttons do beyond the menus themselves.
struct PanelCommands {
    std::function<void()> newGame;
    std::function<void()> backToTitle;
    std::function<void()> quit;
    std::function<void()> reshuffle;     // the failed panel's offer: a rewarded promotion, then a reshuffle
    std::function<bool()> canReshuffle;  // whether a deal of the tiles left can free a pair
    std::function<void()> undo;          // the failed panel's way back: the last pair is put back
};

struct GamePanelHandles {
    platform::Ref<MenuPaused> pause;
    platform::Ref<MenuBase> qr;
    platform::Ref<MenuFailed> failed;
    platform::Ref<MenuAbout> aboutTemplate, privacyTemplate;
    platform::Ref<MenuAbout> help;  // how to play: the pause menu's Help, F1 and the first start show it
    platform::Ref<platform::Button> newGame;               // the failed panel's
    platform::Ref<platform::Button> reshuffle;             // the failed panel's offer
    platform::Ref<platform::Button> undo;                  // the failed panel's
    std::vector<platform::Ref<platform::Button>> buttons;  // every button of the panels, for tests
};

// The about and privacy texts, as the panels show them.
std::string AboutText();
std::string PrivacyText();
std::string HelpText();

// Builds the panels, hidden. The store link of the pause menu is `storeUrl`; its QR code is pictures.qrCode.
// `banner` is the pause menu's game-pause banner placement (may be absent).
GamePanelHandles BuildGamePanels(platform::Engine& engine, const ScreenPictures& pictures,
                                 const platform::Ref<MusicListPlayer>& music, const std::string& storeUrl,
                                 const PanelCommands& commands,
                                 const platform::Ref<ShowBannerAds>& banner = {});

}  // namespace verdel::scene
