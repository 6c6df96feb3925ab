// Forked child processes for tests that need what only another process gives: a player's privileges
// (tests run as root, and root ignores file permissions), a file-size limit, or a kill at a random moment.
// A child never returns into the test framework: it leaves with _exit.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace verdel::testing {

// Forks; the child runs `body` and leaves with _exit(0) (or _exit(3) if the body throws).
inline pid_t Fork(const std::function<void()>& body) {
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid != 0) return pid;
    try {
        body();
    } catch (...) {
        _exit(3);
    }
    _exit(0);
}

// In a child: the unprivileged user and group 65534, for whom file permissions hold.
inline bool DropToNobody() { return setgid(65534) == 0 && setuid(65534) == 0; }

// In a child: no file may grow past `bytes`; such a write fails with EFBIG instead of raising SIGXFSZ.
inline bool LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Waits for a child; kills it when it is still running after `timeoutSeconds`. The exit status, or
// nullopt when it had to be killed.
inline std::optional<int> WaitForChild(pid_t pid, double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status;
}

// What a child sent back, or why nothing came.
struct ChildReport {
    std::string text;
    std::string failure;  // empty when the child ended normally

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }
};

// A child that runs `body` and sends back the text it returns; several can run at once.
class RunningChild {
public:
    explicit RunningChild(const std::function<std::string()>& body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = Fork([&] {
            close(fds[0]);
            const std::string text = body();
            for (std::size_t sent = 0; sent < text.size();) {
                const ssize_t n = write(fds[1], text.data() + sent, text.size() - sent);
                if (n <= 0) _exit(4);
                sent += static_cast<std::size_t>(n);
            }
            close(fds[1]);
        });
        close(fds[1]);
        fd_ = fds[0];
    }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;
    ~RunningChild() {
        if (fd_ >= 0) Finish(0);
    }

    // Reads what the child sends and waits for it to end; a child still running after `timeoutSeconds`
    // is killed and reported as such.
    ChildReport Finish(double timeoutSeconds = 30) {
        ChildReport report;
        if (fd_ < 0) return {{}, "the child could not be started"};
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        char buffer[4096];
        for (;;) {
            pollfd readable{fd_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            report.text.append(buffer, static_cast<std::size_t>(n));
        }
        close(fd_);
        fd_ = -1;
        const auto left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        const std::optional<int> status = WaitForChild(pid_, left > 0 ? left : 0);
        if (!status) {
            report.failure = "the child was still running after " + std::to_string(timeoutSeconds) + " s";
        } else if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
            report.failure = WIFSIGNALED(*status)
                                 ? "the child died of signal " + std::to_string(WTERMSIG(*status))
                                 : "the child exited with " + std::to_string(WEXITSTATUS(*status));
        }
        return report;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

// Runs `body` in a child and brings back the text it returns.
inline ChildReport RunInChild(const std::function<std::string()>& body, double timeoutSeconds = 30) {
    return RunningChild(body).Finish(timeoutSeconds);
}

}  // namespace verdel::testing
