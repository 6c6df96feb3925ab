// A rewarded placement: shows the hub's rewarded promotion on request and invokes RewardBasedVideo_Rewarded
// when the viewer earned the reward or RewardBasedVideo_Closed when it was skipped, whichever of the hub's
// two events comes first. When none can be shown (no hub, none loaded, or the Windows desktop build) the
// reward is granted at once. What the reward is, the scene wires to the hook.
#pragma once

#include <string>
#include <utility>

#include "platform/Component.hpp"
#include "platform/EventHook.hpp"

namespace verdel {

class ShowRewardBasedVideoAds : public platform::ComponentOf<ShowRewardBasedVideoAds> {
public:
    struct Settings {
        std::string adUnitName =
            "Refill Health and Ammo";           // kept for the scene; the hub is not asked by name
        bool forcedLoadOnStart = false;         // ask the hub to prepare one at start
        bool forcedLoadOnBecameVisible = true;  // and when the placement's object becomes visible
    };
    ShowRewardBasedVideoAds() = default;
    explicit ShowRewardBasedVideoAds(Settings settings) : settings_(std::move(settings)) {}

    void Show();
    void ReloadRBV();
    bool IsLoaded() const;
    void SetAdUnitName(std::string name) { settings_.adUnitName = std::move(name); }
    const std::string& GetAdUnitName() const { return settings_.adUnitName; }

    platform::EventHook RewardBasedVideo_Rewarded;  // the reward was earned, or no ad could be shown
    platform::EventHook RewardBasedVideo_Closed;    // the ad was closed without the reward

protected:
    void OnStart() override;
    void OnBecameVisible() override;
    void OnDestroyed() override;

private:
    void CompletionAction();
    void CloseAction();
    // Takes one registration of each action off the hub's hooks.
    void Unregister();

    Settings settings_;
};

}  // namespace verdel
