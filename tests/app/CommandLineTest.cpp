// The program from the outside: its command line, the board dump and an autoplayed game.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace {

// What one run of the binary left behind. The code is -1 when the run could not be started or its
// shell did not exit normally, a value no real exit status (0 to 255) can take, so checks for 0, 1
// or 2 fail on it.
struct GameRun {
    int code;
    std::string out;
    std::string err;
};

// Runs the game's binary with arguments (fixed strings from the tests), capturing stdout and stderr. A run
// that has not ended after two minutes is stopped and gives exit code 124 (the failure names its arguments).
// With `noDisplay`, a run that should have stopped at its arguments but goes on cannot open a window.
GameRun RunGame(const std::string& arguments, bool noDisplay = false) {
    // One file per test process: ctest runs the tests side by side.
    const std::string errFile = ::testing::TempDir() + "verdel-stderr-" + std::to_string(getpid()) + ".txt";
    // The string goes through the shell, so the arguments carry their own quoting: '' passes an
    // empty argument and "$(...)" the output of a command. popen hands back one stream, which is
    // why stderr goes to a file. Past 120 seconds timeout sends TERM, and KILL five seconds later
    // if the game still runs.
    const std::string command = std::string("timeout -k 5 120 ") +
                                (noDisplay ? "env -u DISPLAY -u WAYLAND_DISPLAY " : "") + VERDEL_BINARY +
                                " " + arguments + " 2>" + errFile;
    GameRun run{-1, {}, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // The output is read to its end before pclose, which waits for the child: a child blocked on a
    // full pipe would not finish. Appending by the count read keeps bytes that a C string would
    // cut off.
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // If the file cannot be opened, err stays empty and the run still counts by its code and
    // stdout.
    if (FILE* err = fopen(errFile.c_str(), "r")) {
        while (std::size_t n = fread(buffer.data(), 1, buffer.size(), err)) run.err.append(buffer.data(), n);
        fclose(err);
    }
    std::remove(errFile.c_str());
    return run;
}

// Counts line ends, not pieces of text: "a\nb" gives 1, and a message without its final newline
// gives 0. A check for one line therefore also demands that the line is ended.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Words of the parser's own jargon that a player should never read.
bool HasParserJargon(const std::string& text) {
    // A case-sensitive search anywhere in the text, inside words too: "PRINT" would count because
    // it contains "INT", while "--print-scores" does not. Wording added to the help or the error
    // messages has to keep clear of these.
    for (const char* word :
         {"ENUM", "TEXT", "INT", "UINT", "->", "{", "FAILED", "Check ", "required", "convert"})
        if (text.find(word) != std::string::npos) return true;
    return false;
}

TEST(CommandLine, HelpSpellsOutTheChoicesAndVersionIsTheBuilds) {
    const GameRun help = RunGame("--help");
    EXPECT_EQ(help.code, 0);
    // The long number is 2^64-1, the largest seed, so the help has to name the upper end of the
    // range and not just the option.
    for (const char* choice :
         {"--style pyramid|flat", "--seed N", "18446744073709551615", "--window WIDTHxHEIGHT",
          "--renderer gpu|software", "--screenshot FILE.png", "--until-loaded", "--autoplay"})
        EXPECT_NE(help.out.find(choice), std::string::npos) << choice << " in\n" << help.out;
    EXPECT_FALSE(HasParserJargon(help.out)) << help.out;
    const GameRun version = RunGame("--version");
    EXPECT_EQ(version.code, 0);
    // The form alone is checked, three numbers joined by dots and a newline, so raising the
    // version does not break the test.
    EXPECT_TRUE(std::regex_search(version.out, std::regex(R"(^verdel-mahjong \d+\.\d+\.\d+\n$)")));
}

// Each bad command line: exit code 2, nothing on stdout, one line in plain words on stderr that says what was
// wrong, and nothing done (no screenshot written).
TEST(CommandLine, BadArgumentsGiveOnePlainLineAndExitTwo) {
    const std::string shot = ::testing::TempDir() + "verdel-bad-args-" + std::to_string(getpid()) + ".png";
    struct Case {
        std::string arguments;
        std::string says;
    };
    const Case cases[] = {
        {"--bogus", "no option \"--bogus\""},
        {"stray", "unexpected argument \"stray\""},
        {"--style round --headless", "--style is pyramid or flat, not \"round\""},
        {"--headless=maybe", "--headless is a switch"},
        // Seeds are plain decimal from 0 to 2^64-1.
        {"--seed nine --headless", "--seed is a whole number from 0 to 18446744073709551615, not \"nine\""},
        {"--seed -1 --headless", "not \"-1\""},
        {"--seed 18446744073709551616 --headless", "not \"18446744073709551616\""},
        {"--seed '' --headless", "not \"\""},
        {"--seed ' 5' --headless", "not \" 5\""},
        {"--seed +5 --headless", "not \"+5\""},
        {"--seed 0x10 --headless", "not \"0x10\""},
        {"--seed \"$(printf '1\\n2')\" --headless", "not \"1?2\""},
        {"--seed", "--seed needs a value"},
        {"--seed 1 --seed 2 --headless", "--seed is given more than once"},
        {"--window 10", "--window is WIDTHxHEIGHT"},
        {"--window 540x960x2", "--window is WIDTHxHEIGHT"},
        {"--renderer vulkan", "--renderer is gpu or software"},
        {"--screenshot " + shot + " --frames ten", "--frames is a whole number"},
        // Empty names.
        {"--data-dir '' --headless", "--data-dir needs a folder"},
        {"--screenshot ''", "--screenshot needs a file name"},
        {"--timing-log ''", "--timing-log needs a file name"},
        // Flags that cannot act together or alone.
        {"--headless --screenshot " + shot, "--headless draws nothing"},
        {"--dump-board --screenshot " + shot, "--dump-board draws nothing"},
        {"--screenshot " + shot + " --autoplay", "--autoplay"},
        {"--screenshot " + shot + " --renderer gpu", "--renderer"},
        {"--frames 5", "--frames only works with --screenshot"},
        {"--until-loaded", "--until-loaded only works with --screenshot"},
        {"--screenshot " + shot + " --frames 5 --until-loaded",
         "--frames and --until-loaded cannot be used together"},
        {"--headless --window 600x800", "--headless opens no window"},
        {"--headless --renderer software", "--headless draws nothing, so --renderer"},
        {"--dump-board --window 600x800", "--dump-board opens no window"},
        {"--headless --autoplay --timing-log " + shot, "--timing-log"},
        // Levels are the three the game has.
        {"--level 104 --headless", "--level is 101 or 102 or 103, not \"104\""},
        {"--level pyramid --headless", "--level is 101 or 102 or 103"},
        {"--screenshot " + shot + " --panel menu",
         "--panel is one of pause, about, privacy, help, qr, failed, scores, title, banner, interstitial, "
         "rewarded"},
        {"--panel pause", "--panel only works with --screenshot"},
        {"--print-scores --autoplay", "--print-scores only prints the score tables, so --autoplay"},
        {"--print-scores --screenshot " + shot,
         "--print-scores only prints the score tables, so --screenshot"},
    };
    for (const Case& c : cases) {
        const GameRun run = RunGame(c.arguments, true);
        EXPECT_EQ(run.code, 2) << c.arguments;
        EXPECT_TRUE(run.out.empty()) << c.arguments << ": " << run.out;
        EXPECT_EQ(Lines(run.err), 1u) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.err.rfind("verdel-mahjong: ", 0), 0u) << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_FALSE(HasParserJargon(run.err)) << c.arguments << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(shot)) << c.arguments << " wrote the screenshot";
        std::filesystem::remove(shot);
    }
}

