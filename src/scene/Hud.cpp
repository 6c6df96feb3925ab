#include "Hud.hpp"

#include <cstddef>

#include "platform/Image.hpp"
#include "platform/RectLayout.hpp"
#include "scene/HudLayout.hpp"
#include "scene/SquareFit.hpp"
#include "scene/Widgets.hpp"

namespace verdel::scene {

using platform::RectLayout;
using platform::SceneObject;

namespace {

// Gives `object` the rectangle `box` (shares of the window) inside its parent's rectangle `parent` (shares
// of the window too).
void Place(SceneObject* object, const HudLayout::Box& box, const HudLayout::Box& parent = {{0, 0}, {1, 1}}) {
    RectLayout* layout = object ? object->Get<RectLayout>() : nullptr;
    if (!layout) return;
    const platform::Vec2 size{parent.max.x - parent.min.x, parent.max.y - parent.min.y};
    if (size.x <= 0 || size.y <= 0) return;
    const platform::Vec2 min{(box.min.x - parent.min.x) / size.x, (box.min.y - parent.min.y) / size.y};
    const platform::Vec2 max{(box.max.x - parent.min.x) / size.x, (box.max.y - parent.min.y) / size.y};
    if (layout->AnchorMin() != min) layout->SetAnchorMin(min);
    if (layout->AnchorMax() != max) layout->SetAnchorMax(max);
}

struct Bars {
    SceneObject& counters;
    SceneObject& commands;
};

Bars MakeBars(platform::Engine& engine) {
    SceneObject& root = engine.CreateObject("HUD");
    root.Add<RectLayout>(RectLayout::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    const HudLayout layout(engine.GetScreen().Width(), engine.GetScreen().Height());
    const HudLayout::Box counters = layout.CounterBar(), commands = layout.ButtonBar();
    return {Panel(root, "Counters", counters.min, counters.max, kHudBarColor),
            Panel(root, "Commands", commands.min, commands.max, kHudBarColor)};
}

}  // namespace

void BuildHudBars(platform::Engine& engine) { MakeBars(engine); }

HudHandles BuildHud(platform::Engine& engine, const platform::TexturePtr& pauseIcon) {
    HudHandles hud;
    const Bars bars = MakeBars(engine);
    hud.counterBar = bars.counters;
    hud.buttonBar = bars.commands;

    const char* captions[] = {"Tiles", "Pairs", "Time", "Moves"};
    const char* initial[] = {"000", "0", "0", "0"};
    platform::Ref<platform::Text>* values[] = {&hud.remaining, &hud.pairs, &hud.duration, &hud.moves};
    for (std::size_t i = 0; i < std::size(captions); ++i) {
        SceneObject& cell = bars.counters.CreateChild(captions[i]);
        cell.Add<RectLayout>(RectLayout::Settings{.sizeDelta = {0, 0}});
        hud.cells.emplace_back(cell);
        hud.captions.emplace_back(
            Label(cell, "Caption", {0, 0.08f}, {1, 0.42f}, captions[i], kCaptionColor, false));
        *values[i] = Label(cell, "Value", {0, 0.38f}, {1, 0.95f}, initial[i], kValueColor, true);
        hud.values.push_back(*values[i]);
    }

    // The pause button, with its icon, then the commands.
    SceneObject& pause = Panel(bars.commands, "Pause", {0, 0}, {1, 1}, {1, 1, 1, 1});
    hud.pause = pause.Add<platform::Button>(
        platform::Button::Settings{.interactable = true, .colors = kButtonColors});
    SceneObject& icon = Panel(pause, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, kValueColor);
    icon.Get<platform::Image>()->SetSprite(pauseIcon);
    icon.Get<platform::Image>()->SetTakesTouches(false);
    icon.Add<SquareFit>();
    const char* buttonNames[] = {"Hint", "Undo", "Re-deal", "New game"};
    platform::Ref<platform::Button>* buttons[] = {&hud.hint, &hud.undo, &hud.redeal, &hud.newGame};
    for (std::size_t i = 0; i < std::size(buttonNames); ++i) {
        SceneObject& object = Panel(bars.commands, buttonNames[i], {0, 0}, {1, 1}, {1, 1, 1, 1});
        *buttons[i] = object.Add<platform::Button>(
            platform::Button::Settings{.interactable = false, .colors = kButtonColors});
        hud.buttons.push_back(*buttons[i]);
        hud.buttonLabels.emplace_back(
            Label(object, "Label", {0, 0}, {1, 1}, buttonNames[i], kValueColor, true));
    }
    ArrangeHud(hud, engine.GetScreen().Width(), engine.GetScreen().Height());
    return hud;
}

void ArrangeHud(const HudHandles& hud, int width, int height) {
    const HudLayout layout(width, height);
    const HudLayout::Box counters = layout.CounterBar(), commands = layout.ButtonBar();
    Place(hud.counterBar.get(), counters);
    Place(hud.buttonBar.get(), commands);
    const int cells = static_cast<int>(hud.cells.size()), buttons = static_cast<int>(hud.buttons.size());
    for (int i = 0; i < cells; ++i)
        Place(hud.cells[static_cast<std::size_t>(i)].get(), layout.Counter(i, cells), counters);
    if (hud.pause) Place(&hud.pause->Owner(), layout.PauseButton(), commands);
    for (int i = 0; i < buttons; ++i)
        if (const auto& button = hud.buttons[static_cast<std::size_t>(i)])
            Place(&button->Owner(), layout.Button(i, buttons), commands);
    for (const auto& text : hud.captions)
        if (text) text->SetFontSize(layout.CaptionSize(cells));
    for (const auto& text : hud.values)
        if (text) text->SetFontSize(layout.ValueSize(cells));
    for (const auto& text : hud.buttonLabels)
        if (text) text->SetFontSize(layout.ButtonSize(buttons));
}

}  // namespace verdel::scene
