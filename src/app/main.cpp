// verdel-mahjong: the game's entry point.
#include <iostream>

#include "app/CommandLine.hpp"
#include "app/HeadlessRun.hpp"

int main(int argc, char** argv) {
    const auto parsed = verdel::app::ParseCommandLine(argc, argv, VERDEL_VERSION);
    if (parsed.exitCode) {
        (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output;
        return *parsed.exitCode;
    }
    return verdel::app::RunHeadless(parsed.options, std::cout, std::cerr);
}
