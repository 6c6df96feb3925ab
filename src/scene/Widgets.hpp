// Small builders for the screen widgets the scenes are made of: a coloured panel and a text label, each laid
// out by anchors in its parent.
#pragma once

#include "platform/Image.hpp"
#include "platform/Math.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Text.hpp"

namespace verdel::scene {

// The colours of the game's screens.
inline constexpr platform::Color kCaptionColor{0.70f, 0.82f, 0.76f, 1};
inline constexpr platform::Color kValueColor{0.98f, 0.95f, 0.86f, 1};

// A child filling the anchors' span of `parent`, with an image of `color` that takes the touches on it.
platform::SceneObject& Panel(platform::SceneObject& parent, const char* name, platform::Vec2 anchorMin,
                             platform::Vec2 anchorMax, platform::Color color);
// A child label filling the anchors' span of `parent`.
platform::Text& Label(platform::SceneObject& parent, const char* name, platform::Vec2 anchorMin,
                      platform::Vec2 anchorMax, const std::string& text, platform::Color color, bool bold,
                      platform::HorizontalAlign align = platform::HorizontalAlign::Center);

}  // namespace verdel::scene
