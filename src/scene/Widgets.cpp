/*
 * Builds widgets in layers: a panel is a child with a layout and an image, a label a child with a
 * layout and a text. The scaled label and the button are made from these by adding components, so
 * a change to the panel or the label reaches the buttons as well. Each builder returns a reference
 * to what it made, for the caller to adjust further.
 */
#include "Widgets.hpp"

#include "platform/RectLayout.hpp"
#include "scene/ScreenScaledText.hpp"
#include "scene/SquareFit.hpp"

namespace verdel::scene {

using platform::RectLayout;
using platform::SceneObject;

SceneObject& Panel(SceneObject& parent, const char* name, platform::Vec2 anchorMin, platform::Vec2 anchorMax,
                   platform::Color color) {
    SceneObject& object = parent.CreateChild(name);
    object.Add<RectLayout>(
        RectLayout::Settings{.anchorMin = anchorMin, .anchorMax = anchorMax, .sizeDelta = {0, 0}});
    object.Add<platform::Image>(
        platform::Image::Settings{.sprite = {}, .color = color, .takesTouches = true});
    return object;
}

platform::Text& Label(SceneObject& parent, const char* name, platform::Vec2 anchorMin,
                      platform::Vec2 anchorMax, const std::string& text, platform::Color color, bool bold,
                      platform::HorizontalAlign align) {
    SceneObject& object = parent.CreateChild(name);
    object.Add<RectLayout>(
        RectLayout::Settings{.anchorMin = anchorMin, .anchorMax = anchorMax, .sizeDelta = {0, 0}});
    // The font size of 20 stays on a plain label; on one made by PanelLabel, ScreenScaledText
    // replaces it when it first fits.
    return object.Add<platform::Text>(
        platform::Text::Settings{.text = text,
                                 .color = color,
                                 .fontSize = 20,
                                 .alignment = {align, platform::VerticalAlign::Middle},
                                 .bold = bold});
}

platform::Text& PanelLabel(SceneObject& parent, const char* name, platform::Vec2 anchorMin,
                           platform::Vec2 anchorMax, const std::string& text, platform::Color color,
                           bool bold, float share, platform::HorizontalAlign align) {
    platform::Text& label = Label(parent, name, anchorMin, anchorMax, text, color, bold, align);
    // The scaler goes on the label's own object, because it looks for the text among its own
    // object's components.
    label.Owner().Add<ScreenScaledText>(ScreenScaledText::Settings{.share = share});
    return label;
}

platform::Button& PanelButton(SceneObject& parent, const char* name, platform::Vec2 anchorMin,
                              platform::Vec2 anchorMax, const std::string& label,
                              std::function<void()> onClick, platform::TexturePtr icon) {
    SceneObject& object = Panel(parent, name, anchorMin, anchorMax, {1, 1, 1, 1});
    platform::Button& button = object.Add<platform::Button>(
        platform::Button::Settings{.interactable = true, .colors = kButtonColors});
    if (icon) {
        // Both anchors on the centre with no size delta give the icon no size of its own;
        // SquareFit supplies it. On a button of 200 by 100 pixels its default share gives a square
        // of 78.
        SceneObject& picture = Panel(object, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, kValueColor);
        picture.Get<platform::Image>()->SetSprite(std::move(icon));
        // A panel takes touches by default, and this one lies over the button, so it has to let
        // them through.
        picture.Get<platform::Image>()->SetTakesTouches(false);
        picture.Add<SquareFit>();
    }
    // The label does not depend on the icon: with both given, both are made.
    if (!label.empty()) PanelLabel(object, "Label", {0, 0}, {1, 1}, label, kValueColor, true, 0.04f);
    // An empty callback is left out, since calling an empty std::function throws.
    if (onClick) button.OnClick().Add(std::move(onClick));
    return button;
}

}  // namespace verdel::scene
