// The desktop font service: renders the installed faces, and reports a missing one instead of falling back
// to whatever font fontconfig would offer.
#include "platform/sdl/SdlFontRasterizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace verdel::platform {
namespace {

// Counts the pixels that are more than half covered, so the faint edges left by smoothing do not
// count as ink.
int Ink(const GlyphBitmap& b) {
    return static_cast<int>(
        std::count_if(b.alpha.begin(), b.alpha.end(), [](std::uint8_t a) { return a > 128; }));
}

TEST(SdlFontRasterizer, RendersALineAtLineHeightWithTheBaselineInTheSameRow) {
    SdlFontRasterizer fonts;
    if (!fonts.Has(FontFace::Latin)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    auto low = fonts.Render(FontFace::Latin, "ace", 32);
    auto tall = fonts.Render(FontFace::Latin, "Hg", 32);
    auto empty = fonts.Render(FontFace::Latin, "", 32);
    ASSERT_TRUE(low && tall && empty);
    EXPECT_EQ(low->height, tall->height);
    EXPECT_GE(low->height, 32);
    EXPECT_EQ(low->alpha.size(), static_cast<std::size_t>(low->width) * low->height);
    EXPECT_GT(Ink(*low), 50);
    EXPECT_EQ(empty->width, 0);
    EXPECT_EQ(empty->height, low->height);
    // Bold is another face, with more ink.
    auto bold = fonts.Render(FontFace::LatinBold, "ace", 32);
    ASSERT_TRUE(bold);
    EXPECT_GT(Ink(*bold), Ink(*low));
    EXPECT_FALSE(fonts.Render(FontFace::Latin, "ace", 0));
    // Forgetting the opened sizes changes nothing of what comes out next.
    fonts.Forget();
    auto again = fonts.Render(FontFace::Latin, "ace", 32);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width, low->width);
    EXPECT_EQ(again->alpha, low->alpha);
}

// Text is fitted to a width by measuring its pieces: the measure must be the rendered line's width.
TEST(SdlFontRasterizer, AMeasuredWidthIsTheRenderedWidth) {
    SdlFontRasterizer fonts;
    if (!fonts.Has(FontFace::Latin)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    struct Case {
        FontFace face;
        const char* text;
        int size;
    };
    const Case cases[] = {{FontFace::Latin, "Pairs counts the free pairs you can take.", 17},
                          {FontFace::LatinBold, "New game", 40},
                          {FontFace::Latin, " spaces  around ", 23},
                          {FontFace::Latin, "W", 9},
                          {FontFace::Cjk, "\xe4\xb8\xad\xe7\x99\xbc 13", 30},
                          {FontFace::Latin, "", 20}};
    for (const Case& c : cases) {
        if (!fonts.Has(c.face)) continue;
        const auto rendered = fonts.Render(c.face, c.text, c.size);
        ASSERT_TRUE(rendered) << c.text;
        EXPECT_EQ(fonts.Width(c.face, c.text, c.size), rendered->width) << c.text;
    }
    EXPECT_FALSE(fonts.Width(FontFace::Latin, "ace", 0));
}

// Texts of digits alone (the clock, the counters) are put together from the digits' renderings; they must
// come out as the whole line shaped by SDL_ttf does, here the same digits after a space (a text that is not
// digits alone, so shaped whole).
TEST(SdlFontRasterizer, ATextOfDigitsIsWhatTheShapedLineShows) {
    SdlFontRasterizer fonts;
    if (!fonts.Has(FontFace::Latin)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    for (const FontFace face : {FontFace::Latin, FontFace::LatinBold})
        for (const int size : {14, 40, 61})
            for (const char* digits : {"1907", "00", "4862153"}) {
                SCOPED_TRACE(std::string(digits) + " at " + std::to_string(size));
                const auto alone = fonts.Render(face, digits, size);
                const auto space = fonts.Render(face, " ", size);
                const auto shaped = fonts.Render(face, std::string(" ") + digits, size);
                ASSERT_TRUE(alone && space && shaped);
                ASSERT_EQ(alone->width, shaped->width - space->width);
                ASSERT_EQ(alone->height, shaped->height);
                int differing = 0;
                for (int y = 0; y < alone->height; ++y)
                    for (int x = 0; x < alone->width; ++x)
                        differing += alone->At(x, y) != shaped->At(x + space->width, y);
                EXPECT_EQ(differing, 0);
                EXPECT_EQ(fonts.Width(face, digits, size), alone->width);
            }
}

TEST(SdlFontRasterizer, RendersChineseCharactersWithTheCjkFace) {
    SdlFontRasterizer fonts;
    if (!fonts.Has(FontFace::Cjk)) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    auto wan = fonts.Render(FontFace::Cjk, "萬", 64);
    ASSERT_TRUE(wan);
    EXPECT_GT(Ink(*wan), 400);
}

TEST(SdlFontRasterizer, AMissingFamilyIsReportedOnceAndLeftOutRatherThanReplaced) {
    SdlFontRasterizer::Faces faces;
    faces.cjk.family = "Verdel No Such Family";
    faces.cjk.debianPackage = "fonts-verdel-missing";
    std::vector<std::string> lines;
    // The constructor itself calls the callback, so the vector it captures by reference has to
    // exist first.
    SdlFontRasterizer fonts(faces, [&](const std::string& line) { lines.push_back(line); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "font 'Verdel No Such Family' not found (Debian package fonts-verdel-missing); tile "
              "characters are drawn without it");
    EXPECT_FALSE(fonts.Has(FontFace::Cjk));
    EXPECT_FALSE(fonts.Render(FontFace::Cjk, "萬", 40));
    // Latin may or may not be installed here, so the check is only that Has and Render agree.
    EXPECT_EQ(fonts.Has(FontFace::Latin), fonts.Render(FontFace::Latin, "E", 40).has_value());
}

}  // namespace
}  // namespace verdel::platform
