// Line breaking of labels: at line feeds, and between words where a line would be too wide.
#include "platform/TextLayout.hpp"

#include <gtest/gtest.h>

namespace verdel::platform {
namespace {

// Ten units per character.
float Width(std::string_view text) { return static_cast<float>(text.size()) * 10; }

TEST(TextLayout, BreaksAtLineFeedsAndBetweenWordsThatWouldNotFit) {
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one line", 1000, {"one line"}},
        {"two\nlines", 1000, {"two", "lines"}},
        {"a blank\n\nline", 1000, {"a blank", "", "line"}},
        {"the quick brown fox", 110, {"the quick", "brown fox"}},
        {"the quick brown fox", 90, {"the quick", "brown fox"}},
        {"the quick brown fox", 80, {"the", "quick", "brown", "fox"}},
        {"unbreakable", 30, {"unbreakable"}},
        {"spaced  out ", 1000, {"spaced out"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapLines(c.text, c.maxWidth, Width), c.lines) << c.text;
}

}  // namespace
}  // namespace verdel::platform
