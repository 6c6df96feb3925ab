#include "FullScreenPicture.hpp"

namespace verdel {

void FullScreenPicture::Update(platform::Engine& engine, const std::vector<ImageURLPair>& list,
                               bool randomized, platform::Image& holder, platform::Button* button,
                               bool forced, const std::function<void()>& openCurrentLink) {
    const auto count = static_cast<int>(list.size());
    if (count == 0) return;
    const AdOrientation orientation = ScreenAdOrientation(engine);
    if (!forced && orientation == currentOrientation_) return;
    currentOrientation_ = orientation;
    currentIndex_ = randomized ? engine.GetRandom().Range(0, count) : (currentIndex_ + 1) % count;
    const ImageURLPair& entry = list[static_cast<std::size_t>(currentIndex_)];
    holder.SetSprite(orientation == AdOrientation::Landscape && entry.spriteLandscape ? entry.spriteLandscape
                                                                                      : entry.spritePortrait);
    if (!button || entry.URL.empty()) return;
    button->OnClick().Clear();
    button->OnClick().Add(this, "OpenCurrentLink", openCurrentLink);
}

const std::string& FullScreenPicture::CurrentUrl(const std::vector<ImageURLPair>& list) const {
    static const std::string none;
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(list.size())) return none;
    return list[static_cast<std::size_t>(currentIndex_)].URL;
}

}  // namespace verdel