// The board a seed deals, as a dump.
std::string DealOf(const std::string& seed) {
    // Style and seed are both given, so two dumps differ through the seed alone.
    return RunGame("--headless --fast --style pyramid --dump-board --seed " + seed).out;
}

TEST(CommandLine, SeedsAreDecimalOverTheWholeRange) {
    EXPECT_EQ(DealOf("010"), DealOf("10")) << "a leading zero is not octal";
    // Read as octal, 010 would be 8 and this deal would equal that of seed 8. Together with the
    // line above, this tells the two readings apart.
    EXPECT_NE(DealOf("010"), DealOf("8"));
    // Both ends of the range are real seeds: 0 must not be refused, and the largest must not
    // overflow. One more than the largest is among the bad arguments above.
    for (const char* seed : {"0", "18446744073709551615"}) {
        const GameRun run = RunGame(std::string("--headless --fast --dump-board --seed ") + seed);
        EXPECT_EQ(run.code, 0) << seed << ": " << run.err;
        EXPECT_EQ(Lines(run.out), 144u) << seed;
    }
}

TEST(CommandLine, BoardDumpIsOneLinePerTileAndTheSameSeedDealsTheSameBoard) {
    const GameRun a = RunGame("--headless --fast --seed 4 --style pyramid --dump-board");
    const GameRun b = RunGame("--headless --fast --seed 4 --style pyramid --dump-board");
    const GameRun c = RunGame("--headless --fast --style pyramid --dump-board");
    const GameRun d = RunGame("--headless --fast --style pyramid --dump-board");
    // The later checks take a.out apart, so a failed run ends the test here with its own message.
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(Lines(a.out), 144u);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(c.out, d.out) << "no seed: a fresh deal each run";
    std::istringstream lines(a.out);
    std::string line;
    std::getline(lines, line);
    // The whole line has to match. The first four numbers are fixed, while the rest is matched by
    // form, so the test does not depend on what seed 4 deals to this place.
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(0 -5\.25 -8 0 [A-Za-z]+ \d Normal \d+)"))) << line;
    const GameRun flat = RunGame("--headless --fast --seed 4 --style flat --dump-board");
    // Numbering starts at 0, so 143 is the last of the 144 tiles. The newline in front ties the
    // number to the start of a line.
    EXPECT_NE(flat.out.find("\n143 6 15 0 "), std::string::npos);
}

