// The generated tile faces: 42 different pictures with real ink, whatever fonts are installed (drawn here
// with stand-in fonts whose glyphs differ by character, so the checks need no font files).
#include "assets/TileFaceArt.hpp"

#include <gtest/gtest.h>

#include <string>

#include "BlockFonts.hpp"
#include "FontsWithout.hpp"

namespace verdel::assets {
namespace {

// Built on the first call and then shared by every test here, because the fonts handed out by
// Faces wrap this one object by reference.
verdel::testing::BlockFonts& InstalledFonts() {
    static verdel::testing::BlockFonts fonts;
    return fonts;
}

enum class Fonts { All, NoCjk, None };

// NoCjk passes a font source with the Chinese font withheld, while None passes a null pointer, so
// MakeTileFaces has to draw with no font source at all. The wrapper lives until this call returns,
// long enough for the pictures to be drawn.
std::vector<platform::TexturePtr> Faces(Fonts which) {
    verdel::testing::FontsWithout fonts(InstalledFonts(), which == Fonts::All);
    return MakeTileFaces(which == Fonts::None ? nullptr : &fonts);
}

// The share of pixels that are at least half opaque. Alpha sits in the top byte, so 0x80000000
// gives 128 and counts, while 0x7FFFFFFF gives 127 and does not. An empty texture would divide by
// zero; the test checks the size before calling this.
double InkShare(const platform::Texture& t) {
    std::size_t opaque = 0;
    for (std::uint32_t p : t.pixels) opaque += (p >> 24) >= 128;
    return static_cast<double>(opaque) / t.pixels.size();
}

class TileFaceArtTest : public ::testing::TestWithParam<Fonts> {};

TEST_P(TileFaceArtTest, FortyTwoDistinctPicturesWithInkOnATransparentGround) {
    const auto faces = Faces(GetParam());
    ASSERT_EQ(faces.size(), static_cast<std::size_t>(kTileFaceCount));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const platform::Texture& face = *faces[i];
        ASSERT_EQ(face.width, kTileFaceWidth);
        ASSERT_EQ(face.height, kTileFaceHeight);
        ASSERT_EQ(face.pixels.size(), static_cast<std::size_t>(face.width) * face.height);
        const double ink = InkShare(face);
        EXPECT_GT(ink, 0.04) << face.name;
        EXPECT_LT(ink, 0.6) << face.name;
        EXPECT_EQ(face.At(0, 0) >> 24, 0u)
            << face.name << ": the corner should show the tile's own face colour";
        // Each pair is compared once, 861 comparisons for 42 faces, and on the pixels, so two
        // faces with different names but the same drawing still fail.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(face.pixels, faces[j]->pixels) << face.name << " " << faces[j]->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, TileFaceArtTest, ::testing::Values(Fonts::All, Fonts::NoCjk, Fonts::None),
                         [](const auto& info) {
                             return std::string(info.param == Fonts::All     ? "AllFonts"
                                                : info.param == Fonts::NoCjk ? "WithoutChineseFont"
                                                                             : "WithoutAnyFont");
                         });

TEST(TileFaceArt, TheChineseFontIsUsedWhenPresentAndLettersReplaceIt) {
    const auto withCjk = Faces(Fonts::All);
    const auto without = Faces(Fonts::NoCjk);
    // One index from each group whose drawing contains Chinese characters; with that font withheld
    // the same index must still give a picture, but a different one.
    for (int i : {kCharacterFacesOffset, kHonourFacesOffset, kSeasonFacesOffset + 3, kFlowerFacesOffset})
        EXPECT_NE(withCjk[i]->pixels, without[i]->pixels) << withCjk[i]->name;
    // Pictures that need no characters are the same either way.
    for (int i : {kBambooFacesOffset + 4, kDotFacesOffset + 8, kHonourFacesOffset + 6})
        EXPECT_EQ(withCjk[i]->pixels, without[i]->pixels) << withCjk[i]->name;
}

}  // namespace
}  // namespace verdel::assets
