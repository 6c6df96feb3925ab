#include "TitleScene.hpp"

#include <string>

#include "platform/Camera.hpp"
#include "platform/RectLayout.hpp"
#include "scene/GameScene.hpp"
#include "scene/Levels.hpp"
#include "scene/SquareFit.hpp"
#include "scene/Widgets.hpp"

namespace verdel::scene {

using platform::SceneObject;

namespace {

constexpr platform::Color kCardColor{0.03f, 0.10f, 0.08f, 0.92f};

}  // namespace

TitleSceneHandles BuildTitleScene(platform::Engine& engine, const TitleSceneOptions& options) {
    TitleSceneHandles handles;
    engine.GetApplication().closeHandler = nullptr;  // closing the window quits at once
    engine.CreateObject("Main Camera")
        .Add<platform::Camera>(platform::Camera::Settings{.background = kTableColor, .isMain = true});
    SceneObject& root = engine.CreateObject("Title");
    root.Add<platform::RectLayout>(
        platform::RectLayout::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});

    SceneObject& logoBox = root.CreateChild("Logo");
    logoBox.Add<platform::RectLayout>(platform::RectLayout::Settings{
        .anchorMin = {0.04f, 0.03f}, .anchorMax = {0.96f, 0.23f}, .sizeDelta = {0, 0}});
    if (options.logo) {
        SceneObject& logo = Panel(logoBox, "Picture", {0, 0}, {1, 1}, {1, 1, 1, 1});
        logo.Get<platform::Image>()->SetSprite(options.logo.Get());
        logo.Get<platform::Image>()->SetTakesTouches(false);
    } else {
        PanelLabel(logoBox, "Name", {0, 0}, {1, 1}, "Verdel Mahjong Tile", kValueColor, true, 0.08f);
    }
    PanelLabel(root, "Choose", {0.05f, 0.225f}, {0.95f, 0.27f}, "Choose a level", kCaptionColor, false,
               0.04f);

    const auto levels = Levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        const float top = 0.28f + static_cast<float>(i) * 0.175f;
        SceneObject& card = Panel(root, level.name, {0.05f, top}, {0.95f, top + 0.16f}, kCardColor);
        PanelLabel(card, "Name", {0.05f, 0.06f}, {0.95f, 0.34f}, level.name, kValueColor, true, 0.05f,
                   platform::HorizontalAlign::Left);
        PanelLabel(card, "About", {0.05f, 0.34f}, {0.95f, 0.56f}, level.description, kCaptionColor, false,
                   0.032f, platform::HorizontalAlign::Left);
        const std::int32_t code = level.code;
        handles.play.emplace_back(
            PanelButton(card, "Play", {0.05f, 0.62f}, {0.47f, 0.92f}, "Play", [play = options.play, code] {
                if (play) play(code);
            }));
        handles.tables.push_back(BuildScoreBoardPanel(engine, code, level.name));
        handles.scores.emplace_back(PanelButton(card, "Best Results", {0.53f, 0.62f}, {0.95f, 0.92f},
                                                "Best results", [table = handles.tables.back()] {
                                                    if (table.manager) table.manager->UpdateRecordsDisplay();
                                                    if (table.menu) table.menu->Show(true);
                                                }));
    }
    handles.quit = PanelButton(root, "Quit", {0.30f, 0.815f}, {0.70f, 0.875f}, "Quit", options.quit);
    // The hub (the first scene's lives on) and a banner of the game's own levels under the Quit button.
    BuildAdHub(engine, options.promo);
    handles.banner = engine.CreateObject("Title Banner")
                         .Add<ShowBannerAds>(
                             ShowBannerAds::Settings{.adUnitName = kTitleBannerName, .checkOnStart = true});
    return handles;
}

}  // namespace verdel::scene
