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
    bool printScores = false;  // print the score tables (of `level` when it was given) and exit
    std::int32_t level = 101;  // the level played: its code names its score tables
    bool levelGiven = false;
    bool styleGiven = false;  // --style overrides the level's own tiling
    // The deal's seed: the one given with --seed, else one drawn for this run, so that the result line can
    // name it and the deal can be replayed.
    std::uint64_t seed = 0;
    LayoutBoardManager::BoardTilingStyle style = LayoutBoardManager::BoardTilingStyle::Pyramid;
    std::string dataDir;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshot;
    // With --screenshot: the panel or promotion shown (pause, about, privacy, help, qr, failed, scores,
    // title, banner, interstitial, rewarded).
    std::string panel;
    int frames = 0;
    bool untilLoaded = false;
    std::string renderer;   // "gpu", "software" or empty for the default
    std::string timingLog;  // where to note when the first frame showed and the board was ready
};

// The outcome of parsing: run with `options`, or exit with `exitCode` after printing `output`
// (help and version on stdout with code 0; one error line in plain words on stderr with code 2, for a bad
// value and for flags that cannot act together or alone).
struct ParseResult {
    CommandLine options;
    std::optional<int> exitCode;
    std::string output;
};

ParseResult ParseCommandLine(int argc, const char* const* argv, const std::string& version);

}  // namespace verdel::app
