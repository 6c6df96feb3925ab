#include "CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <map>
#include <sstream>

namespace verdel::app {

ParseResult ParseCommandLine(int argc, const char* const* argv, const std::string& version) {
    ParseResult result;
    CommandLine& o = result.options;
    CLI::App cli{
        "Verdel Mahjong Tile: mahjong solitaire. Remove free matching pairs until the board is clear.",
        "verdel-mahjong"};
    cli.set_version_flag("--version", "verdel-mahjong " + version);
    const std::map<std::string, LayoutBoardManager::BoardTilingStyle> styles{
        {"pyramid", LayoutBoardManager::BoardTilingStyle::Pyramid},
        {"flat", LayoutBoardManager::BoardTilingStyle::Flat}};
    std::uint64_t seed = 0;
    std::string window;
    cli.add_option("--style", o.style, "board layout: pyramid or flat")
        ->transform(CLI::CheckedTransformer(styles, CLI::ignore_case));
    auto* seedOption = cli.add_option("--seed", seed, "deal the same board every run");
    cli.add_option("--data-dir", o.dataDir, "folder for the preferences database");
    cli.add_option("--window", window, "window size, e.g. 540x960")->check([](const std::string& text) {
        int w = 0, h = 0;
        char x = 0;
        std::istringstream in(text);
        if (!(in >> w >> x >> h) || x != 'x' || w < 64 || h < 64 || w > 16384 || h > 16384 || !in.eof())
            return std::string("expected WIDTHxHEIGHT, each 64 to 16384");
        return std::string();
    });
    cli.add_flag("--headless", o.headless, "run without a window");
    cli.add_flag("--dump-board", o.dumpBoard, "print the laid and dealt board and exit (headless)");
    cli.add_flag("--autoplay", o.autoplay, "play a whole game by itself");
    cli.add_flag("--fast", o.fast, "lay the tiles with no pause between them");
    cli.add_option("--screenshot", o.screenshot, "render off-screen and write a PNG file");
    cli.add_option("--frames", o.frames, "frames to run before the screenshot")
        ->check(CLI::Range(0, 1000000));
    cli.add_flag("--until-loaded", o.untilLoaded, "take the screenshot once the board is dealt");
    cli.add_option("--timing-log", o.timingLog,
                   "for measurements: note the first frame and the ready board here");
    cli.add_option("--renderer", o.renderer, "drawing: gpu or software")
        ->check(CLI::IsMember({"gpu", "software"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.output = cli.help();
        return result;
    } catch (const CLI::CallForVersion& versionText) {
        result.exitCode = 0;
        result.output = std::string(versionText.what()) + "\n";
        return result;
    } catch (const CLI::ParseError& error) {
        result.exitCode = 2;
        std::string message = error.what();
        if (auto newline = message.find('\n'); newline != std::string::npos) message.resize(newline);
        result.output = "verdel-mahjong: " + message + " (see --help)\n";
        return result;
    }
    if (*seedOption) o.seed = seed;
    if (!window.empty()) {
        char x = 0;
        std::istringstream(window) >> o.windowWidth >> x >> o.windowHeight;
    }
    return result;
}

}  // namespace verdel::app