// "result=... seconds=S seed=N": the numbers of an autoplayed game's result line, or nothing.
struct Result {
    std::string result;
    int moves = 0, removed = 0, remaining = 0;
    // Kept as text: a seed can go up to 2^64-1, far beyond what std::stoi takes, and it is put
    // back on a command line as it stands.
    std::string seed;
};
// regex_match has to cover the whole output, final newline included, so anything printed besides
// the result line gives nothing. The seconds are checked for form but not returned. The fields are
// copied out, so the result does not depend on `out` afterwards.
std::optional<Result> ParseResultLine(const std::string& out) {
    std::smatch m;
    if (!std::regex_match(
            out, m,
            std::regex(
                R"(result=(Completed|Deadlocked) moves=(\d+) removed=(\d+) remaining=(\d+) seconds=[\d.]+ seed=(\d+)\n)")))
        return std::nullopt;
    return Result{m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), m[5]};
}

TEST(CommandLine, AutoplayPrintsTheResultLine) {
    for (const char* style : {"pyramid", "flat"}) {
        const GameRun run = RunGame(std::string("--headless --fast --seed 2 --autoplay --style ") + style);
        ASSERT_EQ(run.code, 0) << run.err;
        const auto result = ParseResultLine(run.out);
        ASSERT_TRUE(result) << run.out;
        // Either outcome is accepted, but the numbers must agree. Tiles go in pairs: a game stuck
        // with 20 left must have removed 124. The comparison of the two conditions works both
        // ways, so "Completed" with tiles left fails, and so does "Deadlocked" with none.
        EXPECT_EQ(result->removed + result->remaining, 144);
        EXPECT_EQ(result->removed % 2, 0);
        EXPECT_EQ(result->result == "Completed", result->remaining == 0);
        EXPECT_EQ(result->seed, "2");
    }
}

// With no seed given the run draws one, and names it so the same game can be played again.
TEST(CommandLine, AutoplayWithoutASeedNamesTheOneItDrewAndItReplaysTheGame) {
    const GameRun first = RunGame("--headless --fast --autoplay");
    ASSERT_EQ(first.code, 0) << first.err;
    const auto drawn = ParseResultLine(first.out);
    ASSERT_TRUE(drawn) << first.out;
    const GameRun again = RunGame("--headless --fast --autoplay --seed " + drawn->seed);
    // The whole line is compared, so the moves and the seconds must repeat along with the seed.
    // The time in the result therefore has to come out the same on every replay, whatever the
    // machine's speed.
    EXPECT_EQ(again.out, first.out);
    const GameRun other = RunGame("--headless --fast --autoplay");
    ASSERT_TRUE(ParseResultLine(other.out)) << other.out;
    EXPECT_NE(ParseResultLine(other.out)->seed, drawn->seed) << "each run without --seed deals anew";
}

}  // namespace

namespace {

TEST(CommandLine, DamagedPreferencesAreSetAsideAndTheGameGoesOn) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("verdel-damaged-prefs-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The inner block closes the stream, so the text is on disk before the game starts.
        std::ofstream damaged(dir / "preferences.sqlite", std::ios::binary);
        damaged << "this is not a database, just the remains of one";
    }
    const GameRun run = RunGame("--headless --fast --seed 1 --dump-board --data-dir " + dir.string());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(Lines(run.out), 144u);
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    // Counts the files that carry the new name and still hold the old bytes; the comparison adds 0
    // or 1. A file renamed but emptied gives 0 and a second copy gives 2, and both fail. Other
    // files in the folder, such as a fresh database, are passed over.
    int asideFiles = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".damaged-") == std::string::npos) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        asideFiles += bytes == "this is not a database, just the remains of one";
    }
    EXPECT_EQ(asideFiles, 1) << "the damaged file is kept, under a new name";
    fs::remove_all(dir);
}

