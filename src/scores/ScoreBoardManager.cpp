/*
 * Passes each operation to the linked score stores, the time store first, and keeps the table rows
 * in step with them. Results flow from a submit into the stores and from there into the rows,
 * which read the stores only when asked to refresh. Stores and rows that are not linked are
 * skipped.
 */
#include "ScoreBoardManager.hpp"

#include "platform/Application.hpp"
#include "platform/Engine.hpp"

namespace verdel {

void ScoreBoardManager::OnStart() {
    ForEachStore([this](ScoreVerdelMahjongTile& store) {
        // The id has to be set before loading, because the keys that Load reads are built from it.
        store.SetNameID(settings_.nameID);
        store.Load();
    });
}

void ScoreBoardManager::SubmitNewScores(std::int32_t level, float newTimeLapsed, std::int32_t newMovesTaken,
                                        const std::string& newDateTime, bool updateRecordsDisplay) {
    ForEachStore([&](ScoreVerdelMahjongTile& store) {
        store.Submit(level, newTimeLapsed, newMovesTaken, newDateTime);
        store.Save();
    });
    if (!updateRecordsDisplay) return;
    // The refresh comes first: highlighting compares the text in the rows' labels, so on stale
    // labels it would miss the new result or colour the wrong row.
    UpdateRecordsDisplay();
    HighLightRecordByDateTime(newDateTime);
}

void ScoreBoardManager::UpdateRecordsDisplay() {
    for (const auto& row : settings_.scoreRecordList) {
        if (row) row->Show();
    }
}

void ScoreBoardManager::HighLightRecordByDateTime(const std::string& dateTime) {
    for (const auto& row : settings_.scoreRecordList) {
        if (row) row->HighLightByMatchingDateTime(dateTime);
    }
}

void ScoreBoardManager::LogTimeStore(const std::string& heading) {
    platform::Application& application = GetEngine().GetApplication();
    if (!heading.empty()) application.DebugLog(heading);
    // With no time store there is no text form to log.
    if (settings_.scoreBoardByTime) application.DebugLog(settings_.scoreBoardByTime->ToString());
}

void ScoreBoardManager::DebugAction() {
    struct Result {
        float time;
        std::int32_t moves;
        const char* dateTime;
        bool updateDisplay;
    };
    // The two results with 8.8 seconds, and the two with 9 moves, make the sorters use their
    // second key. Among these five the order by time is 6.8, 8.8 with 8 moves, 8.8 with 9 moves,
    // 9.9, 10.1. Only the last submit refreshes the rows.
    static constexpr Result kResults[] = {{10.1f, 10, "2019/08/10-11:22:33", false},
                                          {6.8f, 11, "2019/07/10-11:23:34", false},
                                          {8.8f, 9, "2019/08/10-12:23:34", false},
                                          {9.9f, 9, "2019/08/10-22:33:44", false},
                                          {8.8f, 8, "2019/08/11-11:11:11", true}};
    for (const Result& result : kResults) {
        SubmitNewScores(101, result.time, result.moves, result.dateTime, result.updateDisplay);
        LogTimeStore();
    }
    // Without a time store it stops here, so nothing is cleared or erased.
    if (!settings_.scoreBoardByTime) return;

    // Saving before clearing lets the Load below bring the records back. Load appends to what is
    // in memory, so without the Clear every record would appear twice.
    ForEachStore([](ScoreVerdelMahjongTile& store) {
        store.Save();
        store.Clear();
    });
    LogTimeStore("### Cleared ###");
    ForEachStore([](ScoreVerdelMahjongTile& store) { store.Load(); });
    LogTimeStore("### Loaded ###");
    // Erase touches only the stored keys; without the Clear the log would still list the records
    // held in memory.
    ForEachStore([](ScoreVerdelMahjongTile& store) {
        store.Erase();
        store.Clear();
    });
    LogTimeStore("### Erased ###");
}

}  // namespace verdel
