// The generated tile faces: 42 different pictures with real ink, whatever fonts are installed.
#include "app/TileFaceArt.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/sdl/SdlFontRasterizer.hpp"

namespace verdel::app {
namespace {

// The installed fonts, optionally without the Chinese one (as on a system lacking fonts-wqy-microhei).
class FontsWithout final : public platform::FontRasterizer {
public:
    // Keeps a reference to the rasterizer and does not own it, so the wrapped one must outlive
    // this object. With cjk false the Chinese face is hidden and the others pass through.
    FontsWithout(platform::FontRasterizer& fonts, bool cjk) : fonts_(fonts), cjk_(cjk) {}
    std::optional<platform::GlyphBitmap> Render(platform::FontFace face, std::string_view text,
                                                int size) override {
        // Asks this class's own Has first, so a hidden face gives nullopt even when the wrapped
        // rasterizer could draw it. Render and Has therefore cannot disagree about what is hidden.
        return Has(face) ? fonts_.Render(face, text, size) : std::nullopt;
    }
    bool Has(platform::FontFace face) const override {
        return (cjk_ || face != platform::FontFace::Cjk) && fonts_.Has(face);
    }

private:
    platform::FontRasterizer& fonts_;
    bool cjk_;
};

// Built on the first call and kept until the program ends, so each wrapper made in Faces can refer
// to it and the tests share one instance.
platform::SdlFontRasterizer& InstalledFonts() {
    static platform::SdlFontRasterizer fonts;
    return fonts;
}

enum class Fonts { All, NoCjk, None };

// Makes a full set of faces for one font situation. The wrapper lives only for this call, so the
// returned textures must not need the fonts later. For None a null pointer is passed and the
// wrapper goes unused.
std::vector<platform::TexturePtr> Faces(Fonts which) {
    FontsWithout fonts(InstalledFonts(), which == Fonts::All);
    return MakeTileFaces(which == Fonts::None ? nullptr : &fonts);
}

// The share of pixels at least half opaque, from 0 to 1; alpha is the top byte of a pixel. A
// texture without pixels would divide zero by zero, so the test checks the size before calling
// this.
double InkShare(const platform::Texture& t) {
    std::size_t opaque = 0;
    for (std::uint32_t p : t.pixels) opaque += (p >> 24) >= 128;
    return static_cast<double>(opaque) / t.pixels.size();
}

class TileFaceArtTest : public testing::TestWithParam<Fonts> {};

TEST_P(TileFaceArtTest, FortyTwoDistinctPicturesWithInkOnATransparentGround) {
    const auto faces = Faces(GetParam());
    // Stops the test on a wrong count, since the loops below are about the individual pictures.
    ASSERT_EQ(faces.size(), static_cast<std::size_t>(kTileFaceCount));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const platform::Texture& face = *faces[i];
        ASSERT_EQ(face.width, kTileFaceWidth);
        ASSERT_EQ(face.height, kTileFaceHeight);
        ASSERT_EQ(face.pixels.size(), static_cast<std::size_t>(face.width) * face.height);
        const double ink = InkShare(face);
        // The lower bound catches a blank or nearly blank face, such as one whose glyph was not
        // drawn; the upper one catches a face filled like a solid block.
        EXPECT_GT(ink, 0.04) << face.name;
        EXPECT_LT(ink, 0.6) << face.name;
        EXPECT_EQ(face.At(0, 0) >> 24, 0u)
            << face.name << ": the corner should show the tile's own face colour";
        // Compares each pair once, with the earlier faces only: 42 faces make 42 * 41 / 2 = 861
        // comparisons.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(face.pixels, faces[j]->pixels) << face.name << " " << faces[j]->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, TileFaceArtTest, testing::Values(Fonts::All, Fonts::NoCjk, Fonts::None),
                         [](const auto& info) {
                             return std::string(info.param == Fonts::All     ? "AllFonts"
                                                : info.param == Fonts::NoCjk ? "WithoutChineseFont"
                                                                             : "WithoutAnyFont");
                         });

TEST(TileFaceArt, TheChineseFontIsUsedWhenPresentAndLettersReplaceIt) {
    // Without the Chinese font both sets below would be made from the same available fonts, and
    // the checks for a difference would fail for no fault of the pictures.
    if (!InstalledFonts().Has(platform::FontFace::Cjk)) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    const auto withCjk = Faces(Fonts::All);
    const auto without = Faces(Fonts::NoCjk);
    // The two sets have the same order, so one index names the same tile in both.
    for (int i : {kCharacterFacesOffset, kHonourFacesOffset, kSeasonFacesOffset + 3, kFlowerFacesOffset})
        EXPECT_NE(withCjk[i]->pixels, without[i]->pixels) << withCjk[i]->name;
    // Pictures that need no characters are the same either way.
    for (int i : {kBambooFacesOffset + 4, kDotFacesOffset + 8, kHonourFacesOffset + 6})
        EXPECT_EQ(withCjk[i]->pixels, without[i]->pixels) << withCjk[i]->name;
}

// Not a check: writes contact sheets of the faces (on an ivory tile, full size and at board size) for a
// person to look at. Run with --gtest_also_run_disabled_tests; VERDEL_SHEET_DIR picks the folder (/tmp).
TEST(TileFaceArt, DISABLED_WriteContactSheets) {
    const char* dir = std::getenv("VERDEL_SHEET_DIR");
    const std::string folder = dir ? dir : "/tmp";
    for (Fonts which : {Fonts::All, Fonts::NoCjk, Fonts::None}) {
        // The time covers the generation only. The first pass also includes loading the installed
        // fonts if no earlier test has done so.
        auto begin = std::chrono::steady_clock::now();
        const auto faces = Faces(which);
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        std::printf("faces generated in %.1f ms\n", ms);
        const int columns = 9, rows = 5, gap = 10;
        // One gap before each tile and one more after the last, so the sheet has a margin on all
        // sides.
        const int width = columns * (kTileFaceWidth + gap) + gap,
                  height = rows * (kTileFaceHeight + gap) + gap;
        std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
        for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 0x12, rgb[i + 1] = 0x5c, rgb[i + 2] = 0x48;
        // Row r shows the faces from starts[r] up to, but not including, starts[r + 1]: rows of 9,
        // 9, 9, 7 and 8. The last entry is only an end mark, and no row may exceed the 9 columns
        // that the width allows for.
        const int starts[] = {0, 9, 18, 27, 34, 42};
        for (int row = 0; row < rows; ++row)
            for (int i = starts[row]; i < starts[row + 1]; ++i) {
                const platform::Texture& face = *faces[i];
                // The column is counted from the row's first face: face 28 in row 3 is 28 - 27 =
                // 1, the second place.
                int ox = gap + (i - starts[row]) * (kTileFaceWidth + gap),
                    oy = gap + row * (kTileFaceHeight + gap);
                for (int y = 0; y < face.height; ++y)
                    for (int x = 0; x < face.width; ++x) {
                        std::uint32_t p = face.At(x, y);
                        double a = (p >> 24) / 255.0;
                        const double ivory[3] = {250, 245, 230};
                        // Three bytes per pixel, row after row; the cast comes first so that the
                        // product is computed in size_t.
                        unsigned char* out = &rgb[(static_cast<std::size_t>(oy + y) * width + ox + x) * 3];
                        // Red is the lowest byte of a pixel, so channel c sits at bit 8 * c. The
                        // colour is laid over ivory by its alpha: black at alpha 128 over ivory's
                        // 250 gives 250 * 127 / 255, cut to 124.
                        for (int c = 0; c < 3; ++c)
                            out[c] =
                                static_cast<unsigned char>(((p >> (8 * c)) & 255) * a + ivory[c] * (1 - a));
                    }
            }
        // A name for each font situation, so that the three sheets do not overwrite one another.
        const char* tag = which == Fonts::All     ? "faces"
                          : which == Fonts::NoCjk ? "faces_nocjk"
                                                  : "faces_nofont";
        std::string path = folder + "/" + tag + ".ppm";
        std::ofstream out(path, std::ios::binary);
        // The binary PPM header: size, then the largest channel value. Exactly one whitespace
        // character may follow the 255, as the raw bytes start right after it.
        out << "P6\n" << width << " " << height << "\n255\n";
        out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        std::printf("wrote %s\n", path.c_str());
    }
}

}  // namespace
}  // namespace verdel::app
