// The shipped game scene's settings for a run: the board style and pace from the command line, the faces
// and sounds from the generated assets.
#pragma once

#include "app/CommandLine.hpp"
#include "assets/GameAssets.hpp"
#include "scene/GameScene.hpp"

namespace verdel::app {

scene::GameSceneOptions SceneOptionsFor(const CommandLine& options, const assets::GameAssets& made);

// The pictures of the game's own promotions.
scene::PromoPictures PromoFor(const assets::GameAssets& made);

// The pictures of the screens: the made icons and head pictures, and the store link as a QR code.
scene::ScreenPictures PicturesFor(const assets::GameAssets& made, const std::string& storeUrl);

}  // namespace verdel::app
