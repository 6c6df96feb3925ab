// The game's own promotions on the screen: the ad hub's object with its three views (a banner at the bottom
// of the screen, a full-screen promotion with a close button, a rewarded promotion with its countdown, skip
// and close). Every scene carries one; the first lives on across scene loads and later ones go at once.
#pragma once

#include <string>
#include <vector>

#include "ads/AdSystem.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/LazyTexture.hpp"
#include "platform/Ref.hpp"
#include "platform/Texture.hpp"

namespace verdel::scene {

// The promotions' pictures: the banners (one per level), and portrait and landscape versions of the
// full-screen and the rewarded promotions.
struct PromoPictures {
    std::vector<platform::LazyTexture> banners;
    // Made when the promotion shows, in the window's orientation, and let go when it hides.
    platform::LazyTexture interstitialPortrait, interstitialLandscape;
    platform::LazyTexture rewardedPortrait, rewardedLandscape;
};

// The banner the title screen keeps up; the game screen takes it down.
inline constexpr const char* kTitleBannerName = "Level Transit";

// The store id of the game, which every promotion links to.
inline constexpr const char* kStorePackageId = "com.verdel.mahjongtile";

// Builds the hub with its views (call it inside a scene build). The hub is the live one if none lives yet.
platform::Ref<AdSystem> BuildAdHub(platform::Engine& engine, const PromoPictures& pictures);

// The buttons that close the full-screen promotion and take the rewarded one's reward, of the live hub (or of
// `built`, this scene's, when none lives yet): what Enter presses while one of them shows.
std::vector<platform::Ref<platform::Button>> PromotionCloseButtons(const platform::Ref<AdSystem>& built);

}  // namespace verdel::scene
