#include "ScoreTablesPrint.hpp"

#include <ostream>
#include <sstream>
#include <string>

#include "app/PreferencesLocation.hpp"
#include "platform/Engine.hpp"
#include "platform/NumberFormat.hpp"
#include "scores/ScoreBoardManager.hpp"
#include "scores/ScoreVerdelMahjongTile.hpp"

namespace verdel::app {

int PrintScores(const CommandLine& options, std::ostream& out) {
    platform::Engine engine(options.seed);
    engine.SetPreferences(OpenPreferences(options, true, engine.GetApplication()));
    // The two stores the game scene keeps, loaded as its score board loads them.
    // "_LVL0101_": the level's part of every key (built in steps: GCC 12 warns wrongly on one expression).
    std::string levelKey = "_";
    levelKey += platform::FormatNumber("LVL{0:D4}", options.level);
    levelKey += '_';
    for (const auto order :
         {ScoreVerdelMahjongTile::OrderType::ByTime, ScoreVerdelMahjongTile::OrderType::ByMoves}) {
        auto& store = engine.CreateObject("Scores").Add<ScoreVerdelMahjongTile>(
            ScoreVerdelMahjongTile::Settings{.typeOfBoard = order});
        store.SetNameID(ScoreBoardManager::Settings{}.nameID);
        store.Load();
        std::istringstream lines(store.ToString());
        for (std::string line; std::getline(lines, line);)
            if (!options.levelGiven || line.find(levelKey) != std::string::npos) out << line << '\n';
    }
    return 0;
}

}  // namespace verdel::app
