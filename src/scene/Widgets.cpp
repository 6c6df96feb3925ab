#include "Widgets.hpp"

#include "platform/RectLayout.hpp"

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
    return object.Add<platform::Text>(
        platform::Text::Settings{.text = text,
                                 .color = color,
                                 .fontSize = 20,
                                 .alignment = {align, platform::VerticalAlign::Middle},
                                 .bold = bold});
}

}  // namespace verdel::scene
