#include "SelfAdBanner.hpp"

#include <algorithm>

#include "platform/Engine.hpp"

namespace verdel {

void SelfAdBanner::OnStart() {
    if (platform::Image* holder = settings_.imageHolder.get()) {
        rectXformImageHolder_ = holder->Owner().Get<platform::RectLayout>();
        if (const platform::RectLayout* rect = rectXformImageHolder_.get()) {
            // The size must be read before the first fit, which overwrites it; later fits start
            // from these numbers too, so margins don't add up from one fit to the next.
            originalImageHolderWidth_ = rect->Rect().width;
            originalImageHolderHeight_ = rect->Rect().height;
        }
        // The start hides the holder, so Show has a lasting effect only after it.
        holder->Owner().SetActive(false);
        isShowing_ = false;
    }
    FitHolderToScreen();
}

void SelfAdBanner::OnFrame() {
    if (!isShowing_) {
        ReleasePicture();
        return;
    }
    FitHolderToScreen();
    UpdateContentTimer();
}

void SelfAdBanner::Show() {
    platform::Image* holder = settings_.imageHolder.get();
    if (!holder) return;
    holder->Owner().SetActive(true);
    isShowing_ = true;
}

void SelfAdBanner::Destroy() {
    platform::Image* holder = settings_.imageHolder.get();
    if (!holder) return;
    holder->Owner().SetActive(false);
    isShowing_ = false;
    // With the timer at 0, the next showing changes the picture on its first frame instead of
    // waiting out the old period.
    contentTimer_ = 0;
}

void SelfAdBanner::ReleasePicture() {
    platform::Image* holder = settings_.imageHolder.get();
    if (holder && shown_ && holder->GetSprite().get() == shown_) holder->SetSprite(nullptr);
    shown_ = nullptr;
}

void SelfAdBanner::FitHolderToScreen() {
    platform::RectLayout* rect = rectXformImageHolder_.get();
    if (!settings_.imageHolder || !rect) return;
    // Only a change of orientation refits: a phone's screen keeps its size otherwise.
    const Orientation orientation = ScreenAdOrientation(GetEngine());
    if (orientation == currentOrientation_) return;
    currentOrientation_ = orientation;

    const platform::Screen& screen = GetEngine().GetScreen();
    // Sorting the sides makes them agree with the orientation whatever order the screen gives:
    // 1920 by 1080 in portrait counts as 1080 wide and 1920 high.
    const int shorter = std::min(screen.Width(), screen.Height());
    const int longer = std::max(screen.Width(), screen.Height());
    const bool portrait = orientation == Orientation::Portrait;
    const auto width = static_cast<float>(portrait ? shorter : longer);
    const auto height = static_cast<float>(portrait ? longer : shorter);

    const Size box = GetCurrentBoundingBox(orientation, width, height);
    const auto [finalWidth, finalHeight] = FitBoundingBox(
        box, originalImageHolderWidth_, originalImageHolderHeight_,
        static_cast<float>(settings_.horizontalMargin), static_cast<float>(settings_.verticalMargin));
    rect->SetSizeWithCurrentAnchors(platform::Axis::Vertical, finalHeight);
    rect->SetSizeWithCurrentAnchors(platform::Axis::Horizontal, finalWidth);
}

SelfAdBanner::Size SelfAdBanner::GetCurrentBoundingBox(Orientation orientation, float width,
                                                       float height) const {
    const bool portrait = orientation == Orientation::Portrait;
    const float widthShare =
        portrait ? settings_.portraitWidthBoundRatio : settings_.landscapeWidthBoundRatio;
    const float heightShare =
        portrait ? settings_.portraitHeightBoundRatio : settings_.landscapeHeightBoundRatio;
    // A share of 0 means no bound, so the whole side is used; a share of 0.5 of a width of 1080
    // gives 540.
    return {widthShare == 0 ? width : widthShare * width, heightShare == 0 ? height : heightShare * height};
}

SelfAdBanner::Size SelfAdBanner::FitBoundingBox(Size box, float imageWidth, float imageHeight,
                                                float widthMargin, float heightMargin) {
    auto [width, height] = box;
    // A holder that had no size at start has no aspect to keep (and would make the size not a number): it
    // takes the box.
    const bool hasAspect = imageWidth > 0 && imageHeight > 0;
    // For a 320 by 50 picture (aspect 6.4), a box of 1080 by 200 (5.4) becomes 1080 by 168.75, and
    // one of 1920 by 200 (9.6) becomes 1280 by 200.
    if (hasAspect && width / height < imageWidth / imageHeight)
        height = width * imageHeight / imageWidth;  // too narrow for the picture: lower it
    else if (hasAspect)
        width = height * imageWidth / imageHeight;
    // A margin that would leave nothing is not taken off.
    if (width - 2 * widthMargin > 0) width -= 2 * widthMargin;
    // The width margin is taken off twice and the height margin once: 1080 by 168.75 with margins
    // of 10 ends as 1060 by 158.75.
    if (height - heightMargin > 0) height -= heightMargin;
    return {width, height};
}

void SelfAdBanner::UpdateContentTimer() {
    // Real time: the pictures go on changing while the game is frozen.
    if (contentTimer_ > 0) {
        contentTimer_ -= GetEngine().GetTime().UnscaledDeltaTime();
        return;
    }
    // The frame that brings the timer to 0 or below only counts; the next one gets here and
    // changes the picture. A period of 0 therefore changes it on every frame.
    contentTimer_ = settings_.updatePeriod;
    UpdateBannerContent();
}

void SelfAdBanner::UpdateBannerContent() {
    platform::Image* holder = settings_.imageHolder.get();
    const auto count = static_cast<int>(settings_.bannerImageList.size());
    if (!holder || count == 0) return;
    currentIndex_ =
        settings_.randomized ? GetEngine().GetRandom().Range(0, count) : (currentIndex_ + 1) % count;
    const ImageURLPair& entry = settings_.bannerImageList[static_cast<std::size_t>(currentIndex_)];
    holder->SetSprite(entry.sprite.Get());  // made now if it is not in memory
    shown_ = holder->GetSprite().get();
    // A picture without a product keeps the link that is on the button; the link reads the picture shown
    // at the moment of the touch.
    platform::Button* button = settings_.btnBanner.get();
    if (!button || entry.prodName.empty()) return;
    button->OnClick().Clear();
    button->OnClick().Add(this, "OpenCurrentLink", [self = platform::Ref<SelfAdBanner>(this)] {
        if (self) self->OpenCurrentLink();
    });
}

void SelfAdBanner::OpenCurrentLink() {
    // A negative index means no picture has been chosen. Otherwise the index was taken from this
    // same list, which must not get shorter afterwards.
    if (currentIndex_ < 0) return;
    const ImageURLPair& entry = settings_.bannerImageList[static_cast<std::size_t>(currentIndex_)];
    // The two parts are joined as they are, so the prefix must bring any separator the address
    // needs.
    GetEngine().GetApplication().OpenUrl(settings_.storeUrlPrefix + entry.prodName);
}

void SelfAdBanner::VisitLinks(platform::LinkVisitor& visit) {
    visit(settings_.imageHolder);
    visit(settings_.btnBanner);
    visit(rectXformImageHolder_);
}

}  // namespace verdel
