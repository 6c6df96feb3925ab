// Runs the game without a window: lays and deals a board and prints it (--dump-board), or plays a whole
// game by itself (--autoplay).
#pragma once

#include <iosfwd>

#include "app/CommandLine.hpp"

namespace verdel::app {

// Returns the process exit code.
int RunHeadless(const CommandLine& options, std::ostream& out);

}  // namespace verdel::app
