// The QR code pictures: a real decoder reads back exactly the text, from a crisp square picture of
// whole-pixel modules inside a light quiet zone; a text that cannot become a code gives a reason and no
// picture.
#include "assets/QrCodePicture.hpp"

#include <gtest/gtest.h>
#include <zbar.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace verdel::assets {
namespace {

// Every QR code zbar finds in the picture, as text.
std::vector<std::string> Decode(const platform::Texture& picture) {
    // Declared before the image below, so it is destroyed after it: zbar reads this buffer without
    // taking it over.
    std::vector<std::uint8_t> grey(picture.pixels.size());
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const std::uint32_t p = picture.pixels[i];
        // The weights add up to 1000, so white stays 255 and black 0. The largest sum, 255 * 1000,
        // fits easily in 32 bits.
        grey[i] = static_cast<std::uint8_t>(
            ((p & 255) * 299 + ((p >> 8) & 255) * 587 + ((p >> 16) & 255) * 114) / 1000);
    }
    std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)> scanner(
        zbar::zbar_image_scanner_create(), &zbar::zbar_image_scanner_destroy);
    // ZBAR_NONE addresses all kinds of code at once, so everything is switched off first and QR
    // alone switched on again. In the opposite order QR would be off too.
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> image(zbar::zbar_image_create(),
                                                                                   &zbar::zbar_image_destroy);
    // Y800 is plain 8-bit grey, one byte per pixel, matching the buffer made above.
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(picture.width),
                              static_cast<unsigned>(picture.height));
    // The null cleanup handler leaves the buffer's memory to the vector.
    zbar::zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
    std::vector<std::string> texts;
    // Zero means no code was found and a negative value an error. Both return an empty list, which
    // fails the caller's comparison.
    if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0) return texts;
    // The symbols belong to the image, so their texts are copied out before it is destroyed. The
    // explicit length keeps the copy from depending on a terminator.
    for (auto* symbol = zbar::zbar_image_first_symbol(image.get()); symbol;
         symbol = zbar::zbar_symbol_next(symbol))
        texts.emplace_back(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol));
    return texts;
}

struct Readable {
    const char* name;
    std::string text;
    QrCodePicture::Settings settings;
};

// GoogleTest finds this through the type's namespace and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const Readable& c, std::ostream* out) { *out << c.name; }

class QrCodePictureReadsBack : public ::testing::TestWithParam<Readable> {};

TEST_P(QrCodePictureReadsBack, ADecoderReadsExactlyTheText) {
    const Readable& c = GetParam();
    const QrCodePicture code = QrCodePicture::Make(c.text, c.settings);
    // Must stop the test on failure, as the picture is dereferenced below.
    ASSERT_TRUE(code) << code.Reason();
    EXPECT_EQ(code.Reason(), "");
    // Comparing whole lists also demands that exactly one code is found, not just that the text is
    // among the results.
    EXPECT_EQ(Decode(*code.Picture()), std::vector<std::string>{c.text});
}

