// The program's command line: what to run (the window, a headless run, a board dump, an autoplayed game,
// a screenshot) and with which board.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board/LayoutBoardManager.hpp"

namespace verdel::app {

struct CommandLine {
    bool headless = false;
    bool dumpBoard = false;
    bool autoplay = false;
    bool fast = false;
    std::optional<std::uint64_t> seed;
    LayoutBoardManager::BoardTilingStyle style = LayoutBoardManager::BoardTilingStyle::Pyramid;
    std::string dataDir;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshot;
    int frames = 0;
    bool untilLoaded = false;
    std::string renderer;   // "gpu", "software" or empty for the default
    std::string timingLog;  // where to note when the first frame showed and the board was ready
};

// The outcome of parsing: run with `options`, or exit with `exitCode` after printing `output`
// (help and version on stdout with code 0; one error line on stderr with code 2).
struct ParseResult {
    CommandLine options;
    std::optional<int> exitCode;
    std::string output;
};

ParseResult ParseCommandLine(int argc, const char* const* argv, const std::string& version);

}  // namespace verdel::app
