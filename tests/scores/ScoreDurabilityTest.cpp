// Nothing the player earned is lost: a save killed at any moment leaves every stored record whole and the
// database sound, and a data folder that is read-only or full costs one message, not the game or the
// records already kept.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.hpp"
#include "ScoreScene.hpp"

namespace verdel {
namespace {

using testing::ScoreScene;
using testing::TempFolder;
namespace fs = std::filesystem;

// Every value of a save is derived from its move count, so a record put together from two saves shows.
constexpr int kFirstMoves = 4'000'000;  // below 2^22, where a float still holds quarter seconds exactly
constexpr int kSavesPerChild = 10'000;
float TimeOf(int moves) { return static_cast<float>(moves) + 0.25f; }
std::string DateOf(int moves) { return "save " + std::to_string(moves); }

// The move counts of the records of level 101, best first; a record whose values disagree is described in
// `problems`.
std::vector<int> WholeRecords(const ScoreVerdelMahjongTile& store, std::string& problems) {
    std::vector<int> moves;
    float time = 0;
    int count = 0;
    std::string date;
    for (int rank = 1; store.Check(101, rank, time, count, date); ++rank) {
        if (time != TimeOf(count) || date != DateOf(count)) {
            problems += "torn record at rank " + std::to_string(rank) + ": " + std::to_string(time) + " s, " +
                        std::to_string(count) + " moves, " + date + "\n";
        }
        moves.push_back(count);
    }
    return moves;
}

// Opens the database as the game's next start would, and says what is wrong: "" when the database (if the
// game got as far as making it) passes its integrity check, the store opens without a message, every record
// is whole, and both stores hold the same ranks (they are saved in the same frame, so one commit holds both
// or neither).
std::string ProblemsAfterAKill(const fs::path& database, bool& hasRecords) {
    std::string problems;
    // A game killed before it made its database leaves none: that is a sound, empty start.
    if (fs::exists(database))
        if (const std::string verdict = testing::IntegrityCheck(database); verdict != "ok")
            problems += "integrity check: " + verdict + "\n";
    std::vector<std::string> messages;
    ScoreScene reader(database, [&](const std::string& m) { messages.push_back(m); });
    for (const std::string& message : messages) problems += "message: " + message + "\n";
    const std::vector<int> byTime = WholeRecords(*reader.byTime, problems);
    if (WholeRecords(*reader.byMoves, problems) != byTime)
        problems += "the two stores hold different ranks\n";
    if (!std::is_sorted(byTime.begin(), byTime.end())) problems += "the ranks are out of order\n";
    hasRecords = !byTime.empty();
    return problems;
}

TEST(ScoreDurability, ASaveKilledAtAnyMomentLeavesEveryRecordWholeAndTheDatabaseSound) {
    // Four games run side by side, each on its own database, so that the kills fit in a few seconds.
    constexpr int kLanes = 4;
    constexpr int kRounds = 50;  // 200 kills
    constexpr auto kTimeLimit = std::chrono::seconds(60);
    TempFolder folder;
    // Frames each running child finished (a submission to both stores, their saves and a commit), counted
    // in memory it shares with the test.
    void* shared = mmap(nullptr, sizeof(std::atomic<long>) * kLanes, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* frames = static_cast<std::atomic<long>*>(shared);
    for (int lane = 0; lane < kLanes; ++lane) new (&frames[lane]) std::atomic<long>(0);

    // A child is killed after 0 to 2 finished frames (0: while the game opens its database), and then up
    // to 2.5 ms later: about one save's length, so that the kill lands anywhere in the next save or commit.
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> framesBeforeKill(0, 2);
    std::uniform_int_distribution<int> delayMicroseconds(0, 2500);
    int killsAfterASave = 0;
    int withRecords = 0;
    const auto start = std::chrono::steady_clock::now();
    auto outOfTime = [&] { return std::chrono::steady_clock::now() - start > kTimeLimit; };
    for (int round = 0; round < kRounds; ++round) {
        const std::string where = "round " + std::to_string(round + 1) + " of " + std::to_string(kRounds);
        struct Lane {
            pid_t writer = -1;
            long framesWanted = 0;
            std::chrono::microseconds delay{};
            std::optional<std::chrono::steady_clock::time_point> killAt;
            bool killed = false;
        };
        Lane lanes[kLanes];
        for (int lane = 0; lane < kLanes; ++lane) {
            frames[lane].store(0);
            const int firstMoves = kFirstMoves - (round * kLanes + lane) * kSavesPerChild;
            lanes[lane].writer = testing::Fork([&, lane] {
                ScoreScene scene(folder.Path() / ("lane" + std::to_string(lane) + ".sqlite"));
                for (int i = 0; i < kSavesPerChild; ++i) {
                    const int moves = firstMoves - i;  // each save the best so far
                    scene.manager->SubmitNewScores(101, TimeOf(moves), moves, DateOf(moves), false);
                    scene.Frame();
                    frames[lane].fetch_add(1);
                }
            });
            lanes[lane].framesWanted = framesBeforeKill(random);
            lanes[lane].delay = std::chrono::microseconds(delayMicroseconds(random));
        }
        for (int left = kLanes; left > 0 && !outOfTime();) {
            const auto now = std::chrono::steady_clock::now();
            for (int lane = 0; lane < kLanes; ++lane) {
                Lane& l = lanes[lane];
                if (l.killed) continue;
                if (!l.killAt && frames[lane].load() >= l.framesWanted) l.killAt = now + l.delay;
                if (l.killAt && now >= *l.killAt) {
                    ::kill(l.writer, SIGKILL);
                    l.killed = true;
                    --left;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        for (int lane = 0; lane < kLanes; ++lane) {
            if (!lanes[lane].killed) ::kill(lanes[lane].writer, SIGKILL);
            ASSERT_TRUE(testing::WaitForChild(lanes[lane].writer, 10))
                << "a killed child did not go away in " << where;
            if (frames[lane].load() > 0) ++killsAfterASave;
        }
        ASSERT_FALSE(outOfTime()) << "out of time in " << where << ", waiting for the children to save";

        // Each check runs in a fresh process, as the next start of the game does; that also keeps this
        // process from growing with every check, which would make every fork slower.
        std::vector<std::unique_ptr<testing::RunningChild>> checks;
        for (int lane = 0; lane < kLanes; ++lane) {
            checks.push_back(std::make_unique<testing::RunningChild>([&, lane] {
                bool hasRecords = false;
                const std::string problems = ProblemsAfterAKill(
                    folder.Path() / ("lane" + std::to_string(lane) + ".sqlite"), hasRecords);
                return std::string(hasRecords ? "records\n" : "none\n") + problems;
            }));
        }
        for (int lane = 0; lane < kLanes; ++lane) {
            const testing::ChildReport check = checks[lane]->Finish();
            const std::string which = where + ", game " + std::to_string(lane + 1);
            ASSERT_EQ(check.failure, "") << "the check in " << which;
            const std::size_t firstLine = check.text.find('\n');
            ASSERT_NE(firstLine, std::string::npos) << "the check in " << which << " said nothing";
            ASSERT_EQ(check.text.substr(firstLine + 1), "") << which;
            if (check.text.starts_with("records")) ++withRecords;
        }
    }
    munmap(shared, sizeof(std::atomic<long>) * kLanes);
    // The kills met the children while they saved, not only before they began.
    EXPECT_GT(killsAfterASave, kRounds * kLanes / 2) << "the children hardly saved before they were killed";
    EXPECT_GT(withRecords, kRounds * kLanes / 2);
}

// A data folder that cannot take the records. Each case runs a game in a child: as the unprivileged user
// for permissions (tests run as root, which ignores them), under a file-size limit for a full disk.
struct UnwritableCase {
    const char* name;
    bool (*beforeStart)();
    bool (*afterStart)();
    const char* message;  // what the one message says
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

bool Nothing() { return true; }
bool NoRoomLeft() { return testing::LimitFileSize(0); }

class UnwritableDataFolderTest : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableDataFolderTest, OneMessageTheGamePlaysOnAndTheEarlierRecordsLoadNextTime) {
    TempFolder folder;
    const auto database = folder.Path() / "data" / "preferences.sqlite";
    std::string earlier;
    {
        ScoreScene scene(database);
        scene.manager->SubmitNewScores(101, 30, 60, "2024/01/01 10:00:00", false);
        scene.manager->SubmitNewScores(101, 40, 50, "2024/01/02 10:00:00", false);
        scene.Frame();
        earlier = scene.byTime->ToString() + scene.byMoves->ToString();
    }

    const testing::ChildReport child = testing::RunInChild([&] {
        std::string report;
        auto show = [&](ScoreScene& scene) {
            for (const auto& row : scene.timeRows) report += row.Shown() + "\n";
        };
        if (!GetParam().beforeStart()) return std::string("could not set up the child");
        std::vector<std::string> messages;
        ScoreScene scene(database, [&](const std::string& m) { messages.push_back(m); });
        if (!GetParam().afterStart()) return std::string("could not set up the child");
        scene.manager->UpdateRecordsDisplay();
        show(scene);
        for (int game = 0; game < 3; ++game) {
            scene.manager->SubmitNewScores(101, 20.0f - game, 40, "2024/02/0" + std::to_string(game + 1),
                                           true);
            scene.Frame();
        }
        show(scene);
        for (const std::string& m : messages) report += m + "\n";
        return report;
    });
    ASSERT_EQ(child.failure, "");
    const std::vector<std::string> lines = child.Lines();
    ASSERT_EQ(lines.size(), 7u) << child.text;  // two tables of three rows and one message
    const std::vector<std::string> shownAtStart(lines.begin(), lines.begin() + 3);
    const std::vector<std::string> shownAfterPlay(lines.begin() + 3, lines.begin() + 6);
    EXPECT_EQ(shownAtStart, (std::vector<std::string>{"30 | 60 | 2024/01/01 10:00:00",
                                                      "40 | 50 | 2024/01/02 10:00:00", "--- | --- | "}));
    EXPECT_EQ(shownAfterPlay, (std::vector<std::string>{"18 | 40 | 2024/02/03", "19 | 40 | 2024/02/02",
                                                        "20 | 40 | 2024/02/01"}));
    EXPECT_NE(lines[6].find(database.string()), std::string::npos) << lines[6];
    EXPECT_NE(lines[6].find(GetParam().message), std::string::npos) << lines[6];

    std::vector<std::string> messages;
    ScoreScene next(database, [&](const std::string& m) { messages.push_back(m); });
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(next.byTime->ToString() + next.byMoves->ToString(), earlier);
    EXPECT_EQ(testing::IntegrityCheck(database), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Scores, UnwritableDataFolderTest,
    ::testing::Values(UnwritableCase{"ReadOnlyFolder", testing::DropToNobody, Nothing, "will not be saved"},
                      UnwritableCase{"FullAtStart", NoRoomLeft, Nothing, "will not be saved"},
                      UnwritableCase{"FillsDuringPlay", Nothing, NoRoomLeft, "could not save"}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdel
