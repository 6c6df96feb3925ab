// The program's start-up as the kernel sees it. SDL's starts of its subsystems may fork a helper (libdbus
// launching a session bus, for one), and a child forked while another thread of the game runs can inherit
// a lock that thread held (the sanitizer's allocator lock did) and never get to run the helper: a start
// that never opens its window. Here libdbus is given a bus address that forks a program at SDL's video
// start every time, and strace records the game's forks and threads in the order they happen.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(StartUp, NoProcessIsForkedWhileAnotherThreadOfTheGameRuns) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("verdel-start-up-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.txt";
    // The leak checker cannot work under a tracer; the run is about the order of forks and threads.
    const std::string command =
        "env DBUS_SESSION_BUS_ADDRESS=unixexec:path=/bin/true ASAN_OPTIONS=detect_leaks=0 "
        "strace -f -qq -e trace=clone,clone3,fork,vfork,exit -o " +
        trace.string() + " " + VERDEL_BINARY + " --screenshot " + (dir / "shot.png").string() +
        " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream in(trace);
    int threads = 0, forks = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("resumed>") != std::string::npos) continue;  // the rest of a call already counted
        const bool clone =
            line.find(" clone(") != std::string::npos || line.find(" clone3(") != std::string::npos;
        if (clone && line.find("CLONE_THREAD") != std::string::npos) {
            ++threads;
        } else if (line.find(" exit(") != std::string::npos) {
            --threads;  // a thread ends (a process ends with exit_group)
        } else if (clone || line.find("fork(") != std::string::npos) {
            ++forks;
            EXPECT_EQ(threads, 0) << "forked while another thread ran: " << line;
        }
    }
    EXPECT_GE(forks, 1) << "the bus address was to make libdbus fork";
    fs::remove_all(dir);
}

}  // namespace
