/*
 * Keeps a ranked list of records for each level in memory and copies it to and from the
 * preferences store. A record's rank is its position in the list plus one; it is not a field of
 * the record but part of the stored key. Submit keeps a list in order and within maxRank, while
 * Load trusts the order it finds in the store. Memory and store change separately, so a caller
 * pairs Submit with Save, and Erase with Clear. The name id must be set before any stored key is
 * used.
 */
#include "ScoreVerdelMahjongTile.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Engine.hpp"
#include "platform/NumberFormat.hpp"
#include "platform/PreferencesStore.hpp"

namespace verdel {

namespace {

using ScoreRecord = ScoreVerdelMahjongTile::ScoreRecord;
using ElementIndex = ScoreRecord::ElementIndex;

// These labels, like the element and order names below, are part of the stored keys: changing one
// makes records saved earlier unreachable.
constexpr std::string_view kLevelLabel = "LVL";
constexpr std::string_view kRankLabel = "RNK";
// Erase walks this list, so an element missing from it would stay in the store.
constexpr ElementIndex kElements[] = {ElementIndex::TimeLapsed, ElementIndex::MovesTaken,
                                      ElementIndex::DateTime};

// "None" in a record and in the stored values.
constexpr float kNoTime = -1;
constexpr std::int32_t kNoMoves = -1;

std::string_view ElementName(ElementIndex element) {
    switch (element) {
        case ElementIndex::TimeLapsed:
            return "TimeLapsed";
        case ElementIndex::MovesTaken:
            return "MovesTaken";
        case ElementIndex::DateTime:
            return "DateTime";
    }
    return {};
}

std::string OrderName(ScoreVerdelMahjongTile::OrderType order) {
    switch (order) {
        case ScoreVerdelMahjongTile::OrderType::ByTime:
            return "ByTime";
        case ScoreVerdelMahjongTile::OrderType::ByMoves:
            return "ByMoves";
    }
    // A value outside the enum still gets a key part of its own, its number.
    return std::to_string(static_cast<std::int32_t>(order));
}

// Keys are ASCII in practice; other bytes (UTF-8 in a name id) are kept as they are.
std::string Key(const std::string& prefix, ElementIndex element) {
    std::string key = prefix;
    key += '_';
    key += ElementName(element);
    // Since letters a to z are raised, name ids that differ only in the case of those letters
    // share the same keys.
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

int Ascending(std::int32_t x, std::int32_t y) { return x < y ? -1 : (y < x ? 1 : 0); }

// A time that is not a number ranks after every time: the sort needs a consistent order, and such a
// result is the first to be cut.
int Ascending(float x, float y) {
    const bool xNaN = std::isnan(x), yNaN = std::isnan(y);
    // Two such values tie. NaN against 5 gives 1 and 5 against NaN gives -1, whereas plain
    // comparisons would call NaN equal to every time and break the sort.
    if (xNaN || yNaN) return xNaN == yNaN ? 0 : (xNaN ? 1 : -1);
    return x < y ? -1 : (y < x ? 1 : 0);
}

// The date-times are compared byte by byte, so that the fixed year-first form orders by time.
int Ascending(const std::string& x, const std::string& y) {
    // For example "2019/07/10-11:23:34" comes before "2019/08/10-11:22:33", as the first
    // difference is the month.
    const int order = x.compare(y);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

platform::PreferencesStore& Preferences(const platform::Component& component) {
    return component.GetEngine().Preferences();
}

}  // namespace

// The date-time decides only when time and moves both tie, and then the earlier result ranks
// higher. Of 8.8 seconds with 9 moves and 8.8 with 8, the second ranks first.
int ScoreVerdelMahjongTile::AscendingTimeSorter::Compare(const ScoreRecord& x, const ScoreRecord& y) const {
    if (int order = Ascending(x.timeLapsed, y.timeLapsed); order != 0) return order;
    if (int order = Ascending(x.movesTaken, y.movesTaken); order != 0) return order;
    return Ascending(x.dateTime, y.dateTime);
}

// Same keys with moves first: of two results with 9 moves, 8.8 seconds ranks above 9.9.
int ScoreVerdelMahjongTile::AscendingMoveSorter::Compare(const ScoreRecord& x, const ScoreRecord& y) const {
    if (int order = Ascending(x.movesTaken, y.movesTaken); order != 0) return order;
    if (int order = Ascending(x.timeLapsed, y.timeLapsed); order != 0) return order;
    return Ascending(x.dateTime, y.dateTime);
}

// The levels the stores know. Check and Submit refuse others, and loading, saving, erasing and
// printing walk this set in ascending order, so a new level must be added here to be kept.
const std::set<std::int32_t>& ScoreVerdelMahjongTile::Levels() {
    static const std::set<std::int32_t> levels{101, 102, 103};
    return levels;
}

bool ScoreVerdelMahjongTile::Check(std::int32_t level, std::int32_t rank, float& timeLapsed,
                                   std::int32_t& movesTaken, std::string& dateTime) const {
    // The outputs are reset before any test, so every false return leaves them at "none", which is
    // what callers that ignore the result rely on.
    timeLapsed = kNoTime;
    movesTaken = kNoMoves;
    dateTime.clear();
    if (!Levels().contains(level)) return false;
    const auto found = board_.find(level);
    // Ranks below 1 are refused first, so the cast to an unsigned size never sees a negative
    // number. With 3 records held, rank 3 reads index 2 and rank 4 is refused.
    if (rank < 1 || found == board_.end() || rank > settings_.maxRank ||
        static_cast<std::size_t>(rank) > found->second.size())
        return false;
    const ScoreRecord& record = found->second[static_cast<std::size_t>(rank - 1)];
    timeLapsed = record.timeLapsed;
    movesTaken = record.movesTaken;
    dateTime = record.dateTime;
    return true;
}

void ScoreVerdelMahjongTile::Submit(std::int32_t level, float newTimeLapsed, std::int32_t newMovesTaken,
                                    std::string newDateTime) {
    if (!Levels().contains(level)) return;
    ScoreRecord record(newTimeLapsed, newMovesTaken, std::move(newDateTime));
    const auto found = board_.find(level);
    if (found == board_.end()) {
        // A level's first record is neither sorted nor trimmed.
        board_[level].push_back(std::move(record));
        return;
    }
    std::vector<ScoreRecord>& records = found->second;
    // The new record goes in at the end and the sort moves it to its rank. Sorting must come
    // before trimming, so that the record cut is the worst one and not simply the newest.
    records.push_back(std::move(record));
    if (settings_.typeOfBoard == OrderType::ByMoves) {
        // A stable sort leaves fully equal records in the order they arrived.
        std::stable_sort(records.begin(), records.end(),
                         [this](const auto& x, const auto& y) { return moveSorter_.Compare(x, y) < 0; });
    } else if (settings_.typeOfBoard == OrderType::ByTime) {
        std::stable_sort(records.begin(), records.end(),
                         [this](const auto& x, const auto& y) { return timeSorter_.Compare(x, y) < 0; });
    }
    // Sizes are compared as signed numbers, so a negative maxRank is not turned into a huge
    // unsigned one. The test for empty then ends the loop, as popping an empty vector is
    // undefined.
    while (!records.empty() && static_cast<std::int64_t>(records.size()) > settings_.maxRank)
        records.pop_back();
}

// Appends to the lists in memory without emptying or sorting them, so call Clear first when
// records are already held.
void ScoreVerdelMahjongTile::Load() {
    for (std::int32_t level : Levels()) {
        for (std::int32_t rank = 1; rank <= settings_.maxRank; ++rank) {
            // A missing rank leaves no gap: the ranks stored after it move up.
            if (std::optional<ScoreRecord> record = RetrieveRecord(Prefix(level, rank)))
                board_[level].push_back(std::move(*record));
        }
    }
}

// Writes only the ranks held in memory. With 3 records held, the keys of rank 4 and beyond stay as
// they were, and after Clear a Save changes nothing in the store.
void ScoreVerdelMahjongTile::Save() {
    for (std::int32_t level : Levels()) {
        const auto found = board_.find(level);
        if (found == board_.end()) continue;
        for (std::size_t i = 0; i < found->second.size(); ++i)
            StoreRecord(Prefix(level, static_cast<std::int32_t>(i + 1)), found->second[i]);
    }
}

void ScoreVerdelMahjongTile::Clear() { board_.clear(); }

// Deletes the keys of each rank up to maxRank, whether or not memory holds a record for it. The
// lists in memory stay, so a Save after this would write them back unless Clear runs too.
void ScoreVerdelMahjongTile::Erase() {
    platform::PreferencesStore& preferences = Preferences(*this);
    for (std::int32_t level : Levels()) {
        for (std::int32_t rank = 1; rank <= settings_.maxRank; ++rank) {
            const std::string prefix = Prefix(level, rank);
            for (ElementIndex element : kElements) preferences.DeleteKey(Key(prefix, element));
        }
    }
}

// Gives one line per record, its key prefix followed by time, moves and date-time in brackets; a
// level without records adds nothing.
std::string ScoreVerdelMahjongTile::ToString() const {
    std::string text;
    for (std::int32_t level : Levels()) {
        const auto found = board_.find(level);
        if (found == board_.end()) continue;
        const std::vector<ScoreRecord>& records = found->second;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const ScoreRecord& record = records[i];
            text += Prefix(level, static_cast<std::int32_t>(i + 1));
            text += ": [";
            text += platform::FormatNumber("{0}", record.timeLapsed);
            text += ", ";
            text += platform::FormatNumber("{0:D}", record.movesTaken);
            text += ", ";
            text += record.dateTime;
            text += "]\n";
        }
    }
    return text;
}

std::string ScoreVerdelMahjongTile::Prefix(std::int32_t level, std::int32_t rank) const {
    std::string prefix = NameID();
    prefix += '_';
    prefix += OrderName(settings_.typeOfBoard);
    prefix += '_';
    prefix += kLevelLabel;
    // The numbers are padded with zeros: level 101, rank 1 of a time store named
    // "VerdelMahjongTile" gives "VerdelMahjongTile_ByTime_LVL0101_RNK01".
    prefix += platform::FormatNumber("{0:D4}", level);
    prefix += '_';
    prefix += kRankLabel;
    prefix += platform::FormatNumber("{0:D2}", rank);
    return prefix;
}

std::optional<ScoreRecord> ScoreVerdelMahjongTile::RetrieveRecord(const std::string& prefix) const {
    const platform::PreferencesStore& preferences = Preferences(*this);
    const float time = preferences.GetFloat(Key(prefix, ElementIndex::TimeLapsed), kNoTime);
    const std::int32_t moves = preferences.GetInt(Key(prefix, ElementIndex::MovesTaken), kNoMoves);
    std::string dateTime = preferences.GetString(Key(prefix, ElementIndex::DateTime), {});
    // The defaults passed above mark absent keys, so a record counts only when all three parts are
    // present; a partly stored one is treated as missing.
    if (time == kNoTime || moves == kNoMoves || dateTime.empty()) return std::nullopt;
    return ScoreRecord(time, moves, std::move(dateTime));
}

void ScoreVerdelMahjongTile::StoreRecord(const std::string& prefix, const ScoreRecord& scr) const {
    // A record without a time or moves would be read back as missing, so it is not written, and
    // whatever the store has under this prefix stays.
    if (scr.timeLapsed == kNoTime || scr.movesTaken == kNoMoves) return;
    platform::PreferencesStore& preferences = Preferences(*this);
    preferences.SetFloat(Key(prefix, ElementIndex::TimeLapsed), scr.timeLapsed);
    preferences.SetInt(Key(prefix, ElementIndex::MovesTaken), scr.movesTaken);
    preferences.SetString(Key(prefix, ElementIndex::DateTime), scr.dateTime);
}

}  // namespace verdel
