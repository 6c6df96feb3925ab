// The pause menu: the music and sound switches with their icons, the version line, the store link, the about
// and privacy panels (copied from their templates on first use), the help and the QR-code panel. Requests to
// show or hide it are accepted at most once per `toggleShowDelay` seconds of real time, and it stays open
// while one of its sub-panels is shown; holding the back key while it is open closes it.
#pragma once

#include <string>
#include <utility>

#include "ads/ShowBannerAds.hpp"
#include "platform/Image.hpp"
#include "platform/Ref.hpp"
#include "platform/Text.hpp"
#include "ui/MenuAbout.hpp"
#include "ui/MenuBase.hpp"
#include "ui/MenuUserInterface.hpp"
#include "ui/MusicListPlayer.hpp"

namespace verdel {

class MenuPaused : public platform::ComponentOf<MenuPaused, MenuBase> {
public:
    struct Settings {
        MenuBase::Settings base{};  // the panel object
        platform::Ref<platform::Text> txtVersion{};
        platform::Ref<platform::Image> imgMusic{};  // the music switch's icon, dimmed while music is off
        platform::Ref<platform::Image> imgSound{};  // the sound switch's icon, dimmed while audio is paused
        platform::Ref<MenuBase> pnlQRCode{};
        platform::Ref<MenuAbout> menuAboutTemplate{};
        platform::Ref<MenuAbout> menuPrivacyPolicyTemplate{};
        float toggleShowDelay = 0.5f;  // seconds of real time between two accepted show or hide requests
        std::string storePackageId = "com.verdel.mahjongtile";  // the game's id in the store
        // The store link; set whole, it replaces the one made from the package id.
        std::string urlStore = "market://details?id=" + storePackageId;
        platform::Ref<MusicListPlayer> musicListPlayer{};
        platform::Ref<ShowBannerAds> bannerGamePause{};  // shown while the menu is, taken down as it hides
        // How to play; a panel of its own that the keyboard and the first start show too. The menu stays
        // open while it shows, as with the about and privacy panels.
        platform::Ref<MenuUserInterface> menuHelp{};
    };
    MenuPaused() = default;
    // The base part goes to MenuBase, which alone keeps the panel link.
    explicit MenuPaused(Settings settings)
        : ComponentOf(std::exchange(settings.base, {})), settings_(std::move(settings)) {}

    // Shows or hides the menu when the delay since the last accepted request has run out; every accepted
    // request restarts the delay, also a hide refused because a sub-panel is shown.
    void Show(bool shown) override;

    // The actions of the menu's buttons.
    void GotoStore();
    // Music off (the clip that plays stops at once) or on again in list order from the player's next
    // check; the new state is stored as the music switch.
    void ToggleMusic();
    // Pauses all audio or lets it run again, and stores the new state as the sound switch.
    void ToggleAllSound();
    void Privacy();
    void About();
    void Help();

    void VisitLinks(platform::LinkVisitor& visit) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    // Sets each icon's alpha by its switch, keeping its colour.
    void CheckIconImages();
    bool SubPanelShown() const;
    // Shows the panel made from `source`, copying the template the first time.
    void ShowFromTemplate(const platform::Ref<MenuAbout>& source, platform::Ref<MenuAbout>& panel);

    Settings settings_;
    platform::Ref<MenuAbout> menuAbout_;
    platform::Ref<MenuAbout> menuPrivacyPolicy_;
    float timerShow_ = 0;  // seconds of real time before the next show or hide request is accepted
};

}  // namespace verdel
