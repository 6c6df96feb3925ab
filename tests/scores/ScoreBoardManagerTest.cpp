// The score board screen: the rows it shows after a completed game, which of them it highlights, and the
// self-test's exact tables and debug log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScoreScene.hpp"

namespace verdel {
namespace {

using testing::RowLabels;
using testing::ScoreScene;
using testing::TempFolder;

// Gives one flag per row, in rank order. A row whose labels are not all green and not all white,
// such as one with a single green label, fails the expectation but is still recorded as false, so
// the caller's comparison goes on and reports too.
std::vector<bool> HighlightedRows(const std::vector<RowLabels>& rows) {
    std::vector<bool> highlighted;
    for (const RowLabels& row : rows) {
        EXPECT_TRUE(row.Highlighted() || row.Normal()) << "a row in neither colour: " << row.Shown();
        highlighted.push_back(row.Highlighted());
    }
    return highlighted;
}

TEST(ScoreBoardManager, RowsShowWholeSecondsAndDashesForEmptyRanks) {
    ScoreScene scene;
    // One completion is enough to fill both tables. The time 9.6 is shown as 10, so seconds are
    // rounded to the nearest whole number and not cut off.
    scene.manager->SubmitNewScores(101, 9.6f, 42, "2024/05/01 10:00:00", true);
    EXPECT_EQ(ScoreScene::Shown(scene.timeRows),
              (std::vector<std::string>{"10 | 42 | 2024/05/01 10:00:00", "--- | --- | ", "--- | --- | "}));
    // With a single record the two orders cannot differ, so the tables must read the same.
    EXPECT_EQ(ScoreScene::Shown(scene.moveRows), ScoreScene::Shown(scene.timeRows));
    // The rank caption is the scene's.
    EXPECT_EQ(scene.timeRows[0].rank->GetText(), "1.");
    // Rank 3 holds no record here, yet its caption stays: only time, moves and date change for an
    // empty rank.
    EXPECT_EQ(scene.timeRows[2].rank->GetText(), "3.");
}

// The submission date is what links a row to the new result. In the last case the times rank as
// 90, 100, 130 and the moves as 100, 130, 140. The 130 record carries the same date text as the
// new one, so it is highlighted beside it in both tables.
TEST(ScoreBoardManager, HighlightsEveryRowThatShowsTheNewResultInBothTables) {
    struct Submission {
        float time;
        int moves;
        const char* dateTime;
    };
    struct Case {
        const char* name;
        std::vector<Submission> earlier;
        Submission latest;
        std::vector<bool> timeRows;
        std::vector<bool> moveRows;
    };
    const std::vector<Submission> three{{100, 100, "2024/01/01 10:00:00"},
                                        {110, 110, "2024/01/02 10:00:00"},
                                        {120, 120, "2024/01/03 10:00:00"}};
    const Case cases[] = {
        {"best in both tables",
         three,
         {50, 50, "2024/02/01 10:00:00"},
         {true, false, false},
         {true, false, false}},
        {"in neither table",
         three,
         {200, 200, "2024/02/01 10:00:00"},
         {false, false, false},
         {false, false, false}},
        {"fastest but with the most moves",
         three,
         {50, 500, "2024/02/01 10:00:00"},
         {true, false, false},
         {false, false, false}},
        {"second by time, first by moves",
         three,
         {105, 10, "2024/02/01 10:00:00"},
         {false, true, false},
         {true, false, false}},
        {"two completions within the same second",
         {three[0], {130, 130, "2024/02/01 10:00:00"}},
         {90, 140, "2024/02/01 10:00:00"},
         {true, false, true},
         {false, true, true}},
    };
    for (const Case& c : cases) {
        // A new scene for each case starts with empty in-memory stores, so no record of one case
        // can rank in the next.
        ScoreScene scene;
        // The earlier submissions refresh the rows too, so some are already green when the latest
        // one arrives. In the "in neither table" case the 120 record leaves rank 3 green, and the
        // next refresh has to turn it white again.
        for (const Submission& s : c.earlier)
            scene.manager->SubmitNewScores(101, s.time, s.moves, s.dateTime, true);
        scene.manager->SubmitNewScores(101, c.latest.time, c.latest.moves, c.latest.dateTime, true);
        EXPECT_EQ(HighlightedRows(scene.timeRows), c.timeRows) << c.name;
        EXPECT_EQ(HighlightedRows(scene.moveRows), c.moveRows) << c.name;
    }
}

TEST(ScoreBoardManager, ASubmissionWithoutRefreshLeavesTheRowsAsTheyWere) {
    ScoreScene scene;
    scene.manager->SubmitNewScores(101, 30, 60, "2024/01/01 10:00:00", true);
    // The false argument skips the refresh, but the store already ranks this result first. The
    // rows therefore lag behind the store until the explicit update below.
    scene.manager->SubmitNewScores(101, 20, 50, "2024/01/02 10:00:00", false);
    EXPECT_EQ(scene.timeRows[0].Shown(), "30 | 60 | 2024/01/01 10:00:00");
    EXPECT_TRUE(scene.timeRows[0].Highlighted());
    scene.manager->UpdateRecordsDisplay();
    EXPECT_EQ(scene.timeRows[0].Shown(), "20 | 50 | 2024/01/02 10:00:00");
}

TEST(ScoreBoardManager, StartLoadsBothStoresFromTheDatabase) {
    TempFolder folder;
    const auto database = folder.Path() / "preferences.sqlite";
    {
        ScoreScene scene(database);
        scene.manager->SubmitNewScores(101, 30, 60, "2024/01/01 10:00:00", true);
        scene.manager->SubmitNewScores(101, 40, 50, "2024/01/02 10:00:00", true);
        // The frame's end commits the preferences. The inner scope then closes this scene before a
        // second one opens the same file.
        scene.Frame();
    }
    ScoreScene scene(database);
    EXPECT_EQ(scene.timeRows[0].Shown(), " |  | ");  // rows are first filled by a refresh
    scene.manager->UpdateRecordsDisplay();
    EXPECT_EQ(ScoreScene::Shown(scene.timeRows),
              (std::vector<std::string>{"30 | 60 | 2024/01/01 10:00:00", "40 | 50 | 2024/01/02 10:00:00",
                                        "--- | --- | "}));
    // The same two records in the other order: 50 moves beat 60, so the slower game leads here.
    EXPECT_EQ(scene.moveRows[0].Shown(), "40 | 50 | 2024/01/02 10:00:00");
}

TEST(ScoreBoardManager, DebugActionLeavesTheListedTablesAndLogAndErasesTheStore) {
    TempFolder folder;
    const auto database = folder.Path() / "preferences.sqlite";
    // The prefix stops before the last digit of the rank, which each expected line adds itself.
    const std::string p = "VerdelMahjongTile_ByTime_LVL0101_RNK0";
    const std::string a = "[10.1, 10, 2019/08/10-11:22:33]\n", b = "[6.8, 11, 2019/07/10-11:23:34]\n",
                      c = "[8.8, 9, 2019/08/10-12:23:34]\n", e = "[8.8, 8, 2019/08/11-11:11:11]\n";
    const std::string finalTable = p + "1: " + b + p + "2: " + e + p + "3: " + c;
    // Each submission logs the whole table by time. The 9.9 result pushes out 10.1, then the last
    // one ties with 8.8 seconds but has 8 moves against 9, so it takes rank 2 and 9.9 drops out.
    const std::vector<std::string> expectedLog{
        p + "1: " + a,
        p + "1: " + b + p + "2: " + a,
        p + "1: " + b + p + "2: " + c + p + "3: " + a,
        p + "1: " + b + p + "2: " + c + p + "3: [9.9, 9, 2019/08/10-22:33:44]\n",
        finalTable,
        "### Cleared ###",
        "",
        "### Loaded ###",
        finalTable,
        "### Erased ###",
        "",
    };
    {
        ScoreScene scene(database);
        scene.manager->DebugAction();
        EXPECT_EQ(scene.log, expectedLog);
        // The rows were refreshed by the last submission only.
        EXPECT_EQ(ScoreScene::Shown(scene.timeRows),
                  (std::vector<std::string>{"7 | 11 | 2019/07/10-11:23:34", "9 | 8 | 2019/08/11-11:11:11",
                                            "9 | 9 | 2019/08/10-12:23:34"}));
        // By moves the table keeps 8, 9 and 9, and the tie goes to 8.8 seconds before 9.9, which
        // is shown as 10. The rows keep their text although the stores have been emptied since.
        EXPECT_EQ(ScoreScene::Shown(scene.moveRows),
                  (std::vector<std::string>{"9 | 8 | 2019/08/11-11:11:11", "9 | 9 | 2019/08/10-12:23:34",
                                            "10 | 9 | 2019/08/10-22:33:44"}));
        // The last submission stands second by time and first by moves, so a different row is
        // green in each table.
        EXPECT_EQ(HighlightedRows(scene.timeRows), (std::vector<bool>{false, true, false}));
        EXPECT_EQ(HighlightedRows(scene.moveRows), (std::vector<bool>{true, false, false}));
        // Commits the deletions, so that the next scene's load shows what the erase did to the
        // file.
        scene.Frame();
    }
    ScoreScene scene(database);
    EXPECT_EQ(scene.byTime->ToString(), "");
    EXPECT_EQ(scene.byMoves->ToString(), "");
}

}  // namespace
}  // namespace verdel
