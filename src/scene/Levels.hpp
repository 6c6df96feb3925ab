// The game's levels: each a code under which its best results are kept, a name for players, and the scene
// settings that make it what it is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "board/LayoutBoardManager.hpp"

namespace verdel::scene {

struct Level {
    std::int32_t code;
    const char* name;         // as the title screen and the score board show it
    const char* description;  // one line for the title screen
    LayoutBoardManager::BoardTilingStyle style;
    float hintsDisplayDuration;  // seconds a hint stays highlighted
};

// The three levels, in the order the title screen offers them.
std::span<const Level> Levels();
// The level with `code`, if there is one.
std::optional<Level> FindLevel(std::int32_t code);

}  // namespace verdel::scene