TEST(CommandLine, AnUnwritableTimingLogSaysSoAndTheGameGoesOn) {
    namespace fs = std::filesystem;
    const fs::path shot =
        fs::path(::testing::TempDir()) / ("verdel-timing-" + std::to_string(getpid()) + ".png");
    // A folder that does not exist, and a device that is always full (every write fails).
    for (const std::string log : {"/nonexistent-folder/timing.log", "/dev/full"}) {
        // Removed before each run, so the screenshot found below was made by this run and not by
        // the one before.
        fs::remove(shot);
        const GameRun run = RunGame("--screenshot " + shot.string() + " --timing-log " + log);
        EXPECT_EQ(run.code, 0) << log << ": " << run.err;
        // /dev/full can be opened but refuses the data, so the two names cover a failure to open
        // and a failure to write. Even when several writes fail, the complaint must come once.
        EXPECT_EQ(Lines(run.err), 1u) << log << ": " << run.err;
        EXPECT_NE(run.err.find("cannot write the timing log " + log), std::string::npos) << run.err;
        EXPECT_TRUE(fs::exists(shot)) << log;
    }
    fs::remove(shot);
}

}  // namespace

namespace {

TEST(CommandLine, NoDisplayGivesOneClearLineAndExitOne) {
    // RunGame is not used here because SDL_VIDEODRIVER has to be unset too: a driver that needs no
    // display, chosen there, would let the window open. With 2>&1 both streams arrive together, so
    // the exact comparison below also rules out any other output.
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                                VERDEL_BINARY + " --seed 1 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // Reading from a null pipe would crash the test program, so the test ends here if the shell
    // cannot be started.
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(output, "no display: run with a desktop session or use --headless\n");
}

// The best results are the player's for good: a game completed in one run is in the tables of the next, in
// the level it was played in, and --print-scores shows them as the score stores write them.
TEST(CommandLine, AResultOfOneRunIsKeptForTheNextAndPrinted) {
    // All the runs below share this folder, and it is what carries the scores from one to the
    // next. It is removed first, since results left by an earlier process with the same number
    // would change the line counts.
    const std::string dir = ::testing::TempDir() + "verdel-scores-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    EXPECT_EQ(RunGame("--print-scores --data-dir " + dir).out, "") << "an empty table prints nothing";
    const GameRun played = RunGame("--headless --fast --autoplay --style flat --seed 5 --data-dir " + dir);
    ASSERT_EQ(played.code, 0) << played.err;
    std::smatch seconds;
    // The match points into played.out, which has to live until the time is compared further down.
    ASSERT_TRUE(std::regex_search(played.out, seconds, std::regex(R"(seconds=([0-9.]+))"))) << played.out;
    const GameRun second = RunGame("--headless --fast --autoplay --level 102 --seed 6 --data-dir " + dir);
    ASSERT_EQ(second.code, 0) << second.err;

    const GameRun all = RunGame("--print-scores --data-dir " + dir);
    EXPECT_EQ(all.code, 0) << all.err;
    // Two levels with a table by time and one by moves make four rows, as each table holds one
    // result.
    EXPECT_EQ(Lines(all.out), 4u) << all.out;
    // 72 is the 144 tiles taken two at a time, so the row stands for a completed game. The seeds
    // above must be ones that autoplay finishes; if dealing or autoplay changes, they may have to
    // be chosen again. The date is matched by form alone.
    const std::regex row(
        R"(VerdelMahjongTile_ByTime_LVL0101_RNK01: \[([0-9.]+), 72, \d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]\n)");
    std::smatch kept;
    ASSERT_TRUE(std::regex_search(all.out, kept, row)) << all.out;
    // Compared as numbers, since the two outputs need not show the same decimals: 61.24 against
    // 61.2 differs by 0.04 and passes.
    EXPECT_NEAR(std::stod(kept[1]), std::stod(seconds[1]), 0.05) << "the time of the game played";
    // These are searched as plain text, so the bracket needs no escape here, unlike in the pattern
    // above.
    for (const char* key :
         {"VerdelMahjongTile_ByMoves_LVL0101_RNK01: [", "VerdelMahjongTile_ByTime_LVL0102_RNK01: [",
          "VerdelMahjongTile_ByMoves_LVL0102_RNK01: ["})
        EXPECT_NE(all.out.find(key), std::string::npos) << key << " in\n" << all.out;

    // With a level given, its two tables remain, and the rows of the other level must be gone.
    const GameRun one = RunGame("--print-scores --level 102 --data-dir " + dir);
    EXPECT_EQ(Lines(one.out), 2u) << one.out;
    EXPECT_EQ(one.out.find("LVL0101"), std::string::npos) << one.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
