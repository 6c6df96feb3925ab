// The panels of the game screen besides the score board: the pause menu with its switches, links and the
// about and privacy texts, the QR-code panel and the failed panel. Each is hidden until the game shows it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Ref.hpp"
#include "platform/Texture.hpp"
#include "ui/MenuBase.hpp"
#include "ui/MenuFailed.hpp"
#include "ui/MenuPaused.hpp"
#include "ui/MusicListPlayer.hpp"

namespace verdel::scene {

// The pictures of the game's screens (icons on transparent ground, drawn in the text colour).
struct ScreenPictures {
    std::vector<platform::TexturePtr> heads;  // the head pictures over the board, one per game
    platform::TexturePtr music, sound, pause, newGame, title, about, privacy, qr, store;
    platform::TexturePtr failed;  // on the failed panel
    platform::TexturePtr logo;    // on the title screen
    platform::TexturePtr qrCode;  // the store link as a QR code
};

// What the panels' buttons do beyond the menus themselves.
struct PanelCommands {
    std::function<void()> newGame;
    std::function<void()> backToTitle;
    std::function<void()> quit;
};

struct GamePanelHandles {
    platform::Ref<MenuPaused> pause;
    platform::Ref<MenuBase> qr;
    platform::Ref<MenuFailed> failed;
    platform::Ref<MenuAbout> aboutTemplate, privacyTemplate;
    platform::Ref<platform::Button> newGame;               // the failed panel's
    std::vector<platform::Ref<platform::Button>> buttons;  // every button of the panels, for tests
};

// The about and privacy texts, as the panels show them.
std::string AboutText();
std::string PrivacyText();

// Builds the panels, hidden. The store link of the pause menu is `storeUrl`; its QR code is pictures.qrCode.
GamePanelHandles BuildGamePanels(platform::Engine& engine, const ScreenPictures& pictures,
                                 const platform::Ref<MusicListPlayer>& music, const std::string& storeUrl,
                                 const PanelCommands& commands);

}  // namespace verdel::scene
