// The ad hub: the one component through which scenes show, hide and ask about promotions. It sits on an
// object with the three self-promotion views, relays their events to its own hooks and freezes game time
// while a rewarded promotion is on screen. The first hub created is the one live hub of the run: its object
// is kept across scene loads, and a later hub destroys its own object.
//
// Self-ad mode (the default) routes every request to the views; there is one banner and one full-screen
// view, so ad names are not consulted. Network mode keeps the name-to-unit tables and hooks that an outside
// ad network would serve. The game has no such network, so in that mode nothing is shown; without internet
// the hub falls back to self-ad mode (with no views, which it looks up only at creation: a scene adds the
// views to the object before the hub, or builds it in a scene load).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/SelfAdBanner.hpp"
#include "ads/SelfAdInterstitial.hpp"
#include "ads/SelfAdRewardBasedVideo.hpp"
#include "platform/Component.hpp"
#include "platform/EventHook.hpp"
#include "platform/Ref.hpp"

namespace verdel {

class AdSystem : public platform::ComponentOf<AdSystem> {
public:
    struct AdNameIDPair {
        std::string adName;    // the name placements ask for, such as "Level Transit"
        std::string adUnitID;  // the unit identifier an ad network would know it by
    };

    // The identifiers are placeholders of the form a network account gives ("ca-app-pub-", a 16-digit
    // publisher number, then "~" and ten digits for the application, "/" and ten digits for a unit).
    struct Settings {
        bool selfAd = true;
        std::string appName = "Verdel Mahjong";
        std::string appID_real = "ca-app-pub-0000000000000000~0000000000";
        std::vector<AdNameIDPair> bannerList = {{"Level Transit", "ca-app-pub-0000000000000000/0000000001"},
                                                {"Game Playing", "ca-app-pub-0000000000000000/0000000002"}};
        std::vector<AdNameIDPair> interstitialList = {
            {"Level Completed", "ca-app-pub-0000000000000000/0000000003"},
            {"Game Ended", "ca-app-pub-0000000000000000/0000000004"}};
        AdNameIDPair rbvNameAdUnit{};
    };
    AdSystem() = default;
    explicit AdSystem(Settings settings) : settings_(std::move(settings)) {}

    // The live hub, or nullptr before the first one is created and once it is destroyed.
    static AdSystem* Instance() { return instance_.get(); }

    // Banner and full-screen requests; `adName` is for a network and ignored by the self-promotions.
    void ShowBannerAd(const std::string& adName);
    void DestroyBannerAd(const std::string& adName);
    bool BannerShowing(const std::string& adName) const;
    void ShowInterstitialAd(const std::string& adName);
    void DestroyInterstitialAd(const std::string& adName);
    // Self-ad mode: always. Network mode: only once a network marked the name loaded, which never happens.
    bool InterstitialReady(const std::string& adName) const;
    // A request to prepare a full-screen ad ahead; the self-promotions need none and there is no network.
    void ForcedLoadInterstitialAd(const std::string& adName);

    // Rewarded requests. Showing freezes game time (time scale 0) until the view reports its reward or its
    // skip; then the time scale is set to exactly 1, whatever it was before.
    void LoadRewardBasedVideoAd();
    void ShowRewardBasedVideoAd();
    bool IsRewardBasedVideoAdLoaded() const { return settings_.selfAd; }
    // Self-ad mode: loads a rewarded promotion now, and arms a reload on the next frame and then every
    // 30 s of game time. Nothing in network mode.
    void InitializeRewardBasedVideoAds();

    // Ready to serve: at once in self-ad mode; in network mode only after a fall-back for want of internet.
    void PreInitialize();
    bool IsPreInitialized() const { return preInitialized_; }
    const std::string& GetFailureMessage() const { return failureMessage_; }
    bool IsSelfAd() const { return settings_.selfAd; }

    // Network mode's tables, built at creation from the name lists (pairs with an empty name or unit
    // identifier are left out; the first pair of a name counts): the unit identifier of a name, if any.
    std::optional<std::string> BannerAdUnitID(const std::string& adName) const;
    std::optional<std::string> InterstitialAdUnitID(const std::string& adName) const;

    // Entry points for an ad network's rewarded events (the game has none, so only tests and scenes call
    // them); they act alike in both modes.
    void Handler_RBV_OnLoaded();
    void Handler_RBV_OnStarted();   // freezes game time
    void Handler_RBV_OnClosed();    // then asks for the next one and lets game time run
    void Handler_RBV_OnRewarded();  // leaves game time frozen: the close follows

    // The hub's events, wired by the scene and by the placements.
    platform::EventHook InterstitialAds_Loaded;  // for a network's loading; never fired by the game
    platform::EventHook InterstitialAds_Closed;
    platform::EventHook InterstitialAds_FailedLoad;  // for a network's loading; never fired by the game
    platform::EventHook RewardBasedVideoAds_Loaded;
    platform::EventHook RewardBasedVideoAds_Started;
    platform::EventHook RewardBasedVideoAds_Rewarded;
    platform::EventHook RewardBasedVideoAds_Closed;
    platform::EventHook RewardBasedVideoAds_FailedLoad;  // for a network's loading; never fired by the game

    void VisitLinks(platform::LinkVisitor& visit) override;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    static constexpr float kRbvCheckLoadedInterval = 30;  // seconds of game time between rewarded reloads

    // Invokes `hook`, then lets game time run again at the normal pace.
    void RelayAndUnfreeze(const platform::EventHook& hook);
    void SetTimeScale(float scale);

    // Kept in the ads subsystem rather than the engine: the engine has no globals, and only the first hub
    // lives. A hub destroyed clears it, so a fresh engine (a test's) starts without one.
    static platform::Ref<AdSystem> instance_;

    Settings settings_;
    std::map<std::string, std::string> bannerAdUnits_;
    std::map<std::string, std::string> interstitialAdUnits_;
    std::map<std::string, bool> interstitialLoaded_;  // what a network would mark ready
    bool preInitialized_ = false;
    bool needRBV_ = false;    // the rewarded reload is armed
    float rbvLoadTimer_ = 0;  // seconds of game time until the next reload
    std::string failureMessage_;
    platform::Ref<SelfAdBanner> selfAdBanner_;
    platform::Ref<SelfAdInterstitial> selfAdInterstitial_;
    platform::Ref<SelfAdRewardBasedVideo> selfAdRewardBasedVideo_;
};

}  // namespace verdel
