#include "CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "scene/Levels.hpp"

namespace verdel::app {

namespace {

using Style = LayoutBoardManager::BoardTilingStyle;

// This is the full 64-bit range, so for a seed the limit is enforced by the overflow error of
// from_chars, not by the comparison with `max`.
constexpr std::uint64_t kMaxSeed = std::numeric_limits<std::uint64_t>::max();
// The upper limits also keep the later casts from 64 bits to int within range.
constexpr int kMinWindowSide = 64, kMaxWindowSide = 16384, kMaxFrames = 1000000;

// What the player typed, fit for a one-line message: quoted, control characters shown as '?' (a line feed
// would split the line), and shortened when long.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    // substr stops at the end of a shorter text, so 10 characters stay 10, while 45 become the
    // first 40 followed by "...".
    std::string shown(text.substr(0, kLongest));
    // The cast to unsigned char matters where char is signed: a UTF-8 byte such as 0xC3 would
    // otherwise be negative, count as below 0x20 and turn into '?'.
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
    if (text.size() > kLongest) shown += "...";
    return "\"" + shown + "\"";
}

// A plain decimal whole number from 0 to `max`: digits only, with no sign, space or base prefix (a leading
// zero does not make it octal).
std::optional<std::uint64_t> PlainNumber(std::string_view text, std::uint64_t max) {
    // all_of is true for an empty range, so emptiness needs its own test.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t value = 0;
    // A number too large for 64 bits, such as 18446744073709551616, comes back as an error here
    // instead of wrapping round; the comparison with `max` then applies the tighter limit of the
    // option.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

// "101|102|103" and "101 Pyramid, 102 Open Field, ...": the levels, as the help and the errors name them.
std::string LevelChoices(const char* separator) {
    // The separator goes in front of every entry but the first, which is recognised by the text
    // still being empty.
    std::string text;
    for (const scene::Level& level : scene::Levels())
        text += (text.empty() ? "" : separator) + std::to_string(level.code);
    return text;
}

std::string LevelNames() {
    std::string text;
    for (const scene::Level& level : scene::Levels())
        text += (text.empty() ? "" : ", ") + std::to_string(level.code) + " " + level.name;
    return text;
}

// The panels a screenshot can show.
constexpr std::string_view kPanels[] = {"pause",  "about", "privacy", "help",         "qr",      "failed",
                                        "scores", "title", "banner",  "interstitial", "rewarded"};

std::string PanelChoices(const char* separator) {
    std::string text;
    for (std::string_view panel : kPanels) text += (text.empty() ? "" : separator) + std::string(panel);
    return text;
}

// The command line's raw values, checked and turned into a CommandLine by CheckValues.
struct Given {
    // These texts stay empty when their option is left out, so emptiness alone does not tell
    // whether it was given. The pointers below belong to the CLI::App and are valid only while it
    // lives.
    std::string level, style, seed, window, frames, renderer, panel;
    CLI::Option *panelOption = nullptr, *levelOption = nullptr, *styleOption = nullptr, *seedOption = nullptr,
                *windowOption = nullptr, *framesOption = nullptr, *rendererOption = nullptr,
                *dataDirOption = nullptr, *screenshotOption = nullptr, *timingLogOption = nullptr;
};

// Counts occurrences on the command line, which tells an option given with an empty or default
// value from one left out.
bool Used(const CLI::Option* option) { return option->count() > 0; }

// The values one by one: the first one that is wrong, in plain words, or nothing.
std::optional<std::string> CheckValues(const Given& given, CommandLine& o) {
    if (Used(given.levelOption)) {
        // The limit of 999 makes the cast to int32 harmless; FindLevel decides whether the level
        // exists. Leading zeros pass, so "0101" means level 101.
        const auto code = PlainNumber(given.level, 999);
        if (!code || !scene::FindLevel(static_cast<std::int32_t>(*code)))
            return "--level is " + LevelChoices(" or ") + ", not " + Quoted(given.level);
        o.level = static_cast<std::int32_t>(*code);
        o.levelGiven = true;
    }
    // Kept apart from the style itself, because an explicit pyramid has the same value as the
    // default.
    o.styleGiven = Used(given.styleOption);
    if (Used(given.panelOption)) {
        if (std::find(std::begin(kPanels), std::end(kPanels), given.panel) == std::end(kPanels))
            return "--panel is one of " + PanelChoices(", ") + ", not " + Quoted(given.panel);
        o.panel = given.panel;
    }
    if (Used(given.styleOption)) {
        std::string style = given.style;
        // Case is ignored for the style, so "Flat" works, while panel and renderer names must
        // match exactly. The lambda takes unsigned char because tolower is undefined for negative
        // values. The copy leaves given.style as typed for the error message.
        std::transform(style.begin(), style.end(), style.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (style == "pyramid")
            o.style = Style::Pyramid;
        else if (style == "flat")
            o.style = Style::Flat;
        else
            return "--style is pyramid or flat, not " + Quoted(given.style);
    }
    if (Used(given.seedOption)) {
        // Zero is a valid seed, so the test below asks whether there is a number, not whether it
        // is nonzero.
        const auto seed = PlainNumber(given.seed, kMaxSeed);
        if (!seed)
            return "--seed is a whole number from 0 to " + std::to_string(kMaxSeed) + ", not " +
                   Quoted(given.seed);
        o.seed = *seed;
    }
    if (Used(given.windowOption)) {
        const std::string_view window = given.window;
        // Splits at the first lower-case x: "540x960" gives "540" and "960". In "540x960x2" the
        // height part is "960x2", which PlainNumber refuses.
        const std::size_t x = window.find('x');
        // With no x, find gives npos and substr takes the whole text as the width; the height then
        // stays empty, so "540" alone is refused.
        const auto width = PlainNumber(window.substr(0, x), kMaxWindowSide);
        const auto height =
            x == std::string_view::npos ? std::nullopt : PlainNumber(window.substr(x + 1), kMaxWindowSide);
        // The tests for a missing number must come before the dereferences; PlainNumber has
        // already applied the upper limit, so only the lower one is left.
        if (!width || !height || *width < kMinWindowSide || *height < kMinWindowSide)
            return "--window is WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinWindowSide) +
                   " to " + std::to_string(kMaxWindowSide) + " (for example 540x960), not " +
                   Quoted(given.window);
        o.windowWidth = static_cast<int>(*width);
        o.windowHeight = static_cast<int>(*height);
    }
    if (Used(given.framesOption)) {
        const auto frames = PlainNumber(given.frames, kMaxFrames);
        if (!frames)
            return "--frames is a whole number from 0 to " + std::to_string(kMaxFrames) + ", not " +
                   Quoted(given.frames);
        o.frames = static_cast<int>(*frames);
    }
    if (Used(given.rendererOption)) {
        if (given.renderer != "gpu" && given.renderer != "software")
            return "--renderer is gpu or software, not " + Quoted(given.renderer);
        o.renderer = given.renderer;
    }
    // These three texts were written straight into the CommandLine, so all that remains to check
    // is that a given one is not empty.
    if (Used(given.dataDirOption) && o.dataDir.empty()) return std::string("--data-dir needs a folder");
    if (Used(given.screenshotOption) && o.screenshot.empty())
        return std::string("--screenshot needs a file name");
    if (Used(given.timingLogOption) && o.timingLog.empty())
        return std::string("--timing-log needs a file name");
    return std::nullopt;
}

// Flags that cannot act together, or not alone: each would otherwise be silently ignored.
std::optional<std::string> CheckCombinations(const Given& given, const CommandLine& o) {
    if (o.printScores) {
        // Printing the tables plays nothing and draws nothing: every other option but the data folder and
        // the level would be ignored.
        const std::pair<bool, const char*> ignored[] = {
            {o.headless, "--headless"},
            {o.dumpBoard, "--dump-board"},
            {o.autoplay, "--autoplay"},
            {o.fast, "--fast"},
            {o.untilLoaded, "--until-loaded"},
            {Used(given.styleOption), "--style"},
            {Used(given.seedOption), "--seed"},
            {Used(given.windowOption), "--window"},
            {Used(given.rendererOption), "--renderer"},
            {Used(given.screenshotOption), "--screenshot"},
            {Used(given.framesOption), "--frames"},
            {Used(given.timingLogOption), "--timing-log"},
        };
        // The first entry in table order is the one named, whatever the order on the command line.
        // --panel is not in the table, yet it is refused too: --screenshot is turned away here,
        // and the --panel test further down requires it.
        for (const auto& [used, name] : ignored)
            if (used)
                return std::string("--print-scores only prints the score tables, so ") + name + " has no use";
    }
    const bool screenshot = Used(given.screenshotOption);
    // A board dump runs headless too, so what a headless run ignores, a dump ignores as well.
    const char* headless = o.headless ? "--headless" : o.dumpBoard ? "--dump-board" : nullptr;
    // From here on the order of the tests picks the message when several apply. With both
    // --headless and --dump-board given, the message names --headless.
    if (screenshot && headless)
        return std::string(headless) + " draws nothing, so it cannot take a --screenshot";
    if (screenshot && o.autoplay)
        return std::string("--autoplay plays in the window or with --headless, not for a --screenshot");
    if (screenshot && Used(given.rendererOption))
        return std::string("--screenshot always draws with the software renderer; leave out --renderer");
    if (headless && Used(given.windowOption))
        return std::string(headless) + " opens no window, so --window has no use";
    if (headless && Used(given.rendererOption))
        return std::string(headless) + " draws nothing, so --renderer has no use";
    if (headless && Used(given.timingLogOption))
        return std::string(headless) + " shows no window, so --timing-log has nothing to note";
    if (Used(given.panelOption) && !screenshot) return std::string("--panel only works with --screenshot");
    if (Used(given.framesOption) && o.untilLoaded)
        return std::string("--frames and --until-loaded cannot be used together");
    // --frames counts the frames before a picture is taken, so without a picture it has nothing to
    // act on.
    if (Used(given.framesOption) && !screenshot) return std::string("--frames only works with --screenshot");
    if (o.untilLoaded && !screenshot) return std::string("--until-loaded only works with --screenshot");
    return std::nullopt;
}

// CLI11's own errors in plain words. Its messages name the option concerned ("--seed: 1 required TEXT
// missing", "Could not convert: --headless = maybe").
std::string PlainParseError(const CLI::ParseError& error, const CLI::App& cli) {
    // CLI11 raises ExtrasError for arguments it could not assign; remaining() lists them and the
    // first is reported. A leading dash marks it as a mistyped option: "--sed" gives "there is no
    // option", while "sed" gives "unexpected argument".
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        const std::vector<std::string> extras = cli.remaining();
        const std::string first = extras.empty() ? std::string() : extras.front();
        if (!first.empty() && first.front() == '-') return "there is no option " + Quoted(first);
        return "unexpected argument " + Quoted(first) + ": every option starts with --";
    }
    const std::string what = error.what();
    // Tries each "--" in the message until one starts a registered option's name, since the
    // message may also quote text that merely looks like one. In "--seed: 1 required TEXT missing"
    // the name ends at the colon, giving "--seed". If no delimiter follows, substr runs to the end
    // of the message.
    for (std::size_t at = what.find("--"); at != std::string::npos; at = what.find("--", at + 2)) {
        const std::string name = what.substr(at, what.find_first_of(" :=", at) - at);
        const CLI::Option* option = cli.get_option_no_throw(name);
        if (!option) continue;
        // The kind of error is read from CLI11's English wording, so these words have to match the
        // library's messages. When none of them fits, the library's own text is used.
        if (what.find("missing") != std::string::npos) return name + " needs a value";
        if (what.find("At Most") != std::string::npos) return name + " is given more than once";
        // An expected minimum of 0 values marks a switch, so "--headless=maybe" ends up here.
        if (option->get_expected_min() == 0) return name + " is a switch and takes no value";
        break;
    }
    // Cutting at the first line feed keeps the error to one line; without one, npos keeps the
    // whole text.
    return what.substr(0, what.find('\n'));
}

std::uint64_t DrawnSeed() {
    std::random_device device;
    // Two draws fill the 64 bits: the first is widened before the shift, since shifting a 32-bit
    // value by 32 would be undefined, and the second goes into the low half.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// The options, in the groups the help shows them in, each with its choices spelled out.
void AddOptions(CLI::App& cli, Given& given, CommandLine& o, const std::string& version) {
    // Every option takes its value as text (checked by CheckValues, in plain words); the help names what
    // the text is.
    const auto option = [&cli](const char* name, std::string& text, const char* type, const std::string& help,
                               const char* group) {
        // add_option keeps a reference to `text` and writes to it during parse, so Given and the
        // CommandLine must outlive the parsing.
        return cli.add_option(name, text, help)->type_name(type)->group(group);
    };
    const auto flag = [&cli](const char* name, bool& on, const char* help, const char* group) {
        cli.add_flag(name, on, help)->group(group);
    };
    const char *playing = "Playing", *batch = "Without a window", *shots = "Screenshots", *other = "Other";
    // The c_str() of the temporary string is valid until the end of this statement, which is long
    // enough because type_name stores its own copy.
    given.levelOption = option("--level", given.level, LevelChoices("|").c_str(),
                               "the level to play: " + LevelNames() + " (default 101)", playing);
    given.styleOption = option("--style", given.style, "pyramid|flat",
                               "the board: pyramid (six layers, the default) or flat (one)", playing);
    given.seedOption =
        option("--seed", given.seed, "N",
               "the same N deals the same board; N is 0 to " + std::to_string(kMaxSeed), playing);
    given.windowOption = option("--window", given.window, "WIDTHxHEIGHT",
                                "the window's size in pixels, each side " + std::to_string(kMinWindowSide) +
                                    " to " + std::to_string(kMaxWindowSide) + " (default 540x960)",
                                playing);
    given.rendererOption = option("--renderer", given.renderer, "gpu|software",
                                  "how the window draws: software (the default) or gpu", playing);
    // The value goes directly to the CommandLine because a path needs no conversion; the pointer
    // is kept so that CheckValues can catch an empty one.
    given.dataDirOption =
        option("--data-dir", o.dataDir, "DIR", "keep the preferences in this folder", playing);
    flag("--autoplay", o.autoplay, "the game plays a whole deal by itself and prints the result", playing);
    flag("--fast", o.fast, "lay the tiles with no pause between them", playing);
    flag("--headless", o.headless, "run with no window, for --autoplay or --dump-board", batch);
    flag("--dump-board", o.dumpBoard, "lay and deal the board, print one line per tile, and exit", batch);
    flag("--print-scores", o.printScores,
         "print the best results kept (of --level, else of every level), one line per rank, and exit", batch);
    given.screenshotOption = option("--screenshot", o.screenshot, "FILE.png",
                                    "draw the board off-screen (no display needed), save it", shots);
    given.framesOption =
        option("--frames", given.frames, "N",
               "take the screenshot after N frames (0 to " + std::to_string(kMaxFrames) + ")", shots);
    flag("--until-loaded", o.untilLoaded, "take the screenshot once the board is dealt", shots);
    given.panelOption =
        option("--panel", given.panel, PanelChoices("|").c_str(),
               "show this panel or promotion in the screenshot (title: the title screen)", shots);
    given.timingLogOption = option("--timing-log", o.timingLog, "FILE",
                                   "for measurements: note when the window and board showed", other);
    // During parse this flag throws CallForVersion carrying the text given here, which
    // ParseCommandLine prints.
    cli.set_version_flag("--version", "verdel-mahjong " + version, "show the game's version and exit")
        ->group(other);
    cli.set_help_flag("-h,--help", "show this help and exit")->group(other);
}

constexpr const char* kHelpFooter =
    "Examples:\n"
    "  verdel-mahjong                         play in a window, starting on the title screen\n"
    "  verdel-mahjong --level 102             play a game of Open Field at once\n"
    "  verdel-mahjong --style flat --seed 42  play deal 42 of the flat board\n"
    "  verdel-mahjong --headless --autoplay   let the game play a deal by itself and print the result\n"
    "                                         (its seed=N replays that deal)\n"
    "  verdel-mahjong --screenshot board.png --until-loaded\n"
    "                                         save a picture of the dealt board\n"
    "\n"
    "Preferences are kept in $XDG_DATA_HOME/verdel-mahjong/ (else ~/.local/share/verdel-mahjong/).\n"
    "A bad argument gives one line on stderr and exit code 2.";

// CLI11's help with one blank line between the groups, where it leaves two, and a line feed at the end.
std::string HelpText(const CLI::App& cli) {
    std::string help = cli.help();
    // Each pass removes one line feed and searches again from the start, so longer runs shrink as
    // well: four in a row become three, then two.
    for (std::size_t at; (at = help.find("\n\n\n")) != std::string::npos;) help.erase(at, 1);
    // The empty test guards back(), which is undefined on an empty string.
    if (help.empty() || help.back() != '\n') help += '\n';
    return help;
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, const std::string& version) {
    ParseResult result;
    // `o` refers into the result, so what CLI11 stores is already in place when the result is
    // returned. When exitCode is set, the options may be only partly filled in and should not be
    // used.
    CommandLine& o = result.options;
    Given given;
    CLI::App cli{"Verdel Mahjong Tile " + version +
                     ": mahjong solitaire. Remove free matching pairs of tiles until the board is clear.",
                 "verdel-mahjong"};
    cli.get_formatter()->column_width(28);
    cli.get_formatter()->label("OPTIONS", "options");
    cli.footer(kHelpFooter);
    AddOptions(cli, given, o, version);
    try {
        // Help and version requests arrive as exceptions derived from ParseError, so their
        // handlers must stand before the general one; otherwise they would end with code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.output = HelpText(cli);
        return result;
    } catch (const CLI::CallForVersion& versionText) {
        result.exitCode = 0;
        result.output = std::string(versionText.what()) + "\n";
        return result;
    } catch (const CLI::ParseError& error) {
        result.exitCode = 2;
        result.output = "verdel-mahjong: " + PlainParseError(error, cli) + " (see --help)\n";
        return result;
    }
    // Nothing from CheckValues means success, and only then are the combinations examined, so a
    // bad value is reported ahead of a bad combination.
    std::optional<std::string> wrong = CheckValues(given, o);
    if (!wrong) wrong = CheckCombinations(given, o);
    if (wrong) {
        result.exitCode = 2;
        result.output = "verdel-mahjong: " + *wrong + " (see --help)\n";
        return result;
    }
    // A run without a seed still has one, so its result line can name it and the deal can be replayed.
    if (!Used(given.seedOption)) o.seed = DrawnSeed();
    return result;
}

}  // namespace verdel::app
