#include "GamePanels.hpp"

#include "platform/Application.hpp"
#include "platform/RectLayout.hpp"
#include "scene/NarrowCard.hpp"
#include "scene/PanelCloseButton.hpp"
#include "scene/ReshuffleOffer.hpp"
#include "scene/ScreenScaledText.hpp"
#include "scene/SquareFit.hpp"
#include "scene/Widgets.hpp"
#include "ui/MenuAbout.hpp"

namespace verdel::scene {

using platform::SceneObject;
using platform::Vec2;

namespace {

constexpr platform::Color kCardColor{0.02f, 0.09f, 0.07f, 1};
// At an alpha of 0.55 the screen behind a text panel stays dimly visible around its opaque card.
constexpr platform::Color kShade{0, 0, 0, 0.55f};

// Anchors from 0 to 1 with no added size stretch the object over its whole parent. The same object
// comes back, so that a new one can be wrapped in the call.
SceneObject& FullScreen(SceneObject& object) {
    object.Add<platform::RectLayout>(
        platform::RectLayout::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    return object;
}

// The icon a button shows, if it has one.
platform::Ref<platform::Image> IconOf(const platform::Button& button) {
    // Goes by the child's name: a button without a child called "Icon" gives an empty link.
    SceneObject* icon = button.Owner().Find("Icon");
    return icon ? icon->Get<platform::Image>() : nullptr;
}

// A row of the pause menu's list of buttons.
constexpr float kFirstRow = 0.235f, kRowStep = 0.0755f, kRowHeight = 0.064f;
Vec2 RowMin(int row) { return {0.1f, kFirstRow + row * kRowStep}; }
Vec2 RowMax(int row) { return {0.9f, kFirstRow + row * kRowStep + kRowHeight}; }

// A text panel made from a template: a shade over the whole screen, a card with the title, the text and an
// OK button that closes it. Copies of it are what the pause menu shows.
MenuAbout& TextPanelTemplate(platform::Engine& engine, const char* name, const std::string& title,
                             const std::string& text, float textShare = 0.032f) {
    SceneObject& root = FullScreen(engine.CreateTemplate(name));
    root.Add<platform::Image>(platform::Image::Settings{.sprite = {}, .color = kShade, .takesTouches = true});
    SceneObject& card = Panel(root, "Card", {0.06f, 0.08f}, {0.94f, 0.92f}, kCardColor);
    platform::Text& titleLabel =
        PanelLabel(card, "Title", {0.06f, 0.02f}, {0.94f, 0.10f}, {}, kValueColor, true, 0.05f);
    platform::Text& content = PanelLabel(card, "Content", {0.07f, 0.12f}, {0.93f, 0.86f}, {}, kValueColor,
                                         false, textShare, platform::HorizontalAlign::Left);
    content.SetAlignment({platform::HorizontalAlign::Left, platform::VerticalAlign::Top});
    platform::Button& ok = PanelButton(card, "OK", {0.3f, 0.885f}, {0.7f, 0.965f}, {}, {});
    platform::Text& okLabel = PanelLabel(ok.Owner(), "Label", {0, 0}, {1, 1}, {}, kValueColor, true, 0.04f);
    MenuAbout& panel = root.Add<MenuAbout>(MenuAbout::Settings{.title = title,
                                                               .buttonText = "OK",
                                                               .multilineContent = text,
                                                               .txtTitle = titleLabel,
                                                               .txtContent = content,
                                                               .txtButton = okLabel});
    ok.Owner().Add<PanelCloseButton>(PanelCloseButton::Settings{.panel = panel});
    root.SetActive(false);
    return panel;
}

// Returns the menu with its card hidden and adds its Close button to the handles' list.
platform::Ref<MenuBase> BuildQrPanel(platform::Engine& engine, const ScreenPictures& pictures,
                                     const std::string& storeUrl, GamePanelHandles& handles) {
    SceneObject& root = FullScreen(engine.CreateObject("QR Code"));
    SceneObject& card = Panel(root, "Card", {0.10f, 0.18f}, {0.90f, 0.82f}, kCardColor);
    PanelLabel(card, "Caption", {0.06f, 0.03f}, {0.94f, 0.16f}, "Scan to open the game's store page",
               kValueColor, true, 0.042f);
    SceneObject& box = card.CreateChild("Code");
    box.Add<platform::RectLayout>(platform::RectLayout::Settings{
        .anchorMin = {0.1f, 0.17f}, .anchorMax = {0.9f, 0.75f}, .sizeDelta = {0, 0}});
    // Both anchors lie at the box's centre, so the picture is not stretched to the box's
    // proportions; SquareFit is there to size it.
    SceneObject& code = Panel(box, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1, 1, 1});
    code.Get<platform::Image>()->SetSprite(pictures.qrCode);
    code.Add<SquareFit>(SquareFit::Settings{.share = 1.0f});
    // The address and the picture arrive separately: storeUrl and pictures.qrCode must stand for
    // the same link, and nothing here compares them.
    PanelLabel(card, "Link", {0.04f, 0.76f}, {0.96f, 0.84f}, storeUrl, kCaptionColor, false, 0.03f);
    MenuBase& menu = root.Add<MenuBase>(MenuBase::Settings{.panelMain = card});
    // Made after the menu that it closes. The callback keeps its own Ref, as the local reference
    // ends with this function.
    handles.buttons.emplace_back(PanelButton(card, "Close", {0.3f, 0.86f}, {0.7f, 0.96f}, "Close",
                                             [menu = platform::Ref<MenuBase>(menu)] {
                                                 if (menu) menu->Show(false);
                                             }));
    card.SetActive(false);
    return menu;
}

platform::Ref<MenuFailed> BuildFailedPanel(platform::Engine& engine, const ScreenPictures& pictures,
                                           const PanelCommands& commands, GamePanelHandles& handles) {
    SceneObject& root = FullScreen(engine.CreateObject("Failed"));
    SceneObject& card = Panel(root, "Card", {0.06f, 0.28f}, {0.94f, 0.80f}, kCardColor);
    card.Add<NarrowCard>();
    PanelLabel(card, "Title", {0.05f, 0.24f}, {0.95f, 0.35f}, "No free pair left", kValueColor, true, 0.05f);
    PanelLabel(card, "Text", {0.07f, 0.36f}, {0.93f, 0.52f},
               "No free tile has a free partner any more. Undo takes your last pair back.", kCaptionColor,
               false, 0.034f);
    // The reshuffle, after a short promotion of the game's own; or, when no deal can help, a line that says
    // so.
    handles.reshuffle = PanelButton(card, "Reshuffle", {0.08f, 0.55f}, {0.92f, 0.70f},
                                    "Reshuffle the tiles left (a short promotion first)", commands.reshuffle);
    handles.buttons.emplace_back(handles.reshuffle);
    platform::Text& noDeal =
        PanelLabel(card, "No Reshuffle", {0.07f, 0.55f}, {0.93f, 0.70f},
                   "No deal of the tiles left could free a pair: undo, or start a new game.", kCaptionColor,
                   false, 0.034f);
    card.Add<ReshuffleOffer>(ReshuffleOffer::Settings{.offer = handles.reshuffle->Owner(),
                                                      .noOffer = noDeal.Owner(),
                                                      .canReshuffle = commands.canReshuffle});
    // Take the last pair back and play on, or start afresh.
    handles.undo = PanelButton(card, "Undo", {0.08f, 0.79f}, {0.48f, 0.94f}, "Undo", commands.undo);
    handles.buttons.emplace_back(handles.undo);
    handles.newGame =
        PanelButton(card, "New Game", {0.52f, 0.79f}, {0.92f, 0.94f}, "New game", commands.newGame);
    handles.buttons.emplace_back(handles.newGame);
    // The picture stands over the card's top edge, shown and hidden with it.
    SceneObject& frame = root.CreateChild("Picture Frame");
    frame.Add<platform::RectLayout>(platform::RectLayout::Settings{
        .anchorMin = {0.3f, 0.20f}, .anchorMax = {0.7f, 0.40f}, .sizeDelta = {0, 0}});
    SceneObject& picture = Panel(frame, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1, 1, 1});
    picture.Get<platform::Image>()->SetTakesTouches(false);
    picture.Add<SquareFit>(SquareFit::Settings{.share = 1.0f});
    MenuFailed& menu = root.Add<MenuFailed>(MenuFailed::Settings{.base = {.panelMain = card},
                                                                 .imgFailed = *picture.Get<platform::Image>(),
                                                                 .picture = pictures.failed});
    menu.Show(false);
    return menu;
}

}  // namespace

