/*
 * Keeps the levels in one constant table, handed out whole as a view or searched by code for a
 * copy of one entry.
 */
#include "Levels.hpp"

#include <algorithm>
#include <array>

namespace verdel::scene {

namespace {

using Style = LayoutBoardManager::BoardTilingStyle;

constexpr std::array kLevels{
    Level{101, "Pyramid", "Six layers: only the tiles on top are free", Style::Pyramid, 1.0f},
    Level{102, "Open Field", "One layer of sixteen rows: every tile is free", Style::Flat, 1.0f},
    Level{103, "Pyramid Sprint", "Six layers, and a hint flashes for a blink only", Style::Pyramid, 0.35f},
};

}  // namespace

// The view points into static storage, so it stays valid for the whole run.
std::span<const Level> Levels() { return kLevels; }

// Code 102 gives Open Field; 104 gives an empty optional, which callers must check.
std::optional<Level> FindLevel(std::int32_t code) {
    const auto found =
        std::find_if(kLevels.begin(), kLevels.end(), [code](const Level& l) { return l.code == code; });
    if (found == kLevels.end()) return std::nullopt;
    return *found;
}

}  // namespace verdel::scene
