#include "Hud.hpp"

#include "platform/Image.hpp"
#include "platform/RectLayout.hpp"
#include "scene/Widgets.hpp"

namespace verdel::scene {

using platform::RectLayout;
using platform::SceneObject;

void BuildHudBars(platform::Engine& engine) {
    SceneObject& root = engine.CreateObject("HUD");
    root.Add<RectLayout>(RectLayout::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    Panel(root, "Counters", {0, 0}, {1, kHudBarShare}, kHudBarColor);
    Panel(root, "Commands", {0, 1 - kHudBarShare}, {1, 1}, kHudBarColor);
}

HudHandles BuildHud(platform::Engine& engine) {
    HudHandles hud;
    SceneObject& root = engine.CreateObject("HUD");
    root.Add<RectLayout>(RectLayout::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});

    SceneObject& top = Panel(root, "Counters", {0, 0}, {1, kHudBarShare}, kHudBarColor);
    const char* captions[] = {"Tiles", "Time", "Moves"};
    const char* initial[] = {"000", "0", "0"};
    platform::Ref<platform::Text>* values[] = {&hud.remaining, &hud.duration, &hud.moves};
    for (int i = 0; i < 3; ++i) {
        SceneObject& cell = top.CreateChild(captions[i]);
        cell.Add<RectLayout>(RectLayout::Settings{
            .anchorMin = {i / 3.0f, 0}, .anchorMax = {(i + 1) / 3.0f, 1}, .sizeDelta = {0, 0}});
        hud.captions.emplace_back(
            Label(cell, "Caption", {0, 0.08f}, {1, 0.42f}, captions[i], kCaptionColor, false));
        *values[i] = Label(cell, "Value", {0, 0.38f}, {1, 0.95f}, initial[i], kValueColor, true);
        hud.values.push_back(*values[i]);
    }

    SceneObject& bottom = Panel(root, "Commands", {0, 1 - kHudBarShare}, {1, 1}, kHudBarColor);
    const char* buttonNames[] = {"Hint", "Re-deal"};
    platform::Ref<platform::Button>* buttons[] = {&hud.hint, &hud.redeal};
    for (int i = 0; i < 2; ++i) {
        const float left = i == 0 ? 0.06f : 0.53f;
        SceneObject& object =
            Panel(bottom, buttonNames[i], {left, 0.18f}, {left + 0.41f, 0.82f}, {1, 1, 1, 1});
        *buttons[i] = object.Add<platform::Button>(
            platform::Button::Settings{.interactable = false,
                                       .colors = {.normal = {0.13f, 0.50f, 0.38f, 1},
                                                  .pressed = {0.08f, 0.34f, 0.26f, 1},
                                                  .disabled = {0.22f, 0.28f, 0.26f, 1}}});
        hud.values.emplace_back(Label(object, "Label", {0, 0}, {1, 1}, buttonNames[i], kValueColor, true));
    }
    return hud;
}

}  // namespace verdel::scene
