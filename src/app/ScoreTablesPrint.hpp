// --print-scores: the best results kept in the player's data folder, in the score stores' text form.
#pragma once

#include <iosfwd>

#include "app/CommandLine.hpp"

namespace verdel::app {

// Prints the tables by time and by moves (of options.level when it was given, else of every level), one line
// per rank, and returns the process exit code. Reads the preferences database and changes nothing in it.
int PrintScores(const CommandLine& options, std::ostream& out);

}  // namespace verdel::app
