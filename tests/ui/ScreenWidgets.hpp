// Widgets placed at fixed screen rectangles for the menu tests, so touches can be aimed at them.
#pragma once

#include <string>

#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/RectLayout.hpp"

namespace verdel::testing {

// An object whose rectangle is `rect` on the screen (anchored and pivoted at the top-left corner).
inline platform::SceneObject& PlacedObject(platform::Engine& engine, std::string name,
                                           platform::PixelRect rect,
                                           platform::SceneObject* parent = nullptr) {
    platform::SceneObject& object =
        parent ? parent->CreateChild(std::move(name)) : engine.CreateObject(std::move(name));
    object.Add<platform::RectLayout>(
        platform::RectLayout::Settings{{0, 0}, {0, 0}, {0, 0}, {rect.x, rect.y}, {rect.width, rect.height}});
    return object;
}

// A button with its picture at `rect`.
inline platform::Button& PlacedButton(platform::Engine& engine, std::string name, platform::PixelRect rect,
                                      platform::SceneObject* parent = nullptr) {
    platform::SceneObject& object = PlacedObject(engine, std::move(name), rect, parent);
    object.Add<platform::Image>();
    return object.Add<platform::Button>();
}

// The centre of a rectangle, where a test taps.
inline platform::Vec2 Centre(platform::PixelRect rect) {
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

}  // namespace verdel::testing
