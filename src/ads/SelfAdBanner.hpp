// The game's own banner: one promotional picture at a time, changed every `updatePeriod` seconds of real
// time, whose touch opens the promoted product's store page. Its holder keeps the picture's aspect and fits
// a share of the screen (one pair of shares for portrait, one for landscape) less a margin.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ads/AdOrientation.hpp"
#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Image.hpp"
#include "platform/LazyTexture.hpp"
#include "platform/RectLayout.hpp"
#include "platform/Ref.hpp"
#include "platform/Texture.hpp"

namespace verdel {

class SelfAdBanner : public platform::ComponentOf<SelfAdBanner> {
public:
    using Orientation = AdOrientation;

    struct ImageURLPair {
        platform::LazyTexture sprite;  // made when it shows, if it is made on demand
        std::string prodName;          // the product's store id, appended to the store prefix for the link
    };

    struct Settings {
        std::string storeUrlPrefix = "market://details?id=";  // start of every store link
        std::vector<ImageURLPair> bannerImageList{};
        float updatePeriod = 20;  // seconds of real time between picture changes
        bool randomized = true;   // pictures at random (the same may come again) or in list order
        // Shows the picture; its object is shown and hidden, and its rectangle at start gives the aspect
        // that every fit keeps.
        platform::Ref<platform::Image> imageHolder{};
        platform::Ref<platform::Button> btnBanner{};  // its click opens the store link
        int horizontalMargin = 5;                     // taken off the left and the right side
        int verticalMargin = 5;                       // taken off the height once
        // Shares of the screen's width and height the banner may take; 0 means the whole side.
        float portraitHeightBoundRatio = 0.2f;
        float portraitWidthBoundRatio = 0.99f;
        float landscapeHeightBoundRatio = 0.15f;
        float landscapeWidthBoundRatio = 0.45f;
    };
    SelfAdBanner() = default;
    explicit SelfAdBanner(Settings settings) : settings_(std::move(settings)) {}

    // Puts the holder on screen; its first frame fits it and picks a picture when the timer has run out.
    void Show();
    // Takes the holder off screen and resets the picture timer, so the next showing starts with a new
    // picture; the holder lets go of the picture in the next frame the banner stays down (one taken down and
    // shown again in a frame keeps its picture until the next one is chosen). The component stays.
    void Destroy();
    bool IsShowing() const { return isShowing_; }

    void VisitLinks(platform::LinkVisitor& visit) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    using Size = std::pair<float, float>;  // width, height

    // Refits the holder when the orientation differs from the last fit's.
    void FitHolderToScreen();
    Size GetCurrentBoundingBox(Orientation orientation, float width, float height) const;
    // Keeps the picture's aspect within the box, then takes the margins off where they leave something.
    static Size FitBoundingBox(Size box, float imageWidth, float imageHeight, float widthMargin,
                               float heightMargin);
    void UpdateContentTimer();
    // Takes the picture this banner showed off the holder (a picture the scene gave it stays).
    void ReleasePicture();
    void UpdateBannerContent();
    void OpenCurrentLink();

    Settings settings_;
    platform::Ref<platform::RectLayout> rectXformImageHolder_;
    float originalImageHolderWidth_ = 0;
    float originalImageHolderHeight_ = 0;
    Orientation currentOrientation_ = Orientation::Undefined;
    bool isShowing_ = false;
    float contentTimer_ = 0;                    // seconds of real time until the next picture
    int currentIndex_ = -1;                     // -1 before the first picture
    const platform::Texture* shown_ = nullptr;  // the picture put on the holder last; only compared
};

}  // namespace verdel
