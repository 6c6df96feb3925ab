// Runs the game in a desktop window (or off-screen, to write a screenshot): the main loop that feeds real
// time to the engine, draws only when something changed and sleeps until the next event or timer.
#pragma once

#include <iosfwd>

#include "app/CommandLine.hpp"

namespace verdel::app {

// Returns the process exit code.
int RunWindow(const CommandLine& options, std::ostream& out);

}  // namespace verdel::app
