// The title screen: the game's name, the three levels to choose from, each with its best results, and quit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ads/ShowBannerAds.hpp"
#include "platform/Engine.hpp"
#include "platform/LazyTexture.hpp"
#include "platform/Ref.hpp"
#include "platform/Texture.hpp"
#include "scene/AdHub.hpp"
#include "scene/ScoreBoardPanel.hpp"

namespace verdel::scene {

struct TitleSceneOptions {
    platform::LazyTexture logo;
    PromoPictures promo;  // the game's own promotions: the title screen keeps a banner up
    std::function<void(std::int32_t level)> play;  // starts a game of the level
    std::function<void()> quit;
};

struct TitleSceneHandles {
    std::vector<platform::Ref<platform::Button>> play;    // one per level, in the order of Levels()
    std::vector<platform::Ref<platform::Button>> scores;  // one per level
    std::vector<ScoreBoardPanelHandles> tables;           // one per level, hidden until asked for
    platform::Ref<platform::Button> quit;
    platform::Ref<ShowBannerAds> banner;
};

TitleSceneHandles BuildTitleScene(platform::Engine& engine, const TitleSceneOptions& options);

}  // namespace verdel::scene
