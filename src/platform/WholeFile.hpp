// Writes a file whole or not at all: every write and the close are checked, and a regular file that could
// not be written completely (an I/O error, a full disk, a file-size limit) is removed, so no truncated file
// is left for a reader to take for a good one. Other files (a device, a pipe) are only written to.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace verdel::platform {

// Creates or replaces the file at `path` with `bytes`; the reason, from the system, when it could not.
std::optional<std::string> WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace verdel::platform
