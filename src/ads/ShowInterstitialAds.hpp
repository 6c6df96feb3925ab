// A full-screen placement: shows the hub's full-screen promotion on request and invokes
// InterstitialAds_Completed once it has been closed, or at once when none can be shown (no hub, none ready,
// paused, or the Windows desktop build).
#pragma once

#include <string>
#include <utility>

#include "platform/Component.hpp"
#include "platform/EventHook.hpp"

namespace verdel {

class ShowInterstitialAds : public platform::ComponentOf<ShowInterstitialAds> {
public:
    struct Settings {
        std::string adUnitName = "Game Ended";  // the name the hub is asked for
        bool forcedLoadOnStart = false;         // ask the hub to prepare one at start
        bool forcedLoadOnBecameVisible = true;  // and when the placement's object becomes visible
    };
    ShowInterstitialAds() = default;
    explicit ShowInterstitialAds(Settings settings) : settings_(std::move(settings)) {}

    void Show();
    // Asks the hub to prepare a full-screen ad (the name keeps the scene's spelling).
    void ReloadInsterstitial();
    // While paused, Show() shows nothing and completes at once.
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    bool IsPaused() const { return paused_; }
    void SetAdUnitName(std::string name) { settings_.adUnitName = std::move(name); }
    const std::string& GetAdUnitName() const { return settings_.adUnitName; }

    // Invoked when the full-screen ad is over, or was not shown.
    platform::EventHook InterstitialAds_Completed;

protected:
    void OnStart() override;
    void OnBecameVisible() override;
    void OnDestroyed() override;

private:
    // The hub's close, passed on once per registration.
    void CompletionAction();

    Settings settings_;
    bool paused_ = false;
};

}  // namespace verdel
