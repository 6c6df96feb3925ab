// The program from the outside: its command line, the board dump and an autoplayed game.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace {

struct GameRun {
    int code;
    std::string out;
    std::string err;
};

// Runs the game's binary with arguments (fixed strings from the tests), capturing stdout and stderr.
GameRun RunGame(const std::string& arguments) {
    // One file per test process: ctest runs the tests side by side.
    const std::string errFile = ::testing::TempDir() + "verdel-stderr-" + std::to_string(getpid()) + ".txt";
    const std::string command = std::string(VERDEL_BINARY) + " " + arguments + " 2>" + errFile;
    GameRun run{-1, {}, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* err = fopen(errFile.c_str(), "r")) {
        while (std::size_t n = fread(buffer.data(), 1, buffer.size(), err)) run.err.append(buffer.data(), n);
        fclose(err);
    }
    std::remove(errFile.c_str());
    return run;
}

std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandLine, HelpVersionAndBadArguments) {
    const GameRun help = RunGame("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--seed"), std::string::npos);
    const GameRun version = RunGame("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(std::regex_search(version.out, std::regex(R"(^verdel-mahjong \d+\.\d+\.\d+\n$)")));
    for (const char* bad :
         {"--bogus", "--style round --headless", "--seed nine --headless", "--window 10 --headless"}) {
        const GameRun run = RunGame(bad);
        EXPECT_EQ(run.code, 2) << bad;
        EXPECT_EQ(Lines(run.err), 1u) << bad << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << bad;
    }
}

TEST(CommandLine, BoardDumpIsOneLinePerTileAndTheSameSeedDealsTheSameBoard) {
    const GameRun a = RunGame("--headless --fast --seed 4 --style pyramid --dump-board");
    const GameRun b = RunGame("--headless --fast --seed 4 --style pyramid --dump-board");
    const GameRun c = RunGame("--headless --fast --style pyramid --dump-board");
    const GameRun d = RunGame("--headless --fast --style pyramid --dump-board");
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(Lines(a.out), 144u);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(c.out, d.out) << "no seed: a fresh deal each run";
    std::istringstream lines(a.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(0 -5\.25 -8 0 [A-Za-z]+ \d Normal \d+)"))) << line;
    const GameRun flat = RunGame("--headless --fast --seed 4 --style flat --dump-board");
    EXPECT_NE(flat.out.find("\n143 6 15 0 "), std::string::npos);
}

TEST(CommandLine, AutoplayPrintsTheResultLine) {
    for (const char* style : {"pyramid", "flat"}) {
        const GameRun run = RunGame(std::string("--headless --fast --seed 2 --autoplay --style ") + style);
        ASSERT_EQ(run.code, 0) << run.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(
            run.out, m,
            std::regex(
                R"(result=(Completed|Deadlocked) moves=(\d+) removed=(\d+) remaining=(\d+) seconds=[\d.]+\n)")))
            << run.out;
        const int removed = std::stoi(m[3]), remaining = std::stoi(m[4]);
        EXPECT_EQ(removed + remaining, 144);
        EXPECT_EQ(removed % 2, 0);
        EXPECT_EQ(m[1] == "Completed", remaining == 0);
    }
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
        std::ofstream damaged(dir / "preferences.sqlite", std::ios::binary);
        damaged << "this is not a database, just the remains of one";
    }
    const GameRun run = RunGame("--headless --fast --seed 1 --dump-board --data-dir " + dir.string());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(Lines(run.out), 144u);
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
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
        fs::remove(shot);
        const GameRun run = RunGame("--screenshot " + shot.string() + " --timing-log " + log);
        EXPECT_EQ(run.code, 0) << log << ": " << run.err;
        EXPECT_EQ(Lines(run.err), 1u) << log << ": " << run.err;
        EXPECT_NE(run.err.find("cannot write the timing log " + log), std::string::npos) << run.err;
        EXPECT_TRUE(fs::exists(shot)) << log;
    }
    fs::remove(shot);
}

}  // namespace

namespace {

TEST(CommandLine, NoDisplayGivesOneClearLineAndExitOne) {
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                                VERDEL_BINARY + " --seed 1 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(output, "no display: run with a desktop session or use --headless\n");
}

}  // namespace
