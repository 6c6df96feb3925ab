// Contact sheets of the tile faces as drawn with the installed fonts, for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "assets/TileFaceArt.hpp"
#include "platform/sdl/SdlFontRasterizer.hpp"

namespace verdel::assets {
namespace {

enum class Fonts { All, NoCjk, None };

// The installed fonts, optionally without the Chinese one (as on a system lacking fonts-wqy-microhei).
class FontsWithout final : public platform::FontRasterizer {
public:
    FontsWithout(platform::FontRasterizer& fonts, bool cjk) : fonts_(fonts), cjk_(cjk) {}
    std::optional<platform::GlyphBitmap> Render(platform::FontFace face, std::string_view text,
                                                int size) override {
        return Has(face) ? fonts_.Render(face, text, size) : std::nullopt;
    }
    bool Has(platform::FontFace face) const override {
        return (cjk_ || face != platform::FontFace::Cjk) && fonts_.Has(face);
    }

private:
    platform::FontRasterizer& fonts_;
    bool cjk_;
};

std::vector<platform::TexturePtr> Faces(Fonts which) {
    static platform::SdlFontRasterizer installed;
    FontsWithout fonts(installed, which == Fonts::All);
    return MakeTileFaces(which == Fonts::None ? nullptr : &fonts);
}

// Not a check: writes contact sheets of the faces (on an ivory tile, full size and at board size) for a
// person to look at. Run with --gtest_also_run_disabled_tests; VERDEL_SHEET_DIR picks the folder (/tmp).
TEST(TileFaceArt, DISABLED_WriteContactSheets) {
    const char* dir = std::getenv("VERDEL_SHEET_DIR");
    const std::string folder = dir ? dir : "/tmp";
    for (Fonts which : {Fonts::All, Fonts::NoCjk, Fonts::None}) {
        auto begin = std::chrono::steady_clock::now();
        const auto faces = Faces(which);
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        std::printf("faces generated in %.1f ms\n", ms);
        const int columns = 9, rows = 5, gap = 10;
        const int width = columns * (kTileFaceWidth + gap) + gap,
                  height = rows * (kTileFaceHeight + gap) + gap;
        std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
        for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 0x12, rgb[i + 1] = 0x5c, rgb[i + 2] = 0x48;
        const int starts[] = {0, 9, 18, 27, 34, 42};
        for (int row = 0; row < rows; ++row)
            for (int i = starts[row]; i < starts[row + 1]; ++i) {
                const platform::Texture& face = *faces[i];
                int ox = gap + (i - starts[row]) * (kTileFaceWidth + gap),
                    oy = gap + row * (kTileFaceHeight + gap);
                for (int y = 0; y < face.height; ++y)
                    for (int x = 0; x < face.width; ++x) {
                        std::uint32_t p = face.At(x, y);
                        double a = (p >> 24) / 255.0;
                        const double ivory[3] = {250, 245, 230};
                        unsigned char* out = &rgb[(static_cast<std::size_t>(oy + y) * width + ox + x) * 3];
                        for (int c = 0; c < 3; ++c)
                            out[c] =
                                static_cast<unsigned char>(((p >> (8 * c)) & 255) * a + ivory[c] * (1 - a));
                    }
            }
        const char* tag = which == Fonts::All     ? "faces"
                          : which == Fonts::NoCjk ? "faces_nocjk"
                                                  : "faces_nofont";
        std::string path = folder + "/" + tag + ".ppm";
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        std::printf("wrote %s\n", path.c_str());
    }
}

}  // namespace
}  // namespace verdel::assets
