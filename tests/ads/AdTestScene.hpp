// Pieces the promotion tests share: named one-colour pictures, the views' widgets at fixed places, an ad hub
// object with its three views, the tap on a widget where the player sees it, and frames of a quarter second,
// which add up exactly so the clocks land on whole seconds to the bit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdSystem.hpp"
#include "ads/SelfAdBanner.hpp"
#include "ads/SelfAdInterstitial.hpp"
#include "ads/SelfAdRewardBasedVideo.hpp"
#include "platform/Engine.hpp"
#include "platform/RectLayout.hpp"
#include "platform/Texture.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "ui/ScreenWidgets.hpp"

namespace verdel::testing {

inline constexpr double kAdFrame = 0.25;

inline platform::TexturePtr Picture(std::string name) {
    return std::make_shared<platform::Texture>(std::move(name), 4, 2, platform::PackRgba(40, 90, 160));
}

// The name of the picture an image shows, "" for none.
inline std::string Shown(const platform::Image& image) {
    return image.GetSprite() ? image.GetSprite()->name : "";
}

// The banner's holder (a button with its picture) along the bottom of a portrait screen.
struct BannerWidgets {
    explicit BannerWidgets(platform::Engine& engine, platform::SceneObject* parent = nullptr,
                           platform::Vec2 size = {640, 100})
        : button(&PlacedButton(engine, "Banner", {0, 860, size.x, size.y}, parent)),
          holder(button->Owner().Get<platform::Image>()) {}
    // Fills in the links the settings leave unset.
    SelfAdBanner::Settings Link(SelfAdBanner::Settings settings) const {
        if (!settings.imageHolder) settings.imageHolder = holder;
        if (!settings.btnBanner) settings.btnBanner = button;
        return settings;
    }
    platform::Button* button;
    platform::Image* holder;
};

// A full-screen holder (the picture's button on it) with a close button in its top-right corner.
struct InterstitialWidgets {
    explicit InterstitialWidgets(platform::Engine& engine, platform::SceneObject* parent = nullptr)
        : picture(&PlacedButton(engine, "Interstitial", {0, 0, 600, 960}, parent)),
          close(&PlacedButton(engine, "Close", {540, 10, 50, 50}, &picture->Owner())),
          holder(picture->Owner().Get<platform::Image>()) {}
    SelfAdInterstitial::Settings Link(SelfAdInterstitial::Settings settings) const {
        if (!settings.imageHolder) settings.imageHolder = holder;
        if (!settings.btnInterstitial) settings.btnInterstitial = picture;
        if (!settings.btnClose) settings.btnClose = close;
        return settings;
    }
    platform::Button* picture;
    platform::Button* close;
    platform::Image* holder;
};

// A full-screen holder (the picture's button on it) with the skip and close buttons and the countdown.
struct RewardedWidgets {
    explicit RewardedWidgets(platform::Engine& engine, platform::SceneObject* parent = nullptr)
        : picture(&PlacedButton(engine, "Rewarded", {0, 0, 600, 960}, parent)),
          skip(&PlacedButton(engine, "Skip", {480, 10, 110, 50}, &picture->Owner())),
          close(&PlacedButton(engine, "Close", {540, 10, 50, 50}, &picture->Owner())),
          label(
              &PlacedObject(engine, "Countdown", {10, 10, 60, 50}, &picture->Owner()).Add<platform::Text>()),
          holder(picture->Owner().Get<platform::Image>()) {}
    SelfAdRewardBasedVideo::Settings Link(SelfAdRewardBasedVideo::Settings settings) const {
        if (!settings.imageHolder) settings.imageHolder = holder;
        if (!settings.btnRBV) settings.btnRBV = picture;
        if (!settings.btnSkip) settings.btnSkip = skip;
        if (!settings.btnClose) settings.btnClose = close;
        if (!settings.txtCountdown) settings.txtCountdown = label;
        return settings;
    }
    platform::Button* picture;
    platform::Button* skip;
    platform::Button* close;
    platform::Text* label;
    platform::Image* holder;
};

// An ad hub's object as a scene builds it: the three views (one picture each; the banner's two in list
// order, changed only when it is shown anew) with their widgets as children, then the hub, so that the hub
// finds them when it is created.
struct AdHubObject {
    AdHubObject(platform::Engine& engine, AdSystem::Settings settings, std::string name = "AdHub")
        : object(engine.CreateObject(std::move(name))),
          bannerWidgets(engine, &object),
          interstitialWidgets(engine, &object),
          rewardedWidgets(engine, &object),
          banner(object.Add<SelfAdBanner>(
              bannerWidgets.Link({.bannerImageList = {{Picture("banner 0"), "com.verdel.mahjongtile"},
                                                      {Picture("banner 1"), ""}},
                                  .updatePeriod = 1000,
                                  .randomized = false}))),
          interstitial(object.Add<SelfAdInterstitial>(
              interstitialWidgets.Link({.interstitialImageList = {{Picture("full screen"), nullptr, ""}}}))),
          rewarded(object.Add<SelfAdRewardBasedVideo>(
              rewardedWidgets.Link({.rbvImageList = {{Picture("rewarded"), nullptr, ""}}}))),
          hub(object.Add<AdSystem>(std::move(settings))) {}

    platform::SceneObject& object;
    BannerWidgets bannerWidgets;
    InterstitialWidgets interstitialWidgets;
    RewardedWidgets rewardedWidgets;
    SelfAdBanner& banner;
    SelfAdInterstitial& interstitial;
    SelfAdRewardBasedVideo& rewarded;
    AdSystem& hub;
};

// An engine with a screen of the given size and the headless backend that runs its frames.
struct AdEngine {
    explicit AdEngine(int width = 600, int height = 960) : engine(7) {
        engine.GetScreen().SetSize(width, height);
        engine.GetApplication().urlOpener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }
    void Frames(int count) { backend.RunFrames(engine, count, kAdFrame); }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kAdFrame)); }
    double Now() { return engine.GetTime().RealTimeSinceStartup(); }
    // A tap in the middle of the widget's rectangle as it is on the screen now, and the two frames it takes.
    void Tap(const platform::Component& widget) {
        backend.TouchAt(Centre(widget.Owner().Get<platform::RectLayout>()->ScreenRect()));
        Frames(2);
    }

    platform::Engine engine;
    platform::HeadlessBackend backend;
    std::vector<std::string> opened;  // the links the player opened
};

// A run whose first scene holds an ad hub object, then whatever `more` makes, started in a first frame. The
// engine tells whether the internet is reachable as `internet` says.
struct AdHubRun : AdEngine {
    explicit AdHubRun(AdSystem::Settings settings = {}, std::function<void(platform::Engine&)> more = {},
                      bool internet = false) {
        engine.GetApplication().reachability = [internet] { return internet; };
        engine.LoadScene([&](platform::Engine& e) {
            ads = std::make_unique<AdHubObject>(e, std::move(settings));
            if (more) more(e);
        });
        Frames(1);
    }
    AdSystem& Hub() { return ads->hub; }

    std::unique_ptr<AdHubObject> ads;
};

// A hub and one placement of kind P in the first scene; the placement's object is made after the hub's.
template <class P>
struct PlacementRun : AdHubRun {
    explicit PlacementRun(typename P::Settings settings = {}, AdSystem::Settings hub = {},
                          bool internet = false)
        : AdHubRun(
              std::move(hub),
              [settings](platform::Engine& e) { e.CreateObject("Placement").Add<P>(settings); }, internet),
          placement(engine.FindRoot("Placement")->Get<P>()) {}
    P* placement;
};

}  // namespace verdel::testing