TEST_P(QrCodePictureReadsBack, SquareWholePixelModulesInsideALightQuietZone) {
    const Readable& c = GetParam();
    const QrCodePicture code = QrCodePicture::Make(c.text, c.settings);
    ASSERT_TRUE(code) << code.Reason();
    const platform::Texture& picture = *code.Picture();
    const int pixels = code.PixelsPerModule();
    // The quiet zone lies on both sides of the code, hence twice.
    const int sideModules = code.Modules() + 2 * QrCodePicture::kQuietZoneModules;
    ASSERT_GE(pixels, 1);
    EXPECT_EQ(picture.width, picture.height);
    EXPECT_EQ(picture.width, sideModules * pixels);
    // As large as the room allows: one pixel more per module would not fit.
    EXPECT_LE(picture.width, c.settings.maxSidePixels);
    // Together with the check before it this fixes the module size as the room divided by the
    // side, rounded down. A side of 41 modules in 100 pixels gets 2 pixels each: 82 fits, 123 does
    // not.
    EXPECT_GT(sideModules * (pixels + 1), c.settings.maxSidePixels);

    const int quiet = QrCodePicture::kQuietZoneModules * pixels;
    bool darkSeen = false;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.At(x, y);
            // Two colours only, with no blended edge, and each module one colour throughout.
            ASSERT_TRUE(p == QrCodePicture::kDarkColor || p == QrCodePicture::kLightColor) << x << "," << y;
            // Compares each pixel with the top left one of its module: with 3 pixels per module, x
            // = 7 looks at x = 6. This works from the picture's edge because the quiet zone is a
            // whole number of modules.
            ASSERT_EQ(p, picture.At(x - x % pixels, y - y % pixels)) << x << "," << y;
            const bool inQuietZone =
                x < quiet || y < quiet || x >= picture.width - quiet || y >= picture.height - quiet;
            if (inQuietZone) {
                ASSERT_EQ(p, QrCodePicture::kLightColor) << x << "," << y;
            }
            // An entirely light picture would pass the checks in this loop, so a dark pixel has to
            // turn up somewhere.
            darkSeen = darkSeen || p == QrCodePicture::kDarkColor;
        }
    EXPECT_TRUE(darkSeen);
    // The finder pattern's corner: the code's first module is dark.
    EXPECT_EQ(picture.At(quiet, quiet), QrCodePicture::kDarkColor);
}

// Each case runs through both tests above. Its name becomes part of the test's name, so it must be
// unique and made of letters and digits. Empty braces take the default settings.
INSTANTIATE_TEST_SUITE_P(
    Texts, QrCodePictureReadsBack,
    ::testing::Values(Readable{"StoreLink", "market://details?id=com.verdel.mahjongtile", {}},
                      Readable{"WebPage", "https://verdel.games/mahjong-tile/?from=pause&lang=en#top", {}},
                      Readable{"Utf8", "Verdel 麻將 — Mahjong Tile, café ✓", {}},
                      Readable{
                          "SmallAndHighCorrection",
                          "https://verdel.games/mahjong-tile",
                          {.maxSidePixels = 100, .errorCorrection = QrCodePicture::ErrorCorrection::High}}),
    [](const auto& info) { return std::string(info.param.name); });

// A text or setting that must be refused, with a fragment that the reason has to contain; the rest
// of the wording may change freely.
struct Unencodable {
    const char* name;
    std::string text;
    QrCodePicture::Settings settings;
    const char* reasonSays;
};

void PrintTo(const Unencodable& c, std::ostream* out) { *out << c.name; }

class QrCodePictureRefuses : public ::testing::TestWithParam<Unencodable> {};

TEST_P(QrCodePictureRefuses, NoPictureAndAReason) {
    const Unencodable& c = GetParam();
    const QrCodePicture code = QrCodePicture::Make(c.text, c.settings);
    EXPECT_FALSE(code);
    EXPECT_EQ(code.Picture(), nullptr);
    EXPECT_NE(code.Reason().find(c.reasonSays), std::string::npos) << code.Reason();
}

// TooLong is one byte over the limit. The 1300 bytes would fit at the medium level, so that case
// shows that the limit follows the correction level. Nul gives its length of 7 because a plain
// literal would end at "abc". In NoRoom the text is fine, but 36 pixels cannot give every module a
// whole pixel.
INSTANTIATE_TEST_SUITE_P(
    Texts, QrCodePictureRefuses,
    ::testing::Values(
        // The largest code holds 2331 bytes of text at the medium level.
        Unencodable{"TooLong", std::string(2332, 'x'), {}, "too long"},
        Unencodable{"TooLongForHighCorrection",
                    std::string(1300, 'x'),
                    {.errorCorrection = QrCodePicture::ErrorCorrection::High},
                    "too long"},
        Unencodable{"Empty", "", {}, "no text"}, Unencodable{"Nul", std::string("abc\0def", 7), {}, "NUL"},
        Unencodable{"NoRoom", "market://details?id=com.verdel.mahjongtile", {.maxSidePixels = 36}, "pixels"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace verdel::assets
