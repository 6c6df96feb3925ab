// The score board screen: gives both score stores (one ranked by time, one by moves) their name id and loads
// them when it starts, submits each completed game to both and saves them, and refreshes and highlights
// the rows of the two tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "scores/ScoreRecordManager.hpp"
#include "scores/ScoreVerdelMahjongTile.hpp"

namespace verdel {

class ScoreBoardManager : public platform::ComponentOf<ScoreBoardManager> {
public:
    struct Settings {
        std::string nameID = "VerdelMahjongTile";  // given to both stores
        platform::Ref<ScoreVerdelMahjongTile> scoreBoardByTime;
        platform::Ref<ScoreVerdelMahjongTile> scoreBoardByMoves;
        std::vector<platform::Ref<ScoreRecordManager>> scoreRecordList;  // every row of both tables
    };
    ScoreBoardManager() = default;
    explicit ScoreBoardManager(Settings settings) : settings_(std::move(settings)) {}

    // Submits a completed game to both stores and saves them; with updateRecordsDisplay the rows are
    // refreshed and those showing this result (by its date-time text) highlighted.
    void SubmitNewScores(std::int32_t level, float newTimeLapsed, std::int32_t newMovesTaken,
                         const std::string& newDateTime, bool updateRecordsDisplay);
    void UpdateRecordsDisplay();
    void HighLightRecordByDateTime(const std::string& dateTime);
    // A self-test of the two stores on the real records of level 101, written to the debug log. It ends
    // by erasing every stored record of both stores (all levels): for development only.
    void DebugAction();

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.scoreBoardByTime);
        visit(settings_.scoreBoardByMoves);
        visit(settings_.scoreRecordList);
    }

protected:
    void OnStart() override;

private:
    // Runs `step` on the time store, then on the moves store, each only when linked.
    template <class Step>
    void ForEachStore(Step step) {
        for (ScoreVerdelMahjongTile* store :
             {settings_.scoreBoardByTime.get(), settings_.scoreBoardByMoves.get()})
            if (store) step(*store);
    }
    void LogTimeStore(const std::string& heading = {});

    Settings settings_;
};

}  // namespace verdel
