/*
 * Turns a request for a full-screen ad into a completion event. Show() either completes at once or
 * registers CompletionAction() on the hub's close hook and shows the ad; the close then removes a
 * registration and invokes InterstitialAds_Completed. Callers can continue from that event in both
 * cases.
 */
#include "ShowInterstitialAds.hpp"

#include "ads/AdSystem.hpp"
#include "platform/Engine.hpp"

namespace verdel {

namespace {
constexpr const char* kCompletionAction = "CompletionAction";
}  // namespace

void ShowInterstitialAds::OnStart() {
    if (settings_.forcedLoadOnStart) ReloadInsterstitial();
}

void ShowInterstitialAds::OnBecameVisible() {
    if (settings_.forcedLoadOnBecameVisible) ReloadInsterstitial();
}

void ShowInterstitialAds::ReloadInsterstitial() {
    // Pausing does not hold back loading; only Show() looks at paused_.
    if (AdSystem* hub = AdSystem::Instance()) hub->ForcedLoadInterstitialAd(settings_.adUnitName);
}

void ShowInterstitialAds::Show() {
    AdSystem* hub = AdSystem::Instance();
    if (GetEngine().GetApplication().Platform() == platform::RuntimePlatform::WindowsDesktop || !hub ||
        !hub->InterstitialReady(settings_.adUnitName) || paused_) {
        InterstitialAds_Completed.Invoke();
        return;
    }
    // Registered on every call: each close passes on one registration.
    hub->InterstitialAds_Closed.Add(this, kCompletionAction,
                                    [self = platform::Ref<ShowInterstitialAds>(this)] {
                                        if (self) self->CompletionAction();
                                    });
    // Comes after the registration, so a close raised during this call is still passed on.
    hub->ShowInterstitialAd(settings_.adUnitName);
}

void ShowInterstitialAds::CompletionAction() {
    // Removed before the event is invoked, so a listener that calls Show() again keeps its new
    // registration.
    if (AdSystem* hub = AdSystem::Instance()) hub->InterstitialAds_Closed.Remove(this, kCompletionAction);
    InterstitialAds_Completed.Invoke();
}

void ShowInterstitialAds::OnDestroyed() {
    // The hub outlives the scene: a placement that goes while it waits leaves nothing on the hub's hook.
    if (AdSystem* hub = AdSystem::Instance())
        while (hub->InterstitialAds_Closed.Remove(this, kCompletionAction)) {
        }
}

}  // namespace verdel
