// Contact sheets of the generated pictures (tile faces, head pictures, icons, the failed picture, the title
// logo, the promotions' pictures) as drawn with the installed fonts, for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "FontsWithout.hpp"
#include "assets/PromoArt.hpp"
#include "assets/ScreenArt.hpp"
#include "assets/TileFaceArt.hpp"
#include "platform/sdl/SdlFontRasterizer.hpp"

namespace verdel::assets {
namespace {

enum class Fonts { All, NoCjk, None };

platform::FontRasterizer& InstalledFonts() {
    static platform::SdlFontRasterizer installed;
    return installed;
}

std::string SheetFolder() {
    const char* dir = std::getenv("VERDEL_SHEET_DIR");
    return dir ? dir : "/tmp";
}

double MillisecondsSince(std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// An opaque RGB picture that textures are laid on, written as a PNG (stored, uncompressed: no library).
class Sheet {
public:
    struct Rgb {
        double r, g, b;
    };

    Sheet(int width, int height, Rgb ground) : width_(width), height_(height), rgb_(width * height, ground) {}

    void Fill(int x0, int y0, int w, int h, Rgb colour) {
        for (int y = std::max(0, y0); y < std::min(height_, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width_, x0 + w); ++x) rgb_[y * width_ + x] = colour;
    }

    // Lays `t` over the sheet at (x0, y0), scaled to w x h (each sheet pixel the alpha-weighted average of
    // the texture pixels it covers), its alpha multiplied by `alpha`.
    void Lay(const platform::Texture& t, int x0, int y0, int w, int h, double alpha = 1) {
        const double sx = static_cast<double>(t.width) / w, sy = static_cast<double>(t.height) / h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum[3] = {0, 0, 0}, a = 0, n = 0;
                for (int ty = static_cast<int>(y * sy); ty < static_cast<int>((y + 1) * sy + 0.999); ++ty)
                    for (int tx = static_cast<int>(x * sx); tx < static_cast<int>((x + 1) * sx + 0.999);
                         ++tx) {
                        const std::uint32_t p = t.At(std::min(tx, t.width - 1), std::min(ty, t.height - 1));
                        const double pa = (p >> 24) / 255.0;
                        for (int c = 0; c < 3; ++c) sum[c] += ((p >> (8 * c)) & 255) / 255.0 * pa;
                        a += pa;
                        n += 1;
                    }
                if (a <= 0 || x0 + x < 0 || y0 + y < 0 || x0 + x >= width_ || y0 + y >= height_) continue;
                Rgb& out = rgb_[(y0 + y) * width_ + x0 + x];
                const double cover = a / n * alpha;
                out = {out.r * (1 - cover) + sum[0] / a * cover, out.g * (1 - cover) + sum[1] / a * cover,
                       out.b * (1 - cover) + sum[2] / a * cover};
            }
    }

    // Writes the sheet, in colour or as its luminance (to check that it reads without colour vision).
    void WritePng(const std::string& path, bool grey) const {
        std::string raw;
        for (int y = 0; y < height_; ++y) {
            raw += '\0';
            for (int x = 0; x < width_; ++x) {
                const Rgb p = rgb_[y * width_ + x];
                const double luma = 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
                for (double v : {grey ? luma : p.r, grey ? luma : p.g, grey ? luma : p.b})
                    raw += static_cast<char>(std::clamp(v, 0.0, 1.0) * 255 + 0.5);
            }
        }
        std::string zlib = "\x78\x01";
        std::size_t at = 0;
        do {
            const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
            zlib += static_cast<char>(at + length == raw.size() ? 1 : 0);  // the last block says so
            AppendLittle16(zlib, length);
            AppendLittle16(zlib, ~length & 0xffff);
            zlib.append(raw, at, length);
            at += length;
        } while (at < raw.size());
        std::uint32_t a = 1, b = 0;
        for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
        AppendBig32(zlib, (b << 16) | a);
        std::string header;
        AppendBig32(header, static_cast<std::uint32_t>(width_));
        AppendBig32(header, static_cast<std::uint32_t>(height_));
        header += std::string("\x08\x02\x00\x00\x00", 5);
        std::ofstream out(path, std::ios::binary);
        out << "\x89PNG\r\n\x1a\n" << Chunk("IHDR", header) << Chunk("IDAT", zlib) << Chunk("IEND", "");
        std::printf("wrote %s\n", path.c_str());
    }

private:
    static void AppendLittle16(std::string& s, std::size_t v) {
        s += static_cast<char>(v & 0xff);
        s += static_cast<char>((v >> 8) & 0xff);
    }
    static void AppendBig32(std::string& s, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    }
    static std::string Chunk(const std::string& type, const std::string& data) {
        std::string chunk;
        AppendBig32(chunk, static_cast<std::uint32_t>(data.size()));
        chunk += type + data;
        std::uint32_t crc = 0xffffffffu;
        for (std::size_t i = 4; i < chunk.size(); ++i) {
            crc ^= static_cast<unsigned char>(chunk[i]);
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        AppendBig32(chunk, ~crc);
        return chunk;
    }

    int width_, height_;
    std::vector<Rgb> rgb_;
};

// The game's colours, to lay the pictures on what they are shown on.
constexpr Sheet::Rgb kTable{0.05, 0.16, 0.13};
constexpr Sheet::Rgb kBar{0.03, 0.10, 0.08};
constexpr Sheet::Rgb kIvoryTile{250 / 255.0, 245 / 255.0, 230 / 255.0};
constexpr Sheet::Rgb kFaceSheetGround{0x12 / 255.0, 0x5c / 255.0, 0x48 / 255.0};

// Not a check: writes contact sheets of the faces (on an ivory tile, full size and at board size) for a
// person to look at. Run with --gtest_also_run_disabled_tests; VERDEL_SHEET_DIR picks the folder (/tmp).
TEST(TileFaceArt, DISABLED_WriteContactSheets) {
    for (Fonts which : {Fonts::All, Fonts::NoCjk, Fonts::None}) {
        verdel::testing::FontsWithout fonts(InstalledFonts(), which == Fonts::All);
        const auto begin = std::chrono::steady_clock::now();
        const auto faces = MakeTileFaces(which == Fonts::None ? nullptr : &fonts);
        std::printf("faces generated in %.1f ms\n", MillisecondsSince(begin));
        const int columns = 9, rows = 5, gap = 10;
        Sheet sheet(columns * (kTileFaceWidth + gap) + gap, rows * (kTileFaceHeight + gap) + gap,
                    kFaceSheetGround);
        const int starts[] = {0, 9, 18, 27, 34, 42};
        for (int row = 0; row < rows; ++row)
            for (int i = starts[row]; i < starts[row + 1]; ++i) {
                const int x = gap + (i - starts[row]) * (kTileFaceWidth + gap),
                          y = gap + row * (kTileFaceHeight + gap);
                sheet.Fill(x, y, kTileFaceWidth, kTileFaceHeight, kIvoryTile);
                sheet.Lay(*faces[i], x, y, kTileFaceWidth, kTileFaceHeight);
            }
        const char* tag = which == Fonts::All     ? "faces"
                          : which == Fonts::NoCjk ? "faces_nocjk"
                                                  : "faces_nofont";
        sheet.WritePng(SheetFolder() + "/" + tag + ".png", false);
    }
}

// Not a check: writes a contact sheet of the screen's pictures, in colour and in greyscale, with the fonts
// and without any: the head pictures on the bar colour, the logo on the table, the failed picture, and the
// icons at full size, dimmed to a quarter alpha as the pause menu shows a switch that is off, and at 64, 48,
// 32 and 24 pixels. Run as above.
TEST(ScreenArt, DISABLED_WriteContactSheets) {
    for (Fonts which : {Fonts::All, Fonts::None}) {
        verdel::testing::FontsWithout fonts(InstalledFonts(), true);
        const auto begin = std::chrono::steady_clock::now();
        // The pictures made here and now, while the fonts live: not owned.
        const ScreenArt art =
            ScreenArt::Make(which == Fonts::None
                                ? nullptr
                                : std::shared_ptr<platform::FontRasterizer>(std::shared_ptr<void>(), &fonts));
        std::printf("screen art generated in %.1f ms\n", MillisecondsSince(begin));
        constexpr int kGap = 16;
        const int width = 2 * kHeadPictureWidth + 3 * kGap;
        const int iconsTop = 2 * (kHeadPictureHeight + kGap) + kGap + kTitleLogoHeight + kGap;
        Sheet sheet(width, iconsTop + 2 * (kIconSize + kGap) + 64 + 48 + 32 + 24 + 4 * kGap, kBar);
        for (int i = 0; i < kHeadPictureCount; ++i)
            sheet.Lay(*art.heads[i].Get(), kGap + (i % 2) * (kHeadPictureWidth + kGap),
                      kGap + (i / 2) * (kHeadPictureHeight + kGap), kHeadPictureWidth, kHeadPictureHeight);
        const int logoTop = 2 * (kHeadPictureHeight + kGap) + kGap;
        sheet.Fill(0, logoTop - kGap / 2, width, kTitleLogoHeight + kGap, kTable);
        sheet.Lay(*art.logo.Get(), kGap, logoTop, kTitleLogoWidth, kTitleLogoHeight);
        sheet.Lay(*art.failed.Get(), 2 * kGap + kTitleLogoWidth, logoTop, kFailedPictureSize,
                  kFailedPictureSize);
        sheet.Fill(3 * kGap + kTitleLogoWidth + kFailedPictureSize, logoTop, kFailedPictureSize,
                   kFailedPictureSize, kBar);
        sheet.Lay(*art.failed.Get(), 3 * kGap + kTitleLogoWidth + kFailedPictureSize, logoTop,
                  kFailedPictureSize, kFailedPictureSize);
        const auto icons = art.icons.All();
        int y = iconsTop;
        for (const auto& [size, alpha] : std::array<std::pair<int, double>, 6>{
                 {{kIconSize, 1}, {kIconSize, 0.25}, {64, 1}, {48, 1}, {32, 1}, {24, 1}}}) {
            for (std::size_t i = 0; i < icons.size(); ++i)
                sheet.Lay(*icons[i], kGap + static_cast<int>(i) * (kIconSize + kGap), y, size, size, alpha);
            y += size + kGap;
        }
        const std::string tag = which == Fonts::All ? "screen_art" : "screen_art_nofont";
        sheet.WritePng(SheetFolder() + "/" + tag + ".png", false);
        sheet.WritePng(SheetFolder() + "/" + tag + "_grey.png", true);
    }
}

// Not a check: writes a contact sheet of the promotions' pictures, in colour and in greyscale, with the fonts
// and without any: the three banners at full size and at the width a portrait phone shows them (360), then
// the full-screen and the rewarded pictures, portrait and landscape, at half size. Run as above.
TEST(PromoArt, DISABLED_WriteContactSheets) {
    for (Fonts which : {Fonts::All, Fonts::None}) {
        verdel::testing::FontsWithout fonts(InstalledFonts(), true);
        const auto begin = std::chrono::steady_clock::now();
        // The pictures made here and now, while the fonts live: not owned.
        const PromoArt promo =
            PromoArt::Make(which == Fonts::None
                               ? nullptr
                               : std::shared_ptr<platform::FontRasterizer>(std::shared_ptr<void>(), &fonts));
        std::printf("promotions' pictures generated in %.1f ms\n", MillisecondsSince(begin));
        constexpr int kGap = 16, kSmallWidth = 360,
                      kSmallHeight = kSmallWidth * kPromoBannerHeight / kPromoBannerWidth;
        constexpr int kPortraitW = kPromoPortraitWidth / 2, kPortraitH = kPromoPortraitHeight / 2;
        constexpr int kLandscapeW = kPromoLandscapeWidth / 2, kLandscapeH = kPromoLandscapeHeight / 2;
        const int width = 2 * kPortraitW + 2 * kLandscapeW + 5 * kGap;
        const int bannersHeight = kPromoBannerCount * (kPromoBannerHeight + kGap);
        Sheet sheet(width, kGap + bannersHeight + kPortraitH + kGap, kTable);
        for (int i = 0; i < kPromoBannerCount; ++i) {
            const int y = kGap + i * (kPromoBannerHeight + kGap);
            sheet.Lay(*promo.banners[i].Get(), kGap, y, kPromoBannerWidth, kPromoBannerHeight);
            sheet.Lay(*promo.banners[i].Get(), 2 * kGap + kPromoBannerWidth, y, kSmallWidth, kSmallHeight);
        }
        const int top = kGap + bannersHeight;
        int x = kGap;
        for (const auto& oriented : {promo.interstitial, promo.rewarded}) {
            sheet.Lay(*oriented.portrait.Get(), x, top, kPortraitW, kPortraitH);
            x += kPortraitW + kGap;
            sheet.Lay(*oriented.landscape.Get(), x, top, kLandscapeW, kLandscapeH);
            x += kLandscapeW + kGap;
        }
        const std::string tag = which == Fonts::All ? "promo_art" : "promo_art_nofont";
        sheet.WritePng(SheetFolder() + "/" + tag + ".png", false);
        sheet.WritePng(SheetFolder() + "/" + tag + "_grey.png", true);
    }
}

}  // namespace
}  // namespace verdel::assets
