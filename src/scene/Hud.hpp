// The game screen's heads-up display: a top bar with the remaining tiles, the time and the moves, and a
// bottom bar with the hint and re-deal buttons. The bars leave the middle of the screen to the board.
#pragma once

#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/Ref.hpp"
#include "platform/Text.hpp"
#include "platform/Texture.hpp"

namespace verdel::scene {

// Share of the screen height each bar takes.
inline constexpr float kHudBarShare = 0.11f;

// The colour of the bars.
inline constexpr platform::Color kHudBarColor{0.03f, 0.10f, 0.08f, 0.92f};

struct HudHandles {
    platform::Ref<platform::Text> remaining;
    platform::Ref<platform::Text> duration;
    platform::Ref<platform::Text> moves;
    platform::Ref<platform::Button> pause;
    platform::Ref<platform::Button> hint;
    platform::Ref<platform::Button> redeal;
    platform::Ref<platform::Button> newGame;
    std::vector<platform::Ref<platform::Text>> captions;  // the small labels, scaled with the bars
    std::vector<platform::Ref<platform::Text>> values;    // the counters
    std::vector<platform::Ref<platform::Text>> buttonLabels;
};

// The pause button shows `pauseIcon`.
HudHandles BuildHud(platform::Engine& engine, const platform::TexturePtr& pauseIcon);
// Just the two bars, with nothing in them: what the screen shows in its first frame, while the game's
// pictures and sounds are still being made.
void BuildHudBars(platform::Engine& engine);

}  // namespace verdel::scene
