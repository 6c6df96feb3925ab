// Runs a program in a child process of its own, with changes to its environment and optionally a limit on
// the size of the files it may write, bounded in time: a run that does not end in time is killed, and its
// result says so and what it had printed until then.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace verdel::testing {

struct ProgramRun {
    int exitCode = -1;  // -1 when it did not exit by itself
    bool timedOut = false;
    std::string out, err;
    // What a failing check shows: how the run ended and what it printed.
    std::string Story() const {
        std::ostringstream story;
        story << (timedOut ? "killed when its time ran out" : "exit code " + std::to_string(exitCode))
              << "\n--- stdout\n"
              << out << "--- stderr\n"
              << err;
        return story.str();
    }
};

struct ProgramOptions {
    // Variables to set (a value) or to remove (none), later ones winning.
    using Changes = std::vector<std::pair<std::string, std::optional<std::string>>>;
    Changes environment;
    // RLIMIT_FSIZE in bytes; writes past it fail with EFBIG (the signal that would end the program is
    // ignored), as on a full disk.
    std::optional<rlim_t> fileSizeLimit;
    std::chrono::seconds timeout{60};
};

namespace detail {
inline std::string ReadAndRemove(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return text;
}
}  // namespace detail

inline ProgramRun RunProgram(const std::vector<std::string>& arguments, const ProgramOptions& options = {}) {
    // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool changed = false;
        for (const auto& change : options.environment) changed = changed || change.first == name;
        if (!changed) environment.push_back(variable);
    }
    for (std::size_t i = 0; i < options.environment.size(); ++i) {
        const auto& [name, value] = options.environment[i];
        bool overridden = false;
        for (std::size_t j = i + 1; j < options.environment.size(); ++j)
            overridden = overridden || options.environment[j].first == name;
        if (value && !overridden) environment.push_back(name + "=" + *value);
    }
    std::vector<char*> envp, argv;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    for (std::string& argument : args) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string stem = ::testing::TempDir() + "run-" + std::to_string(getpid()) + "-";
    const std::string outPath = stem + "out.txt", errPath = stem + "err.txt";
    const int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ProgramRun run;
    if (outFd < 0 || errFd < 0) {
        run.err = "cannot make the files for the program's output";
        return run;
    }

    const pid_t child = fork();
    if (child == 0) {
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        if (options.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    ::close(outFd);
    ::close(errFd);
    if (child < 0) {
        run.err = std::string("cannot start the program: ") + std::strerror(errno);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = detail::ReadAndRemove(outPath);
    run.err = detail::ReadAndRemove(errPath);
    return run;
}

}  // namespace verdel::testing
