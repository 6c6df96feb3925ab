// The picture choice of the full-screen promotions (the interstitial and the rewarded view): a new entry of
// the list at every showing, or when the orientation changes if asked to, in the picture version that suits
// the screen, and the entry's link on the picture's button. The pictures may be made only when they show
// (a full-screen picture is 2 MB): the holder lets go of its picture when the view hides.
#pragma once

#include <string>
#include <vector>

#include "ads/AdOrientation.hpp"
#include "platform/Application.hpp"
#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Image.hpp"
#include "platform/LazyTexture.hpp"
#include "platform/Texture.hpp"

namespace verdel {

class FullScreenPicture {
public:
    struct ImageURLPair {
        platform::LazyTexture spritePortrait;   // shown in portrait, and in landscape without a landscape one
        platform::LazyTexture spriteLandscape;  // may be none
        std::string URL;                        // opened when the picture is touched
    };

    // Chooses the next entry of `view`'s list (at random, the same may come again, or in list order) and
    // shows it in the holder, unless `forced` is false and the orientation is the one of the last choice. An
    // entry with a URL replaces the button's callbacks by one that opens the URL of the entry shown at the
    // moment of the touch; an entry without leaves them as they are. `view` owns this chooser and the list.
    void Update(platform::Component& view, const std::vector<ImageURLPair>& list, bool randomized,
                platform::Image& holder, platform::Button* button, bool forced);
    // Takes the picture this chooser showed off the holder (a picture the scene gave it stays), so that a
    // picture made for the showing is let go; the next showing chooses again.
    void Release(platform::Image& holder);

private:
    void OpenCurrentUrl(platform::Application& application, const std::vector<ImageURLPair>& list) const;

    AdOrientation currentOrientation_ = AdOrientation::Undefined;
    int currentIndex_ = -1;                     // -1 before the first picture
    const platform::Texture* shown_ = nullptr;  // the picture put on the holder last; only compared
};

}  // namespace verdel
