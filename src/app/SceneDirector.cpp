#include "SceneDirector.hpp"

#include "app/SceneSetup.hpp"

namespace verdel::app {

SceneDirector::SceneDirector(platform::Engine& engine, const CommandLine& options,
                             const assets::GameAssets& made, bool music)
    : engine_(engine), options_(options), made_(made), music_(music) {}

void SceneDirector::ShowTitle() {
    scene::TitleSceneOptions title{
        .logo = PicturesFor(made_, {}).logo,
        .play = [this](std::int32_t level) { PlayLevel(level); },
        .quit = [this] { engine_.GetApplication().Quit(); },
    };
    engine_.LoadScene([this, title](platform::Engine& engine) {
        game_ = {};
        title_ = scene::BuildTitleScene(engine, title);
    });
}

void SceneDirector::PlayLevel(std::int32_t level) {
    CommandLine options = options_;
    options.level = level;
    scene::GameSceneOptions game = SceneOptionsFor(options, made_);
    game.backToTitle = [this] { ShowTitle(); };
    // The playlist is composed in the background from the start; by the time a player picks a level on the
    // title screen it is long ready.
    if (music_) game.music = assets::GameAssets::Music().get();
    engine_.LoadScene([this, game](platform::Engine& engine) {
        title_ = {};
        game_ = scene::BuildGameScene(engine, game);
    });
}

}  // namespace verdel::app
