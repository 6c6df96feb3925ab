// The picture choice of the full-screen promotions (the interstitial and the rewarded view): a new entry of
// the list at every showing, or when the orientation changes if asked to, in the picture version that suits
// the screen, and the entry's link on the picture's button.
#pragma once

#include <string>
#include <vector>

#include "ads/AdOrientation.hpp"
#include "platform/Application.hpp"
#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Image.hpp"
#include "platform/Texture.hpp"

namespace verdel {

class FullScreenPicture {
public:
    struct ImageURLPair {
        platform::TexturePtr spritePortrait;   // shown in portrait, and in landscape without a landscape one
        platform::TexturePtr spriteLandscape;  // may be null
        std::string URL;                       // opened when the picture is touched
    };

    // Chooses the next entry of `view`'s list (at random, the same may come again, or in list order) and
    // shows it in the holder, unless `forced` is false and the orientation is the one of the last choice. An
    // entry with a URL replaces the button's callbacks by one that opens the URL of the entry shown at the
    // moment of the touch; an entry without leaves them as they are. `view` owns this chooser and the list.
    void Update(platform::Component& view, const std::vector<ImageURLPair>& list, bool randomized,
                platform::Image& holder, platform::Button* button, bool forced);

private:
    void OpenCurrentUrl(platform::Application& application, const std::vector<ImageURLPair>& list) const;

    AdOrientation currentOrientation_ = AdOrientation::Undefined;
    int currentIndex_ = -1;  // -1 before the first picture
};

}  // namespace verdel
