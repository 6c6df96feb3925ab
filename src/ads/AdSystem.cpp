/*
 * Routes promotion requests to the self-promotion views on the hub's own object and passes the
 * views' events on to the hub's listeners. Creation settles which hub is live, what it looks up
 * and its mode; the start then subscribes to the views, so the mode must be settled by then. Show
 * and destroy requests check both the mode and the view, and do nothing when either is missing. A
 * rewarded showing sets the time scale to 0, and the view's closed or rewarded event sets it back
 * to 1.
 */
#include "AdSystem.hpp"

#include "platform/Engine.hpp"

namespace verdel {

platform::Ref<AdSystem> AdSystem::instance_;

namespace {

// Name-to-unit table from a name list: complete pairs only, the first of a name.
std::map<std::string, std::string> UnitTable(const std::vector<AdSystem::AdNameIDPair>& list) {
    std::map<std::string, std::string> table;
    // emplace leaves an existing key alone: of the pairs (A, 1) and (A, 2) the table keeps 1 for
    // A.
    for (const AdSystem::AdNameIDPair& pair : list)
        if (!pair.adName.empty() && !pair.adUnitID.empty()) table.emplace(pair.adName, pair.adUnitID);
    return table;
}

// An unknown name gives nullopt, which can't be confused with an identifier because UnitTable
// drops the empty ones.
std::optional<std::string> Lookup(const std::map<std::string, std::string>& table, const std::string& name) {
    const auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

}  // namespace

void AdSystem::OnCreated() {
    if (instance_) {
        // Only the first hub lives: this one goes with its object and its views.
        if (instance_.get() != this) GetEngine().DestroyNow(Owner());
        // The duplicate stops here, so it neither replaces instance_ nor looks up views; nothing
        // after DestroyNow may use this component.
        return;
    }
    instance_ = this;
    GetEngine().KeepAcrossLoads(Owner());
    if (settings_.selfAd) {
        selfAdBanner_ = Owner().Get<SelfAdBanner>();
        selfAdInterstitial_ = Owner().Get<SelfAdInterstitial>();
        selfAdRewardBasedVideo_ = Owner().Get<SelfAdRewardBasedVideo>();
    } else {
        bannerAdUnits_ = UnitTable(settings_.bannerList);
        interstitialAdUnits_ = UnitTable(settings_.interstitialList);
    }
    // This comes last because it may switch selfAd on. The branch above goes by the mode as
    // configured, so a hub that falls back keeps its unit tables and has no views.
    PreInitialize();
}

void AdSystem::PreInitialize() {
    // In network mode with the internet reachable, this is where a network would start with the
    // application's identifier; there is none, so the hub stays not ready.
    if (settings_.selfAd || !GetEngine().GetApplication().InternetReachable()) {
        // This changes something only for a network mode hub without internet. Nothing in this
        // class sets it back, so the fall-back lasts even if the internet returns.
        settings_.selfAd = true;
        preInitialized_ = true;
    }
}

void AdSystem::OnStart() {
    if (!settings_.selfAd) return;
    // The callbacks test this reference first, so an event that arrives once the hub is gone does
    // nothing.
    const platform::Ref<AdSystem> self(this);
    if (SelfAdInterstitial* view = selfAdInterstitial_.get())
        view->SelfInterstitial_Closed.Add(this, "InterstitialClosed", [self] {
            if (self) self->InterstitialAds_Closed.Invoke();
        });
    if (SelfAdRewardBasedVideo* view = selfAdRewardBasedVideo_.get()) {
        // Both rewarded events unfreeze, because a showing may end with either one. The
        // interstitial's relay above leaves the time scale alone, as showing that view never froze
        // it.
        view->SelfRewardBasedVideo_Closed.Add(this, "RewardedClosed", [self] {
            if (self) self->RelayAndUnfreeze(self->RewardBasedVideoAds_Closed);
        });
        view->SelfRewardBasedVideo_Rewarded.Add(this, "Rewarded", [self] {
            if (self) self->RelayAndUnfreeze(self->RewardBasedVideoAds_Rewarded);
        });
    }
}

void AdSystem::OnFrame() {
    if (!needRBV_) return;
    // Game time: the reload stands still while a rewarded promotion has the game frozen.
    if (rbvLoadTimer_ >= 0) rbvLoadTimer_ -= GetEngine().GetTime().DeltaTime();
    // The timer starts at 0, so the first frame after arming reloads and sets it to 30; at 60
    // frames a second and normal speed the next reload comes about 1800 frames later.
    if (rbvLoadTimer_ <= 0) {
        if (settings_.selfAd) LoadRewardBasedVideoAd();
        rbvLoadTimer_ = kRbvCheckLoadedInterval;
    }
}

void AdSystem::OnDestroyed() {
    // Only the self-promotions can be on screen: a network mode hub has nothing of its own to take down.
    if (settings_.selfAd) {
        if (SelfAdBanner* view = selfAdBanner_.get()) view->Destroy();
        if (SelfAdInterstitial* view = selfAdInterstitial_.get()) view->Destroy();
        if (SelfAdRewardBasedVideo* view = selfAdRewardBasedVideo_.get()) view->Destroy();
    }
    // The test keeps the end of a duplicate hub from clearing the reference to the live one.
    if (instance_.get() == this) instance_.Reset();
}

void AdSystem::ShowBannerAd(const std::string&) {
    // Both tests are needed: after a fall-back the mode is self-ad while the view reference is
    // empty.
    if (SelfAdBanner* view = selfAdBanner_.get(); view && settings_.selfAd) view->Show();
}

void AdSystem::DestroyBannerAd(const std::string&) {
    if (SelfAdBanner* view = selfAdBanner_.get(); view && settings_.selfAd) view->Destroy();
}

bool AdSystem::BannerShowing(const std::string&) const {
    const SelfAdBanner* view = selfAdBanner_.get();
    return settings_.selfAd && view && view->IsShowing();
}

void AdSystem::ShowInterstitialAd(const std::string&) {
    if (SelfAdInterstitial* view = selfAdInterstitial_.get(); view && settings_.selfAd) view->Show();
}

void AdSystem::DestroyInterstitialAd(const std::string&) {
    if (SelfAdInterstitial* view = selfAdInterstitial_.get(); view && settings_.selfAd) view->Destroy();
}

bool AdSystem::InterstitialReady(const std::string& adName) const {
    if (settings_.selfAd) return true;
    const auto it = interstitialLoaded_.find(adName);
    // A name without an entry counts as not loaded, just like one marked false.
    return it != interstitialLoaded_.end() && it->second;
}

void AdSystem::ForcedLoadInterstitialAd(const std::string&) {
    // Self-promotions are ready at once; in network mode a network would load the name's unit here.
}

// The loaded event fires inside this call, so a listener must be added beforehand to hear it.
void AdSystem::LoadRewardBasedVideoAd() {
    if (settings_.selfAd) RewardBasedVideoAds_Loaded.Invoke();
}

void AdSystem::ShowRewardBasedVideoAd() {
    SelfAdRewardBasedVideo* view = selfAdRewardBasedVideo_.get();
    if (!settings_.selfAd || !view) return;
    view->Show();
    // Time is frozen before the started event goes out, so its listeners already find a time scale
    // of 0.
    SetTimeScale(0);
    RewardBasedVideoAds_Started.Invoke();
}

void AdSystem::InitializeRewardBasedVideoAds() {
    if (!settings_.selfAd) return;
    LoadRewardBasedVideoAd();
    // A second call loads once more but leaves a running timer as it is.
    needRBV_ = true;
}

// The tables are filled only when the hub is created in network mode; otherwise every name gives
// nullopt.
std::optional<std::string> AdSystem::BannerAdUnitID(const std::string& adName) const {
    return Lookup(bannerAdUnits_, adName);
}

std::optional<std::string> AdSystem::InterstitialAdUnitID(const std::string& adName) const {
    return Lookup(interstitialAdUnits_, adName);
}

void AdSystem::Handler_RBV_OnLoaded() { RewardBasedVideoAds_Loaded.Invoke(); }

void AdSystem::Handler_RBV_OnStarted() {
    SetTimeScale(0);
    RewardBasedVideoAds_Started.Invoke();
}

// Listeners to the closed event, and to the loaded event that follows in self-ad mode, run before
// the time scale returns to 1.
void AdSystem::Handler_RBV_OnClosed() {
    RewardBasedVideoAds_Closed.Invoke();
    LoadRewardBasedVideoAd();
    SetTimeScale(1);
}

void AdSystem::Handler_RBV_OnRewarded() { RewardBasedVideoAds_Rewarded.Invoke(); }

// The listeners run first, with time still frozen; a time scale they set themselves is overwritten
// by 1.
void AdSystem::RelayAndUnfreeze(const platform::EventHook& hook) {
    hook.Invoke();
    SetTimeScale(1);
}

void AdSystem::SetTimeScale(float scale) { GetEngine().GetTime().SetTimeScale(scale); }

void AdSystem::VisitLinks(platform::LinkVisitor& visit) {
    visit(selfAdBanner_);
    visit(selfAdInterstitial_);
    visit(selfAdRewardBasedVideo_);
}

}  // namespace verdel
