#include "AdHub.hpp"

#include "platform/Button.hpp"
#include "platform/Image.hpp"
#include "platform/RectLayout.hpp"
#include "scene/Widgets.hpp"

namespace verdel::scene {

using platform::SceneObject;

namespace {

// Over every scene's widgets: the hub's object stays from the first scene, so it would otherwise be drawn
// first, under the later scenes' panels.
constexpr int kPromotionsSortOrder = 100;

SceneObject& FullScreenChild(SceneObject& parent, const char* name) {
    SceneObject& object = parent.CreateChild(name);
    object.Add<platform::RectLayout>(
        platform::RectLayout::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    return object;
}

// A full-screen picture that is a button (it opens its link) on a dark ground.
SceneObject& PictureView(SceneObject& hub, const char* name) {
    SceneObject& view = FullScreenChild(hub, name);
    view.Add<platform::Image>(
        platform::Image::Settings{.sprite = {}, .color = {1, 1, 1, 1}, .takesTouches = true});
    view.Add<platform::Button>(platform::Button::Settings{.interactable = true, .colors = {}});
    return view;
}

std::string StoreLink() { return std::string("market://details?id=") + kStorePackageId; }

}  // namespace

platform::Ref<AdSystem> BuildAdHub(platform::Engine& engine, const PromoPictures& pictures) {
    SceneObject& hub = engine.CreateObject("Ad Hub");
    hub.Add<platform::RectLayout>(platform::RectLayout::Settings{
        .anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}, .sortOrder = kPromotionsSortOrder});

    // The banner: at the bottom of the screen, the shape of its pictures; the view fits it to the screen.
    SceneObject& banner = hub.CreateChild("Banner");
    banner.Add<platform::RectLayout>(platform::RectLayout::Settings{.anchorMin = {0.5f, 1},
                                                                    .anchorMax = {0.5f, 1},
                                                                    .pivot = {0.5f, 1},
                                                                    .anchoredPosition = {0, -4},
                                                                    .sizeDelta = {640, 100}});
    platform::Image& bannerImage = banner.Add<platform::Image>();
    platform::Button& bannerButton =
        banner.Add<platform::Button>(platform::Button::Settings{.interactable = true, .colors = {}});
    std::vector<SelfAdBanner::ImageURLPair> banners;
    for (const platform::LazyTexture& picture : pictures.banners)
        banners.push_back({picture, kStorePackageId});
    hub.Add<SelfAdBanner>(SelfAdBanner::Settings{.bannerImageList = banners,
                                                 .randomized = false,
                                                 .imageHolder = bannerImage,
                                                 .btnBanner = bannerButton});

    // The full-screen promotion, closed with its button.
    SceneObject& interstitial = PictureView(hub, "Interstitial");
    platform::Button& close = PanelButton(interstitial, "Close", {0.70f, 0.02f}, {0.97f, 0.08f}, "Close", {});
    hub.Add<SelfAdInterstitial>(
        SelfAdInterstitial::Settings{.interstitialImageList = {{pictures.interstitialPortrait,
                                                                pictures.interstitialLandscape, StoreLink()}},
                                     .randomized = false,
                                     .imageHolder = *interstitial.Get<platform::Image>(),
                                     .btnInterstitial = *interstitial.Get<platform::Button>(),
                                     .btnClose = close});

    // The rewarded promotion: a countdown, Skip while it runs (no reward), and the reward when it ends.
    SceneObject& rewarded = PictureView(hub, "Rewarded");
    platform::Button& skip = PanelButton(rewarded, "Skip", {0.70f, 0.02f}, {0.97f, 0.08f}, "Skip", {});
    platform::Button& claim = PanelButton(rewarded, "Close", {0.70f, 0.02f}, {0.97f, 0.08f}, "Close", {});
    SceneObject& countdownBox =
        Panel(rewarded, "Countdown", {0.03f, 0.02f}, {0.17f, 0.08f}, {0, 0, 0, 0.55f});
    countdownBox.Get<platform::Image>()->SetTakesTouches(false);
    platform::Text& countdown =
        PanelLabel(countdownBox, "Seconds", {0, 0}, {1, 1}, "5", kValueColor, true, 0.05f);
    hub.Add<SelfAdRewardBasedVideo>(SelfAdRewardBasedVideo::Settings{
        .rbvImageList = {{pictures.rewardedPortrait, pictures.rewardedLandscape, StoreLink()}},
        .displayDuration = 5,
        .autoRewardAfterDisplay = true,
        .rewardTypeAmountList = {{"Reshuffle", 1}},
        .randomized = false,
        .imageHolder = *rewarded.Get<platform::Image>(),
        .btnRBV = *rewarded.Get<platform::Button>(),
        .btnSkip = skip,
        .btnClose = claim,
        .txtCountdown = countdown});

    // Last, so that it finds its views when it is created.
    return hub.Add<AdSystem>();
}

std::vector<platform::Ref<platform::Button>> PromotionCloseButtons(const platform::Ref<AdSystem>& built) {
    std::vector<platform::Ref<platform::Button>> buttons;
    const AdSystem* hub = AdSystem::Instance() ? AdSystem::Instance() : built.get();
    if (!hub) return buttons;
    for (const char* path : {"Interstitial/Close", "Rewarded/Close"})
        if (const SceneObject* button = hub->Owner().Find(path))
            if (platform::Button* close = button->Get<platform::Button>()) buttons.emplace_back(*close);
    return buttons;
}

}  // namespace verdel::scene
