// The game screen's heads-up display: the counters (the remaining tiles, the free pairs, the time and the
// moves) and the buttons (pause, hint, undo, re-deal and new game), in bars above and below the board in a
// portrait window and in columns beside it in a landscape one (see HudLayout).
#pragma once

#include <vector>

#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Text.hpp"
#include "platform/Texture.hpp"

namespace verdel::scene {

// The colour of the bars.
inline constexpr platform::Color kHudBarColor{0.03f, 0.10f, 0.08f, 0.92f};

struct HudHandles {
    platform::Ref<platform::Text> remaining;
    platform::Ref<platform::Text> pairs;
    platform::Ref<platform::Text> duration;
    platform::Ref<platform::Text> moves;
    platform::Ref<platform::Button> pause;
    platform::Ref<platform::Button> hint;
    platform::Ref<platform::Button> undo;
    platform::Ref<platform::Button> redeal;
    platform::Ref<platform::Button> newGame;
    platform::Ref<platform::SceneObject> counterBar, buttonBar;
    std::vector<platform::Ref<platform::SceneObject>> cells;  // one per counter, in order
    std::vector<platform::Ref<platform::Button>> buttons;     // the buttons with words, in order
    std::vector<platform::Ref<platform::Text>> captions;      // the small labels over the counters
    std::vector<platform::Ref<platform::Text>> values;        // the counters
    std::vector<platform::Ref<platform::Text>> buttonLabels;
};

// The pause button shows `pauseIcon`. Laid out for the engine's screen as it is now.
HudHandles BuildHud(platform::Engine& engine, const platform::TexturePtr& pauseIcon);
// Just the two bars, with nothing in them: what the screen shows in its first frame, while the game's
// pictures and sounds are still being made.
void BuildHudBars(platform::Engine& engine);
// Places the bars, counters and buttons and sizes their words for a window of `width` by `height`.
void ArrangeHud(const HudHandles& hud, int width, int height);

}  // namespace verdel::scene
