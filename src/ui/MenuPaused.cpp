#include "MenuPaused.hpp"

#include "platform/Engine.hpp"
#include "ui/UISettings.hpp"

namespace verdel {

namespace {

constexpr float kDimmedAlpha = 0.25f;

void SetAlpha(platform::Image& image, float alpha) {
    platform::Color color = image.GetColor();
    color.a = alpha;
    image.SetColor(color);
}

}  // namespace

void MenuPaused::OnStart() {
    if (platform::Text* label = settings_.txtVersion.get())
        label->SetText("Version " + GetEngine().GetApplication().Version());
}

void MenuPaused::OnFrame() {
    CheckIconImages();
    if (timerShow_ > 0) {
        // Real time, so the delay also runs out while the game is frozen.
        timerShow_ -= GetEngine().GetTime().UnscaledDeltaTime();
        // Escape waits for the frame after the delay ends. With 0.5 s and frames of 0.2 s the
        // timer goes 0.3, 0.1, -0.1, and the key is first read on the fourth frame.
        return;
    }
    if (IsShown() && GetEngine().GetInput().GetKey(platform::Key::Escape)) Show(false);
}

void MenuPaused::Show(bool shown) {
    if (timerShow_ > 0 || !PanelMain()) return;
    timerShow_ = settings_.toggleShowDelay;
    // The delay has already been restarted here, so a hide asked for just after the sub-panel
    // closes may still have to wait it out.
    if (!shown && SubPanelShown()) return;
    // The game-pause banner shows while the menu does.
    ShowBannerAds* banner = settings_.bannerGamePause.get();
    if (shown) {
        MenuBase::Show(true);
        if (banner) banner->Resume();
    } else {
        if (banner) banner->Pause();
        MenuBase::Show(false);
    }
}

bool MenuPaused::SubPanelShown() const {
    const auto shown = [](const auto& panel) { return panel && panel->IsShown(); };
    return shown(menuAbout_) || shown(menuPrivacyPolicy_) || shown(settings_.pnlQRCode) ||
           shown(settings_.menuHelp);
}

void MenuPaused::CheckIconImages() {
    const MusicListPlayer* player = settings_.musicListPlayer.get();
    if (platform::Image* icon = settings_.imgMusic.get(); icon && player)
        SetAlpha(*icon, player->IsIdle() ? kDimmedAlpha : 1);
    if (platform::Image* icon = settings_.imgSound.get())
        SetAlpha(*icon, GetEngine().GetAudio().Paused() ? kDimmedAlpha : 1);
}

void MenuPaused::GotoStore() { GetEngine().GetApplication().OpenUrl(settings_.urlStore); }

void MenuPaused::ToggleMusic() {
    MusicListPlayer* player = settings_.musicListPlayer.get();
    if (!player) return;
    if (player->IsIdle())
        player->SetPlayMode(false);
    else
        player->Stop();
    // IsIdle() is read again after the change: an idle player has just become Sequential, so true
    // is stored.
    UISettings::SaveMusicListPlayerSetting(GetEngine(), !player->IsIdle());
}

void MenuPaused::ToggleAllSound() {
    platform::AudioMixer& audio = GetEngine().GetAudio();
    audio.SetPaused(!audio.Paused());
    UISettings::SaveAudioSetting(GetEngine(), !audio.Paused());
}

void MenuPaused::About() { ShowFromTemplate(settings_.menuAboutTemplate, menuAbout_); }

void MenuPaused::Help() {
    if (settings_.menuHelp) settings_.menuHelp->ShowMenu(true);
}

void MenuPaused::Privacy() { ShowFromTemplate(settings_.menuPrivacyPolicyTemplate, menuPrivacyPolicy_); }

// `panel` refers to the menu's own member, so the copy is found again on the next call and
// SubPanelShown sees it. Without a template nothing is shown.
void MenuPaused::ShowFromTemplate(const platform::Ref<MenuAbout>& source, platform::Ref<MenuAbout>& panel) {
    const MenuAbout* original = source.get();
    if (!original) return;
    // Made once and kept: the menu never destroys the panels it copied.
    if (!panel) panel = &GetEngine().Instantiate(*original);
    panel->ShowMenu(true);
}

void MenuPaused::VisitLinks(platform::LinkVisitor& visit) {
    MenuBase::VisitLinks(visit);
    visit(settings_.txtVersion);
    visit(settings_.imgMusic);
    visit(settings_.imgSound);
    visit(settings_.pnlQRCode);
    visit(settings_.menuAboutTemplate);
    visit(settings_.menuPrivacyPolicyTemplate);
    visit(settings_.musicListPlayer);
    visit(settings_.bannerGamePause);
    visit(settings_.menuHelp);
    visit(menuAbout_);
    visit(menuPrivacyPolicy_);
}

}  // namespace verdel
