// Small builders for the screen widgets the scenes are made of: a coloured panel and a text label, each laid
// out by anchors in its parent.
#pragma once

#include <functional>
#include <string>

#include "platform/Button.hpp"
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

// A label for a panel, sized as a share of the screen's shorter side (see ScreenScaledText).
platform::Text& PanelLabel(platform::SceneObject& parent, const char* name, platform::Vec2 anchorMin,
                           platform::Vec2 anchorMax, const std::string& text, platform::Color color,
                           bool bold, float share = 0.036f,
                           platform::HorizontalAlign align = platform::HorizontalAlign::Center);

// The look of the game's buttons.
inline constexpr platform::ButtonColors kButtonColors{.normal = {0.13f, 0.50f, 0.38f, 1},
                                                      .pressed = {0.08f, 0.34f, 0.26f, 1},
                                                      .disabled = {0.22f, 0.28f, 0.26f, 1}};

// The look of a button that calls for attention (the new-game button once a game has ended pulses to it).
inline constexpr platform::ButtonColors kButtonPulseColors{.normal = {0.30f, 0.68f, 0.52f, 1},
                                                           .pressed = {0.08f, 0.34f, 0.26f, 1},
                                                           .disabled = {0.22f, 0.28f, 0.26f, 1}};

// A button filling the anchors' span of `parent`, labelled with `label` (sized with the screen) or, with an
// `icon`, showing the icon. `onClick` is added to its click hook.
platform::Button& PanelButton(platform::SceneObject& parent, const char* name, platform::Vec2 anchorMin,
                              platform::Vec2 anchorMax, const std::string& label,
                              std::function<void()> onClick, platform::TexturePtr icon = {});

}  // namespace verdel::scene
