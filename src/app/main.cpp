// verdel-mahjong: the game's entry point.
#include <iostream>
#include <string>

#include "app/CommandLine.hpp"
#include "app/HeadlessRun.hpp"
#include "app/ScoreTablesPrint.hpp"
#include "app/WindowRun.hpp"
#include "platform/Application.hpp"

int main(int argc, char** argv) {
    const auto parsed =
        verdel::app::ParseCommandLine(argc, argv, verdel::platform::Application::BuildVersion());
    // A set exit code means the run ends here: zero sends the output to standard output, any other
    // value to standard error.
    if (parsed.exitCode) {
        if (*parsed.exitCode == 0) {
            std::cout << parsed.output;
        } else {
            // Drops trailing newlines, so "bad option\n\n" is reported as "bad option".
            std::string line = parsed.output;
            while (!line.empty() && line.back() == '\n') line.pop_back();
            verdel::platform::Application::ReportToStderr(line);
        }
        return *parsed.exitCode;
    }
    const auto& options = parsed.options;
    // Tested first, so printing the scores wins when a headless run or a board dump is asked for
    // as well.
    if (options.printScores) return verdel::app::PrintScores(options, std::cout);
    // A board dump is a batch job: it never needs a window.
    if (options.headless || options.dumpBoard) return verdel::app::RunHeadless(options, std::cout);
    return verdel::app::RunWindow(options, std::cout);
}
