// verdel-mahjong: the game's entry point.
#include <iostream>

#include "app/CommandLine.hpp"
#include "app/HeadlessRun.hpp"
#include "app/WindowRun.hpp"

int main(int argc, char** argv) {
    const auto parsed = verdel::app::ParseCommandLine(argc, argv, VERDEL_VERSION);
    if (parsed.exitCode) {
        (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output;
        return *parsed.exitCode;
    }
    const auto& options = parsed.options;
    // A board dump is a batch job: it never needs a window.
    if (options.headless || options.dumpBoard) return verdel::app::RunHeadless(options, std::cout, std::cerr);
    return verdel::app::RunWindow(options, std::cout, std::cerr);
}
