#include "ShowRewardBasedVideoAds.hpp"

#include "ads/AdSystem.hpp"
#include "platform/Engine.hpp"

namespace verdel {

namespace {
constexpr const char* kCompletionAction = "CompletionAction";
constexpr const char* kCloseAction = "CloseAction";
}  // namespace

void ShowRewardBasedVideoAds::OnStart() {
    if (settings_.forcedLoadOnStart) ReloadRBV();
}

void ShowRewardBasedVideoAds::OnBecameVisible() {
    if (settings_.forcedLoadOnBecameVisible) ReloadRBV();
}

void ShowRewardBasedVideoAds::ReloadRBV() {
    if (AdSystem* hub = AdSystem::Instance()) hub->LoadRewardBasedVideoAd();
}

bool ShowRewardBasedVideoAds::IsLoaded() const {
    const AdSystem* hub = AdSystem::Instance();
    return hub && hub->IsRewardBasedVideoAdLoaded();
}

void ShowRewardBasedVideoAds::Show() {
    AdSystem* hub = AdSystem::Instance();
    if (GetEngine().GetApplication().Platform() == platform::RuntimePlatform::WindowsDesktop || !hub ||
        !hub->IsRewardBasedVideoAdLoaded()) {
        RewardBasedVideo_Rewarded.Invoke();
        return;
    }
    const platform::Ref<ShowRewardBasedVideoAds> self(this);
    hub->RewardBasedVideoAds_Rewarded.Add(this, kCompletionAction, [self] {
        if (self) self->CompletionAction();
    });
    hub->RewardBasedVideoAds_Closed.Add(this, kCloseAction, [self] {
        if (self) self->CloseAction();
    });
    hub->ShowRewardBasedVideoAd();
}

void ShowRewardBasedVideoAds::Unregister() {
    if (AdSystem* hub = AdSystem::Instance()) {
        hub->RewardBasedVideoAds_Rewarded.Remove(this, kCompletionAction);
        hub->RewardBasedVideoAds_Closed.Remove(this, kCloseAction);
    }
}

// Each action takes both registrations off, so only the first of the hub's two events after a showing is
// passed on: a reward followed by a close is a reward.
void ShowRewardBasedVideoAds::CompletionAction() {
    Unregister();
    RewardBasedVideo_Rewarded.Invoke();
}

void ShowRewardBasedVideoAds::CloseAction() {
    Unregister();
    RewardBasedVideo_Closed.Invoke();
}

void ShowRewardBasedVideoAds::OnDestroyed() {
    // The hub outlives the scene: a placement that goes while it waits leaves nothing on the hub's hooks.
    if (AdSystem* hub = AdSystem::Instance()) {
        while (hub->RewardBasedVideoAds_Rewarded.Remove(this, kCompletionAction)) {
        }
        while (hub->RewardBasedVideoAds_Closed.Remove(this, kCloseAction)) {
        }
    }
}

}  // namespace verdel
