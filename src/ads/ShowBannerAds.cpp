/*
 * Keeps a named banner up by polling the hub, with two timers that count down real time in
 * OnFrame(). The check timer asks for a banner when none shows; the renewal timer runs only while
 * one does, then replaces it. Both go through CheckShowBanner(), which holds the conditions for
 * asking.
 */
#include "ShowBannerAds.hpp"

#include <cmath>

#include "ads/AdSystem.hpp"
#include "platform/Engine.hpp"

namespace verdel {

void ShowBannerAds::OnStart() {
    bannerTimer_ = std::abs(settings_.checkPeriod);
    renewTimer_ = std::abs(settings_.renewPeriod);
    if (settings_.checkOnStart) CheckShowBanner();
    // Sets the flag alone, without Pause(), so a banner requested by the start check is not taken
    // down.
    if (settings_.pauseOnStart) paused_ = true;
}

void ShowBannerAds::OnFrame() {
    if (paused_) return;
    // Real time: banners keep being checked and renewed while the game is frozen.
    const float elapsed = GetEngine().GetTime().UnscaledDeltaTime();
    if (settings_.renewPeriod > 0 && IsBannerShowing()) {
        if (renewTimer_ < 0) {
            bannerTimer_ = std::abs(settings_.checkPeriod);
            renewTimer_ = std::abs(settings_.renewPeriod);
            RemoveBanner();
            CheckShowBanner();
        } else {
            renewTimer_ -= elapsed;
        }
    }
    // Tested before subtracting, and strictly below zero: with a period of 2 and frames of 0.5 s
    // the timer reads -0.5 after five frames, and the check comes on the sixth.
    if (bannerTimer_ < 0) {
        bannerTimer_ = std::abs(settings_.checkPeriod);
        CheckShowBanner();
    } else {
        bannerTimer_ -= elapsed;
    }
}

void ShowBannerAds::OnDestroyed() { RemoveBanner(); }

void ShowBannerAds::CheckShowBanner() {
    if (paused_) return;
    if (settings_.forcedDirect && !settings_.adUnitIDDirect.empty()) return;
    AdSystem* hub = AdSystem::Instance();
    if (!hub || settings_.adUnitName.empty() || hub->BannerShowing(settings_.adUnitName)) return;
    hub->ShowBannerAd(settings_.adUnitName);
}

bool ShowBannerAds::IsBannerShowing() const {
    const AdSystem* hub = AdSystem::Instance();
    return hub && !settings_.adUnitName.empty() && hub->BannerShowing(settings_.adUnitName);
}

void ShowBannerAds::RemoveBanner() {
    if (IsBannerShowing()) AdSystem::Instance()->DestroyBannerAd(settings_.adUnitName);
}

void ShowBannerAds::Pause() {
    paused_ = true;
    RemoveBanner();
}

void ShowBannerAds::Resume() {
    paused_ = false;
    CheckShowBanner();
}

}  // namespace verdel
