// The shipped game scene's settings for a run: the board style and pace from the command line, the faces
// and sounds from the generated assets.
#pragma once

#include "app/CommandLine.hpp"
#include "assets/GameAssets.hpp"
#include "scene/GameScene.hpp"

namespace verdel::app {

scene::GameSceneOptions SceneOptionsFor(const CommandLine& options, const assets::GameAssets& made);

}  // namespace verdel::app
