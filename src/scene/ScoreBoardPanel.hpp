// The score board panel of the game screen: the level's best results in two tables, by time and by moves,
// three ranks each, over the board. Hidden until a game is completed; the row of the new result is
// highlighted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Ref.hpp"
#include "platform/Text.hpp"
#include "scores/ScoreBoardManager.hpp"
#include "ui/MenuBase.hpp"

namespace verdel::scene {

struct ScoreBoardPanelHandles {
    platform::Ref<MenuBase> menu;                  // shows and hides the panel
    platform::Ref<ScoreBoardManager> manager;      // loads the stores, takes the results
    platform::Ref<ScoreVerdelMahjongTile> byTime;  // the two stores
    platform::Ref<ScoreVerdelMahjongTile> byMoves;
    std::vector<platform::Ref<platform::Text>> texts;  // every label, sized with the screen
    platform::Ref<platform::Button> newGame, close;
};

// Builds the stores, the manager and the panel (hidden) for `levelCode`, named `levelName`.
// `newGame` (when set) is what its new-game button does.
ScoreBoardPanelHandles BuildScoreBoardPanel(platform::Engine& engine, std::int32_t levelCode,
                                            const std::string& levelName, std::function<void()> newGame = {});

}  // namespace verdel::scene