std::string AboutText() {
    return "Verdel Mahjong Tile, version " + platform::Application::BuildVersion() +
           ".\n\n"
           "Mahjong solitaire: clear the board by removing free tiles in matching pairs. A tile is free when "
           "nothing lies on it. Seasons pair with the flower of the same number.\n\n"
           "Pairs counts the free pairs you can take. Hint shows one. Undo puts your last pair back (the "
           "clock and the moves count on). Re-deal shuffles the faces before your first move. Each level "
           "keeps your three best results by time and by moves.\n\n"
           "Every picture, sound and piece of music in the game is made by the game itself.";
}

std::string PrivacyText() {
    return "The game keeps three things, on this computer only: your sound and music switches, whether you "
           "have seen the help, and your best results for each level (time, moves, and the date and time "
           "of the game).\n\n"
           "They are in the file preferences.sqlite in your data folder: $XDG_DATA_HOME/verdel-mahjong, else "
           "~/.local/share/verdel-mahjong. Delete that file and the game forgets them.\n\n"
           "Nothing leaves your computer: the game makes no network connections and collects nothing about "
           "you. A store link opens only when you choose it, in your own web browser.";
}

std::string HelpText() {
    return "Clear the board by removing tiles in matching pairs. Only free tiles can be taken: a tile is "
           "free when nothing lies on it; the tiles at its sides do not matter. Each season pairs with the "
           "flower of the same number.\n\n"
           "Pairs counts the free pairs you can take. Hint shows one for a moment. Re-deal shuffles the "
           "faces "
           "before your first move. Undo puts your last pair back, again and again back to the deal (the "
           "clock and the moves count on).\n\n"
           "Keys\n"
           "Arrows: move the ring over the free tiles\n"
           "Enter or Space: take the ringed tile; on a panel, press its main button\n"
           "H: hint\n"
           "U or Ctrl+Z: undo\n"
           "N: new game, once a game is over\n"
           "Esc: pause menu\n"
           "Ctrl+Q: quit\n"
           "F1: this help (Enter or Esc closes it)";
}

