/*
 * Lays out the two HUD bars as fractions of the screen, with y running from the top down. The
 * waiting screen gets the bare bars; the game screen gets the same bars filled with counters and
 * buttons, whose links go back to the caller in the handles. No click actions are attached here,
 * so the caller hooks them up through those handles.
 */
#include "Hud.hpp"

#include "platform/Image.hpp"
#include "platform/RectLayout.hpp"
#include "scene/SquareFit.hpp"
#include "scene/Widgets.hpp"

namespace verdel::scene {

using platform::RectLayout;
using platform::SceneObject;

// Uses the same root name, rectangles and colour as BuildHud, so the bars stay in place when the
// full HUD follows.
void BuildHudBars(platform::Engine& engine) {
    SceneObject& root = engine.CreateObject("HUD");
    root.Add<RectLayout>(RectLayout::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    Panel(root, "Counters", {0, 0}, {1, kHudBarShare}, kHudBarColor);
    Panel(root, "Commands", {0, 1 - kHudBarShare}, {1, 1}, kHudBarColor);
}

HudHandles BuildHud(platform::Engine& engine, const platform::TexturePtr& pauseIcon) {
    HudHandles hud;
    SceneObject& root = engine.CreateObject("HUD");
    root.Add<RectLayout>(RectLayout::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});

    SceneObject& top = Panel(root, "Counters", {0, 0}, {1, kHudBarShare}, kHudBarColor);
    const char* captions[] = {"Tiles", "Time", "Moves"};
    const char* initial[] = {"000", "0", "0"};
    // Matched by index with the captions and starting texts: a counter added or moved in one array
    // must change in all three, and in the loop's count and thirds.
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
    // The pause button, a square with its icon, then the three commands.
    SceneObject& pause = Panel(bottom, "Pause", {0.02f, 0.18f}, {0.125f, 0.82f}, {1, 1, 1, 1});
    hud.pause = pause.Add<platform::Button>(
        platform::Button::Settings{.interactable = true, .colors = kButtonColors});
    // Both anchors meet at the button's centre, so the icon does not stretch with the button.
    SceneObject& icon = Panel(pause, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, kValueColor);
    icon.Get<platform::Image>()->SetSprite(pauseIcon);
    // The icon lies over the button and must let touches through to it.
    icon.Get<platform::Image>()->SetTakesTouches(false);
    icon.Add<SquareFit>();
    const char* buttonNames[] = {"Hint", "Re-deal", "New game"};
    platform::Ref<platform::Button>* buttons[] = {&hud.hint, &hud.redeal, &hud.newGame};
    for (int i = 0; i < 3; ++i) {
        // Steps of 0.28 with a width of 0.265 leave gaps of 0.015: the buttons start at 0.145,
        // 0.425 and 0.705, and the last ends at 0.97.
        const float left = 0.145f + i * 0.28f;
        SceneObject& object =
            Panel(bottom, buttonNames[i], {left, 0.18f}, {left + 0.265f, 0.82f}, {1, 1, 1, 1});
        *buttons[i] = object.Add<platform::Button>(
            platform::Button::Settings{.interactable = false, .colors = kButtonColors});
        hud.buttonLabels.emplace_back(
            Label(object, "Label", {0, 0}, {1, 1}, buttonNames[i], kValueColor, true));
    }
    return hud;
}

}  // namespace verdel::scene
