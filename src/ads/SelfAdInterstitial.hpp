// The game's own full-screen promotion: a picture of a configured list (portrait or landscape version to
// suit the screen) that links to a URL, and a close button. Closing invokes SelfInterstitial_Closed while the
// view is still shown, then hides it.
#pragma once

#include <utility>
#include <vector>

#include "ads/AdOrientation.hpp"
#include "ads/FullScreenPicture.hpp"
#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/EventHook.hpp"
#include "platform/Image.hpp"
#include "platform/Ref.hpp"

namespace verdel {

class SelfAdInterstitial : public platform::ComponentOf<SelfAdInterstitial> {
public:
    using Orientation = AdOrientation;
    using ImageURLPair = FullScreenPicture::ImageURLPair;

    struct Settings {
        std::vector<ImageURLPair> interstitialImageList{};
        bool randomized = true;                             // pictures at random or in list order
        platform::Ref<platform::Image> imageHolder{};       // its object is shown and hidden
        platform::Ref<platform::Button> btnInterstitial{};  // the picture's button; opens the URL
        platform::Ref<platform::Button> btnClose{};
    };
    SelfAdInterstitial() = default;
    explicit SelfAdInterstitial(Settings settings) : settings_(std::move(settings)) {}

    // Shows the view with a new picture (also when it is shown already).
    void Show();
    // Hides the view without invoking SelfInterstitial_Closed.
    void Destroy();
    bool IsShowing() const { return isShowing_; }

    // Invoked when the player closes the view, before it hides.
    platform::EventHook SelfInterstitial_Closed;

    void VisitLinks(platform::LinkVisitor& visit) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    // A new picture when forced, or when the orientation changed while shown.
    void UpdateInterstitialContent(bool forcedUpdate);
    void Close();

    Settings settings_;
    bool isShowing_ = false;
    FullScreenPicture picture_;
};

}  // namespace verdel