GamePanelHandles BuildGamePanels(platform::Engine& engine, const ScreenPictures& pictures,
                                 const platform::Ref<MusicListPlayer>& music, const std::string& storeUrl,
                                 const PanelCommands& commands, const platform::Ref<ShowBannerAds>& banner) {
    GamePanelHandles handles;
    handles.failed = BuildFailedPanel(engine, pictures, commands, handles);
    handles.aboutTemplate = TextPanelTemplate(engine, "About Panel", "About", AboutText());
    handles.privacyTemplate = TextPanelTemplate(engine, "Privacy Panel", "Privacy", PrivacyText());

    SceneObject& root = FullScreen(engine.CreateObject("Pause Menu"));
    // The help is made after the pause menu's own object, so it shows over the menu's card (the menu's
    // Help row), and it is a panel of the scene from the start: the keys and the first start show it too.
    handles.help =
        engine.Instantiate(TextPanelTemplate(engine, "Help Panel", "How to play", HelpText(), 0.029f));
    SceneObject& card = Panel(root, "Card", {0.07f, 0.07f}, {0.93f, 0.93f}, kCardColor);
    card.Add<NarrowCard>();
    PanelLabel(card, "Title", {0.05f, 0.01f}, {0.95f, 0.08f}, "Paused", kValueColor, true, 0.06f);
    platform::Text& version =
        PanelLabel(card, "Version", {0.05f, 0.925f}, {0.95f, 0.99f}, {}, kCaptionColor, false, 0.03f);

    // The menu is made last, once its widgets are; the buttons call it through this link.
    auto menu = std::make_shared<platform::Ref<MenuPaused>>();
    const auto call = [menu](void (MenuPaused::*action)()) {
        return [menu, action] {
            if (*menu) ((**menu).*action)();
        };
    };
    platform::Button& musicButton = PanelButton(card, "Music", {0.16f, 0.095f}, {0.46f, 0.215f}, {},
                                                call(&MenuPaused::ToggleMusic), pictures.music);
    platform::Button& soundButton = PanelButton(card, "Sound", {0.54f, 0.095f}, {0.84f, 0.215f}, {},
                                                call(&MenuPaused::ToggleAllSound), pictures.sound);
    handles.buttons.emplace_back(musicButton);
    handles.buttons.emplace_back(soundButton);
    handles.qr = BuildQrPanel(engine, pictures, storeUrl, handles);

    struct Row {
        const char* label;
        std::function<void()> action;
    };
    const Row rows[] = {
        {"Resume",
         [menu] {
             if (*menu) (*menu)->Show(false);
         }},
        {"New game", commands.newGame},
        {"Help", call(&MenuPaused::Help)},
        {"About", call(&MenuPaused::About)},
        {"Privacy", call(&MenuPaused::Privacy)},
        {"QR code",
         [qr = handles.qr] {
             if (qr) qr->Show(true);
         }},
        {"Store page", call(&MenuPaused::GotoStore)},
        {"Back to title", commands.backToTitle},
        {"Quit", commands.quit},
    };
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
        handles.buttons.emplace_back(
            PanelButton(card, rows[i].label, RowMin(i), RowMax(i), rows[i].label, rows[i].action));

    handles.pause = root.Add<MenuPaused>(MenuPaused::Settings{
        .base = {.panelMain = card},
        .txtVersion = version,
        .imgMusic = IconOf(musicButton),
        .imgSound = IconOf(soundButton),
        .pnlQRCode = handles.qr,
        .menuAboutTemplate = handles.aboutTemplate,
        .menuPrivacyPolicyTemplate = handles.privacyTemplate,
        .urlStore = storeUrl,
        .musicListPlayer = music,
        .bannerGamePause = banner,
        .menuHelp = handles.help,
    });
    *menu = handles.pause;
    card.SetActive(false);
    return handles;
}

}  // namespace verdel::scene
