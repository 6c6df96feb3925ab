// The desktop font service: finds the font files with fontconfig and renders text with SDL_ttf.
// A face whose family is not installed is reported once, through the report sink, and left out (Has() is
// false).
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/Application.hpp"
#include "platform/FontRasterizer.hpp"

struct _TTF_Font;

namespace verdel::platform {

class SdlFontRasterizer final : public FontRasterizer {
public:
    // Which installed font serves a face, and what to tell the player when it is missing.
    struct FaceRequest {
        std::string family;  // fontconfig family name, compared with the family of the match
        bool bold = false;
        std::string debianPackage;  // named in the message about a missing font
        std::string withoutIt;      // what happens without it, e.g. "tile characters are drawn without it"
    };
    struct Faces {
        FaceRequest latin{"DejaVu Sans", false, "fonts-dejavu-core", "text is drawn without it"};
        FaceRequest latinBold{"DejaVu Sans", true, "fonts-dejavu-core", "bold text is drawn without it"};
        FaceRequest cjk{"WenQuanYi Micro Hei", false, "fonts-wqy-microhei",
                        "tile characters are drawn without it"};
    };

    // `report` takes the lines about missing fonts (the engine's report service; stderr by default).
    explicit SdlFontRasterizer(ReportSink report = Application::ReportToStderr);
    SdlFontRasterizer(Faces faces, ReportSink report);
    ~SdlFontRasterizer() override;
    SdlFontRasterizer(const SdlFontRasterizer&) = delete;
    SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;

    std::optional<GlyphBitmap> Render(FontFace face, std::string_view utf8, int pixelHeight) override;
    std::optional<int> Width(FontFace face, std::string_view utf8, int pixelHeight) override;
    bool Has(FontFace face) const override;
    // Closes every opened size: making the game's pictures opens about fifty (10 MB with their caches),
    // while play draws text at a few.
    void Forget() override;

private:
    struct Located {
        std::string file;             // empty: not found
        int index = 0;                // face index inside a collection (.ttc)
        bool synthesizeBold = false;  // bold asked for, but only a regular weight of the family exists
        // The file mapped into memory while a size of it is open (null: not mapped, or it could not be).
        const void* mapped = nullptr;
        std::size_t mappedSize = 0;
        bool freshSize = false;  // a size was opened since the mapping's pages were last let go
    };
    static constexpr int kFaceCount = 3;

    _TTF_Font* FontAt(FontFace face, int pixelHeight);
    // One line rendered by SDL_ttf (shaped whole).
    static std::optional<GlyphBitmap> RenderLine(_TTF_Font* font, std::string_view utf8);
    // A text of digits put together from the digits' own renderings, where that gives, at this face and
    // size, what rendering the whole line gives (checked once, on all the pairs of digits): a clock makes a
    // new text every second, and shaping one costs many times more than putting its digits side by side.
    std::optional<GlyphBitmap> ComposedDigits(FontFace face, int pixelHeight, _TTF_Font* font,
                                              std::string_view digits);
    // Closes every opened size and lets go of the mapped files.
    void CloseAll();
    // After the first text at a newly opened size: what opening and shaping read of the file (the tables
    // HarfBuzz copies, the character map) is let go; the few pages each later text reads come back as read.
    void LetGoOfReadPages(FontFace face);

    bool ttfReady_ = false;
    Located located_[kFaceCount];
    std::map<std::pair<int, int>, _TTF_Font*> opened_;  // (face, pixel height) -> font
    static constexpr int kDigitTextsBeforeTheCheck = 3;
    struct DigitRun {
        int asked = 0;  // texts of digits rendered at this face and size before the check
        bool checked = false;
        bool composes = false;               // the check held: texts of digits are put together
        std::array<GlyphBitmap, 10> digits;  // each digit's own rendering, while they compose
    };
    std::map<std::pair<int, int>, DigitRun> digitRuns_;  // (face, pixel height) -> its digits
    std::mutex mutex_;
};

}  // namespace verdel::platform
