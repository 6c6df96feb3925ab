// The window run where it cannot do what was asked: no display that shows anything, and a screenshot that
// cannot be written whole. Each ends with one line that says so and exit code 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProgramRun.hpp"

namespace {

namespace fs = std::filesystem;
using verdel::testing::ProgramOptions;
using verdel::testing::ProgramRun;
using verdel::testing::RunProgram;

// A folder of the test's own, removed at the end.
struct Folder {
    explicit Folder(const std::string& name)
        : path(fs::path(::testing::TempDir()) / (name + "-" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

// A display number that no X server on this machine serves (no socket, no lock file).
std::string DisplayOfNobody() {
    for (int n = 4711;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

// The game's environment as a desktop session has it, with its data in `folder`, then `changes`.
ProgramOptions Session(const Folder& folder, ProgramOptions::Changes changes) {
    ProgramOptions options;
    options.environment = {{"XDG_DATA_HOME", (folder.path / "data").string()},
                           {"XDG_RUNTIME_DIR", folder.path.string()},
                           {"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"SDL_VIDEODRIVER", std::nullopt}};
    // The leaks of system libraries that the test runner knows (libdbus's, when SDL probes the session) are
    // not the game's.
    const fs::path knownLeaks = fs::path(__FILE__).parent_path().parent_path() / "lsan.supp";
    if (fs::exists(knownLeaks))
        options.environment.push_back(
            {"LSAN_OPTIONS", "suppressions=" + knownLeaks.string() + ":print_suppressions=0"});
    for (auto& change : changes) options.environment.push_back(std::move(change));
    return options;
}

TEST(WindowFailures, AVideoDriverThatShowsNothingIsNoDisplay) {
    Folder folder("verdel-no-display");
    // A display that does not answer (SDL falls back to its off-screen driver), and off-screen drivers asked
    // for by name. With --autoplay the game used to play to the end unseen and exit 0.
    const ProgramOptions::Changes cases[] = {
        {{"DISPLAY", DisplayOfNobody()}},
        {{"DISPLAY", DisplayOfNobody()}, {"SDL_VIDEODRIVER", "offscreen"}},
        {{"SDL_VIDEODRIVER", "dummy"}},
    };
    for (const ProgramOptions::Changes& changes : cases) {
        const std::string what = changes.back().first + "=" + *changes.back().second;
        const ProgramRun run =
            RunProgram({VERDEL_BINARY, "--seed", "1", "--fast", "--autoplay"}, Session(folder, changes));
        EXPECT_EQ(run.exitCode, 1) << what << ": " << run.Story();
        EXPECT_EQ(run.err, "no display: run with a desktop session or use --headless\n") << what;
        EXPECT_EQ(run.out, "") << what;
    }
}

bool IsWholePng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The signature first, the end chunk (with its CRC) last.
    return bytes.size() > 20 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
           bytes.compare(bytes.size() - 12, 12, std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12)) == 0;
}

TEST(WindowFailures, AScreenshotThatCannotBeWrittenWholeFailsAndLeavesNoFile) {
    Folder folder("verdel-full-disk");
    const fs::path shot = folder.path / "board.png";
    const std::vector<std::string> command = {VERDEL_BINARY,    "--seed",       "1",
                                              "--until-loaded", "--screenshot", shot.string()};

    const ProgramRun whole = RunProgram(command, Session(folder, {}));
    ASSERT_EQ(whole.exitCode, 0) << whole.Story();
    ASSERT_TRUE(IsWholePng(shot));
    ASSERT_GT(fs::file_size(shot), 64u * 1024) << "the picture must be larger than the limit below";
    fs::remove(shot);

    // Room for the preferences database, not for the picture: as on a disk that fills up while it is written.
    ProgramOptions full = Session(folder, {});
    full.fileSizeLimit = 64 * 1024;
    const ProgramRun failed = RunProgram(command, full);
    EXPECT_EQ(failed.exitCode, 1) << failed.Story();
    EXPECT_EQ(failed.err, "verdel-mahjong: cannot write " + shot.string() + ": File too large\n");
    EXPECT_FALSE(fs::exists(shot)) << "a truncated picture was left behind";
}

}  // namespace
