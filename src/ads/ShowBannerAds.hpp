// A banner placement: keeps the hub's banner up while it is not paused, asking for it whenever a check
// (every |checkPeriod| seconds of real time) finds none showing, and optionally takes a showing banner down
// and asks again after |renewPeriod| seconds. A game-pause placement is resumed and paused by its menu.
#pragma once

#include <string>
#include <utility>

#include "platform/Component.hpp"

namespace verdel {

class ShowBannerAds : public platform::ComponentOf<ShowBannerAds> {
public:
    struct Settings {
        std::string adUnitName = "Level Transit";  // the name the hub is asked for
        float checkPeriod = 2.0f;  // seconds of real time between show checks (its absolute value)
        float renewPeriod = 0;  // seconds of real time a banner shows before it is renewed; 0 or less: never
        bool pauseOnStart = false;  // paused from start, after the start check if there is one
        bool checkOnStart = false;
        // Direct mode: with a unit identifier, the checks ask the hub for nothing. There is no direct path
        // to an ad network in the game, so such a placement never shows a banner.
        bool forcedDirect = false;
        std::string adUnitIDDirect{};
    };
    ShowBannerAds() = default;
    explicit ShowBannerAds(Settings settings) : settings_(std::move(settings)) {}

    // Asks the hub for the banner unless paused, in direct mode, or the banner shows already.
    void CheckShowBanner();
    bool IsBannerShowing() const;
    void RemoveBanner();
    // Stops the checks and takes a showing banner down; the timers keep their values.
    void Pause();
    // Lets the checks run again, starting with one at once.
    void Resume();
    bool IsPaused() const { return paused_; }

    void SetAdUnitName(std::string name) { settings_.adUnitName = std::move(name); }
    const std::string& GetAdUnitName() const { return settings_.adUnitName; }
    void ForceDirectBanner(bool direct) { settings_.forcedDirect = direct; }
    bool IsForcedDirect() const { return settings_.forcedDirect; }
    void SetDirectAdUnitID(std::string id) { settings_.adUnitIDDirect = std::move(id); }
    const std::string& GetDirectAdUnitID() const { return settings_.adUnitIDDirect; }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    Settings settings_;
    bool paused_ = false;
    float bannerTimer_ = 0;  // seconds of real time until the next show check
    float renewTimer_ = 0;   // seconds of real time (while a banner shows) until the next renewal
};

}  // namespace verdel
