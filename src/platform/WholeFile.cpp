#include "WholeFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace verdel::platform {

namespace {

std::string SystemReason(int error) { return std::system_category().message(error); }

// Writes all of it, going on after short writes and interruptions.
std::optional<std::string> WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return SystemReason(errno);
        if (written == 0) return SystemReason(EIO);
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return SystemReason(errno);
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    std::optional<std::string> failure = WriteAll(fd, bytes);
    // Some file systems (NFS, for one) report a failed write only when the file is closed.
    if (::close(fd) != 0 && !failure) failure = SystemReason(errno);
    if (failure && regular) ::unlink(path.c_str());
    return failure;
}

}  // namespace verdel::platform
