// The shipped game scene's settings for a run: the board style and pace from the command line, the faces
// and sounds from the generated assets.
#pragma once

#include "app/CommandLine.hpp"
#include "app/GameAssets.hpp"
#include "app/GameScene.hpp"

namespace verdel::app {

GameSceneOptions SceneOptionsFor(const CommandLine& options, const GameAssets& assets);

}  // namespace verdel::app
