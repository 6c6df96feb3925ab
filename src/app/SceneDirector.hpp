// Loads the shipped scenes into the engine and moves between them: the title screen, and a game of a level
// with the command line's settings and the made pictures and sounds.
#pragma once

#include <cstdint>

#include "app/CommandLine.hpp"
#include "assets/GameAssets.hpp"
#include "platform/Engine.hpp"
#include "scene/GameScene.hpp"
#include "scene/TitleScene.hpp"

namespace verdel::app {

class SceneDirector {
public:
    // Both must outlive the director. With `music`, games play the composed playlist.
    SceneDirector(platform::Engine& engine, const CommandLine& options, const assets::GameAssets& made,
                  bool music);

    // Replaces the scene (at the end of the frame when called during one).
    void ShowTitle();
    void PlayLevel(std::int32_t level);

    // The parts of the scene shown; links to a scene that went read as absent.
    const scene::GameSceneHandles& Game() const { return game_; }
    const scene::TitleSceneHandles& Title() const { return title_; }

private:
    platform::Engine& engine_;
    const CommandLine& options_;
    const assets::GameAssets& made_;
    bool music_;
    scene::GameSceneHandles game_;
    scene::TitleSceneHandles title_;
};

}  // namespace verdel::app
