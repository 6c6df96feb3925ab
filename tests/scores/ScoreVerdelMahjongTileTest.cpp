// The score record store: ranking and trimming, look-ups, the stored keys and values, loading with gaps,
// and what Save, Clear and Erase do to memory and to a real database.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ScoreScene.hpp"

namespace verdel {
namespace {

using testing::ScoreScene;
using testing::TempFolder;
using OrderType = ScoreVerdelMahjongTile::OrderType;

// The field order matters, as the tests fill it by position: time, moves, date. Time and moves
// have no default, so a plain local holds no usable numbers until Check writes them.
struct Result {
    float time;
    int moves;
    std::string dateTime;
    // Times are compared exactly, which works because both sides come from the same float value. A
    // time that is not a number would never equal itself, so no expected table may contain one.
    friend bool operator==(const Result&, const Result&) = default;
};

// Lets a failed comparison print readable records, also inside a vector.
std::ostream& operator<<(std::ostream& out, const Result& r) {
    return out << "(" << r.time << " s, " << r.moves << " moves, " << r.dateTime << ")";
}

// The records of a level as Check gives them, rank 1 first.
std::vector<Result> Table(const ScoreVerdelMahjongTile& store, int level = 101) {
    std::vector<Result> table;
    Result r;
    // Ranks are filled without gaps, so the first false from Check marks the end of the table.
    // That failing call also overwrites the result, but it is not added.
    for (int rank = 1; store.Check(level, rank, r.time, r.moves, r.dateTime); ++rank) table.push_back(r);
    return table;
}

// Submits straight to one store, in the order given, without the manager: the other store gets
// nothing and no save is made here.
void SubmitAll(ScoreVerdelMahjongTile& store, const std::vector<Result>& results, int level = 101) {
    for (const Result& r : results) store.Submit(level, r.time, r.moves, r.dateTime);
}

struct RankingCase {
    const char* name;
    OrderType order;
    std::vector<Result> submitted;
    std::vector<Result> expected;
};

TEST(ScoreVerdelMahjongTile, RanksByItsOrderAndKeepsTheBestThree) {
    // The fastest has the most moves and the slowest the fewest, so sorting by moves must give
    // exactly the reverse of sorting by time.
    const Result a{30, 60, "2024/01/01 10:00:00"}, b{40, 50, "2024/01/02 10:00:00"},
        c{50, 40, "2024/01/03 10:00:00"};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Order of submission is part of each case. The result without a valid time comes first and
    // has only 1 move, so it must be pushed down by time and dropped once three real results
    // exist. In the equal moves case, 10 seconds with 9 moves stays out, because time only decides
    // between equal move counts.
    const RankingCase cases[] = {
        {"a fourth result better than all enters at rank 1 and drops rank 3",
         OrderType::ByTime,
         {a, b, c, {20, 70, "2024/01/04 10:00:00"}},
         {{20, 70, "2024/01/04 10:00:00"}, a, b}},
        {"a worse result leaves the table as it was",
         OrderType::ByTime,
         {a, b, c, {60, 10, "2024/01/04"}},
         {a, b, c}},
        {"the same results ordered by moves", OrderType::ByMoves, {a, b, c}, {c, b, a}},
        {"equal times: fewer moves first, then the lesser date text",
         OrderType::ByTime,
         {{30, 9, "2024/01/02 10:00:00"}, {30, 8, "2024/01/03 10:00:00"}, {30, 8, "2024/01/01 10:00:00"}},
         {{30, 8, "2024/01/01 10:00:00"}, {30, 8, "2024/01/03 10:00:00"}, {30, 9, "2024/01/02 10:00:00"}}},
        {"equal moves: less time first, then the lesser date text",
         OrderType::ByMoves,
         {{31, 8, "2024/01/02"}, {30, 8, "2024/01/03"}, {30, 8, "2024/01/01"}, {10, 9, "2024/01/04"}},
         {{30, 8, "2024/01/01"}, {30, 8, "2024/01/03"}, {31, 8, "2024/01/02"}}},
        {"a time that is not a number ranks last", OrderType::ByTime, {{nan, 1, "x"}, a, b, c}, {a, b, c}},
    };
    for (const RankingCase& c : cases) {
        ScoreScene scene;
        ScoreVerdelMahjongTile& store = c.order == OrderType::ByTime ? *scene.byTime : *scene.byMoves;
        SubmitAll(store, c.submitted);
        EXPECT_EQ(Table(store), c.expected) << c.name;
        // Level 102 received nothing, so a record found there would mean that levels share a
        // table.
        EXPECT_TRUE(Table(store, 102).empty()) << c.name;
    }
}

TEST(ScoreVerdelMahjongTile, CheckOutOfRangeGivesFalseAndNone) {
    ScoreScene scene;
    SubmitAll(*scene.byTime, {{10, 20, "2024/01/01"}, {11, 21, "2024/01/02"}});
    // Ranks 0 and -1 lie below the first, 3 is a kept rank still empty and 4 is past the three
    // kept. Level 102 is valid but has no records, while 104 and 0 are not among the levels 101 to
    // 103 used by the other tests.
    const struct {
        int level;
        int rank;
    } cases[] = {{101, 0}, {101, -1}, {101, 3}, {101, 4}, {102, 1}, {104, 1}, {0, 1}};
    for (const auto& c : cases) {
        // Starts from stale values to prove that a failed look-up overwrites all three outputs,
        // and does not just leave them alone.
        Result r{5, 5, "stale"};
        EXPECT_FALSE(scene.byTime->Check(c.level, c.rank, r.time, r.moves, r.dateTime))
            << "level " << c.level << " rank " << c.rank;
        EXPECT_EQ(r, (Result{-1, -1, ""})) << "level " << c.level << " rank " << c.rank;
    }
    Result r;
    EXPECT_TRUE(scene.byTime->Check(101, 2, r.time, r.moves, r.dateTime));
    EXPECT_EQ(r, (Result{11, 21, "2024/01/02"}));
}

TEST(ScoreVerdelMahjongTile, SavesThreeTypedValuesPerRankUnderUpperCaseKeysAndIgnoresOtherLevels) {
    ScoreScene scene;
    // Blanks around the name are dropped before it becomes part of the keys; otherwise the
    // look-ups below would miss.
    scene.byTime->SetNameID(" \tVerdelMahjongTile  ");
    scene.byMoves->SetNameID("VerdelMahjongTile");
    EXPECT_EQ(scene.byTime->NameID(), "VerdelMahjongTile");
    for (ScoreVerdelMahjongTile* store : {scene.byTime, scene.byMoves}) {
        store->Submit(101, 6.8f, 11, "2019/07/10-11:23:34");
        store->Submit(103, 7.5f, 12, "2019/07/11-11:23:34");
        store->Submit(104, 1, 1, "2019/07/12-11:23:34");
        // Save puts the values into the preferences, where they can be read back at once; no frame
        // has to run first.
        store->Save();
    }
    platform::PreferencesStore& prefs = scene.Preferences();
    // A key joins name, order, level in four digits, rank in two digits and the value's name, all
    // in upper case. Changing any part would leave records already stored under the old keys
    // unread.
    for (const char* prefix :
         {"VERDELMAHJONGTILE_BYTIME_LVL0101_RNK01", "VERDELMAHJONGTILE_BYMOVES_LVL0101_RNK01"}) {
        const std::string p = prefix;
        EXPECT_EQ(prefs.GetFloat(p + "_TIMELAPSED"), 6.8f) << p;
        EXPECT_EQ(prefs.GetInt(p + "_MOVESTAKEN"), 11) << p;
        EXPECT_EQ(prefs.GetString(p + "_DATETIME"), "2019/07/10-11:23:34") << p;
        // Each value has its own kind.
        EXPECT_EQ(prefs.GetInt(p + "_TIMELAPSED", -7), -7) << p;
        // Asking for the wrong kind gives the caller's default, here -7, and not a converted
        // number.
        EXPECT_EQ(prefs.GetFloat(p + "_MOVESTAKEN", -7), -7) << p;
    }
    EXPECT_EQ(prefs.GetInt("VERDELMAHJONGTILE_BYTIME_LVL0103_RNK01_MOVESTAKEN"), 12);
    // Only one result was submitted for the level, so no keys are written for its empty rank 2.
    EXPECT_FALSE(prefs.HasKey("VERDELMAHJONGTILE_BYTIME_LVL0101_RNK02_TIMELAPSED"));
    EXPECT_FALSE(prefs.HasKey("VERDELMAHJONGTILE_BYTIME_LVL0104_RNK01_TIMELAPSED"));
    EXPECT_TRUE(Table(*scene.byTime, 104).empty());
}

TEST(ScoreVerdelMahjongTile, TextFormListsEveryRecordWithShortTimes) {
    ScoreScene scene;
    EXPECT_EQ(scene.byTime->ToString(), "");
    scene.byTime->SetNameID("VerdelMahjongTile");
    SubmitAll(*scene.byTime, {{8.0f, 9, "2019/08/10-12:23:34"}, {6.8f, 11, "2019/07/10-11:23:34"}});
    scene.byTime->Submit(102, 10.1f, 10, "2019/08/10-11:22:33");
    // Lines go by level, then by rank, so 6.8 comes before 8.0 although it was submitted later.
    // The name keeps its own case here, unlike in the stored keys, and 8.0 is printed as 8.
    EXPECT_EQ(scene.byTime->ToString(),
              "VerdelMahjongTile_ByTime_LVL0101_RNK01: [6.8, 11, 2019/07/10-11:23:34]\n"
              "VerdelMahjongTile_ByTime_LVL0101_RNK02: [8, 9, 2019/08/10-12:23:34]\n"
              "VerdelMahjongTile_ByTime_LVL0102_RNK01: [10.1, 10, 2019/08/10-11:22:33]\n");
}

TEST(ScoreVerdelMahjongTile, LoadSkipsMissingOrIncompleteRanksAndLaterRanksMoveUp) {
    ScoreScene scene;
    platform::PreferencesStore& prefs = scene.Preferences();
    // Writes one rank of level 102 directly, past the store; a null date leaves the date key
    // unwritten.
    auto store = [&](int rank, float time, int moves, const char* date) {
        const std::string p = "SCORES_BYTIME_LVL0102_RNK0" + std::to_string(rank);
        prefs.SetFloat(p + "_TIMELAPSED", time);
        prefs.SetInt(p + "_MOVESTAKEN", moves);
        if (date) prefs.SetString(p + "_DATETIME", date);
    };
    store(1, 10, 20, "first");
    store(3, 30, 40, "third");
    // The name has to be set before loading, since the keys are built from it. The scene already
    // loaded once when it was constructed, before these values existed, so a second load is
    // needed.
    scene.byTime->SetNameID("Scores");
    scene.byTime->Load();
    // Rank 2 has no keys, so the record stored at rank 3 is read as rank 2.
    EXPECT_EQ(Table(*scene.byTime, 102), (std::vector<Result>{{10, 20, "first"}, {30, 40, "third"}}));

    // A rank without its date, or with a -1 or an empty value, is not a record.
    const struct {
        float time;
        int moves;
        const char* date;
    } incomplete[] = {{10, 20, nullptr}, {-1, 20, "date"}, {10, -1, "date"}, {10, 20, ""}};
    for (const auto& c : incomplete) {
        // Without this the date "first" written above would still be stored, and the first case,
        // which writes no date, would find a complete record.
        prefs.DeleteAll();
        store(1, c.time, c.moves, c.date);
        // Empties memory as well, so that the records loaded earlier cannot be mistaken for the
        // result of this load.
        scene.byTime->Clear();
        scene.byTime->Load();
        EXPECT_TRUE(Table(*scene.byTime, 102).empty())
            << c.time << " " << c.moves << " " << (c.date ? c.date : "-");
    }
}

TEST(ScoreVerdelMahjongTile, ClearThenLoadRestoresTheSavedStateAndSaveDeletesNothing) {
    TempFolder folder;
    const auto database = folder.Path() / "preferences.sqlite";
    const std::vector<Result> saved{{10, 20, "2024/01/01"}, {11, 19, "2024/01/02"}, {12, 18, "2024/01/03"}};
    {
        ScoreScene scene(database);
        SubmitAll(*scene.byTime, saved);
        scene.byTime->Save();
        scene.Frame();
        // Clear empties memory only; saving the empty tables writes nothing and deletes nothing.
        scene.byTime->Clear();
        EXPECT_TRUE(Table(*scene.byTime).empty());
        // Were the save to delete the keys of empty ranks, the load below would find nothing to
        // restore.
        scene.byTime->Save();
        scene.Frame();
        scene.byTime->Load();
        EXPECT_EQ(Table(*scene.byTime), saved);
        scene.byTime->Clear();
        scene.byTime->Submit(101, 5, 5, "2024/02/01");
        scene.byTime->Save();  // rank 1 is overwritten; ranks 2 and 3 stay as stored
        scene.Frame();
    }
    ScoreScene scene(database);
    // The file now mixes two saves: 5 seconds replaced the 10 at rank 1, while 11 and 12 remain
    // from the first save.
    EXPECT_EQ(Table(*scene.byTime), (std::vector<Result>{{5, 5, "2024/02/01"}, saved[1], saved[2]}));
    EXPECT_TRUE(Table(*scene.byMoves).empty());
}

TEST(ScoreVerdelMahjongTile, EraseDeletesTheStoredRanksOfEveryLevelAndLeavesMemory) {
    TempFolder folder;
    const auto database = folder.Path() / "preferences.sqlite";
    {
        ScoreScene scene(database);
        for (int level : {101, 102, 103}) {
            SubmitAll(*scene.byTime, {{10, 20, "a"}, {11, 21, "b"}}, level);
            SubmitAll(*scene.byMoves, {{10, 20, "a"}}, level);
        }
        // The submissions above are only in memory, and this call writes them too. It also adds a
        // third record to level 101 by time, which the count below relies on.
        scene.manager->SubmitNewScores(101, 1, 1, "c", false);  // saves both stores
        scene.Frame();
        scene.byTime->Erase();
        // Level 101 still has its three records in memory: a, b and c.
        EXPECT_EQ(Table(*scene.byTime).size(), 3u);
        // Commits the deletions; the second scene can then only load what is left in the file.
        scene.Frame();
    }
    ScoreScene scene(database);
    for (int level : {101, 102, 103}) {
        EXPECT_TRUE(Table(*scene.byTime, level).empty()) << level;
        EXPECT_FALSE(Table(*scene.byMoves, level).empty()) << level;  // another store's keys
    }
}

}  // namespace
}  // namespace verdel
