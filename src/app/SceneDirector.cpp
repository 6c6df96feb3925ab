#include "SceneDirector.hpp"

#include <chrono>
#include <future>

#include "app/SceneSetup.hpp"

namespace verdel::app {

SceneDirector::SceneDirector(platform::Engine& engine, const CommandLine& options,
                             const assets::GameAssets& made, bool music)
    : engine_(engine), options_(options), made_(made), music_(music) {}

void SceneDirector::ShowTitle() {
    scene::TitleSceneOptions title{
        .logo = made_.art.logo,
        .promo = PromoFor(made_),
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
    // title screen it is long ready, and a game started from the command line waits for it (0.6 s in an
    // optimised build). A machine too busy to compose it within a few seconds plays that game silent rather
    // than keep the board waiting; the next game has it.
    if (music_) {
        const auto music = assets::GameAssets::Music();
        if (music.wait_for(std::chrono::seconds(3)) == std::future_status::ready) game.music = music.get();
    }
    engine_.LoadScene([this, game](platform::Engine& engine) {
        title_ = {};
        game_ = scene::BuildGameScene(engine, game);
    });
}

}  // namespace verdel::app
