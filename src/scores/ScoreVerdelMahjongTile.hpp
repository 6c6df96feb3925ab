// The best results of each level, ranked by elapsed time or by moves, kept in memory and mirrored in the
// preferences store: three values per record under keys built from the name id, the order, the level and
// the rank (VERDELMAHJONGTILE_BYTIME_LVL0101_RNK01_TIMELAPSED ...).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "scores/ScoreBoard.hpp"

namespace verdel {

class ScoreVerdelMahjongTile : public platform::ComponentOf<ScoreVerdelMahjongTile, ScoreBoard> {
public:
    // The names are part of the stored keys.
    enum class OrderType : std::int32_t { ByTime = 0, ByMoves = 1 };

    // One result; -1 and empty text stand for "none".
    struct ScoreRecord {
        // The three stored values of a record, in this order; their names end the keys.
        enum class ElementIndex : std::int32_t { TimeLapsed = 0, MovesTaken = 1, DateTime = 2 };

        ScoreRecord() = default;
        ScoreRecord(float tl, std::int32_t mt, std::string dt)
            : timeLapsed(tl), movesTaken(mt), dateTime(std::move(dt)) {}

        float timeLapsed = -1;  // seconds
        std::int32_t movesTaken = -1;
        std::string dateTime;  // "yyyy/MM/dd HH:mm:ss", compared as text
    };

    // Compare(x, y) < 0 when x ranks ahead of y, 0 on a tie, > 0 otherwise.
    struct AscendingTimeSorter {
        int Compare(const ScoreRecord& x, const ScoreRecord& y) const;
    };
    struct AscendingMoveSorter {
        int Compare(const ScoreRecord& x, const ScoreRecord& y) const;
    };

    struct Settings {
        OrderType typeOfBoard = OrderType::ByTime;
        std::int32_t maxRank = 3;  // ranks kept per level
    };
    ScoreVerdelMahjongTile() = default;
    explicit ScoreVerdelMahjongTile(Settings settings) : settings_(settings) {}

    // The only levels a store accepts, ascending; the same for every store.
    static const std::set<std::int32_t>& Levels();

    std::int32_t GetMaxRank() const { return settings_.maxRank; }
    OrderType GetOrderType() const { return settings_.typeOfBoard; }

    // The record at a 1-based rank; false with -1, -1 and empty text when there is none.
    bool Check(std::int32_t level, std::int32_t rank, float& timeLapsed, std::int32_t& movesTaken,
               std::string& dateTime) const;
    // Ranks a new result among the level's records and keeps the best maxRank; does not save.
    void Submit(std::int32_t level, float newTimeLapsed, std::int32_t newMovesTaken, std::string newDateTime);

    // Appends the stored ranks 1..maxRank of every level to the tables, skipping ranks that are missing.
    void Load() override;
    // Writes every record at its rank; deletes nothing.
    void Save() override;
    // Empties the tables in memory; the stored records stay.
    void Clear() override;
    // Deletes the stored ranks 1..maxRank of every level; the tables in memory stay.
    void Erase() override;
    // One line per record: "<prefix>: [time, moves, date-time]".
    virtual std::string ToString() const;

private:
    // nameID_ByTime_LVL0101_RNK01; the stored keys are this, "_" and the element name, upper-cased.
    std::string Prefix(std::int32_t level, std::int32_t rank) const;
    std::optional<ScoreRecord> RetrieveRecord(const std::string& prefix) const;
    void StoreRecord(const std::string& prefix, const ScoreRecord& scr) const;

    Settings settings_;
    std::map<std::int32_t, std::vector<ScoreRecord>> board_;  // position 0 is rank 1
    AscendingTimeSorter timeSorter_;
    AscendingMoveSorter moveSorter_;
};

}  // namespace verdel
