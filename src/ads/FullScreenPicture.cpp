#include "FullScreenPicture.hpp"

#include "platform/Engine.hpp"

namespace verdel {

void FullScreenPicture::Update(platform::Component& view, const std::vector<ImageURLPair>& list,
                               bool randomized, platform::Image& holder, platform::Button* button,
                               bool forced) {
    const auto count = static_cast<int>(list.size());
    if (count == 0) return;
    platform::Engine& engine = view.GetEngine();
    const AdOrientation orientation = ScreenAdOrientation(engine);
    if (!forced && orientation == currentOrientation_) return;
    currentOrientation_ = orientation;
    currentIndex_ = randomized ? engine.GetRandom().Range(0, count) : (currentIndex_ + 1) % count;
    const ImageURLPair& entry = list[static_cast<std::size_t>(currentIndex_)];
    // Made now if it is not in memory: a promotion never shows without its picture.
    holder.SetSprite(orientation == AdOrientation::Landscape && entry.spriteLandscape
                         ? entry.spriteLandscape.Get()
                         : entry.spritePortrait.Get());
    shown_ = holder.GetSprite().get();
    if (!button || entry.URL.empty()) return;
    button->OnClick().Clear();
    // The chooser and the list live as long as the view: while the view lives, so do they.
    button->OnClick().Add(this, "OpenCurrentUrl",
                          [this, &list, alive = platform::Ref<platform::Component>(&view)] {
                              if (alive) OpenCurrentUrl(alive->GetEngine().GetApplication(), list);
                          });
}

void FullScreenPicture::Release(platform::Image& holder) {
    if (shown_ && holder.GetSprite().get() == shown_) holder.SetSprite(nullptr);
    shown_ = nullptr;
    currentOrientation_ = AdOrientation::Undefined;
}

void FullScreenPicture::OpenCurrentUrl(platform::Application& application,
                                       const std::vector<ImageURLPair>& list) const {
    // The index is checked against the list as it is at the touch, not as it was at the choice.
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(list.size())) return;
    application.OpenUrl(list[static_cast<std::size_t>(currentIndex_)].URL);
}

}  // namespace verdel
