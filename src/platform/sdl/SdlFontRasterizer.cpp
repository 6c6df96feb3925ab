#include "platform/sdl/SdlFontRasterizer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>

namespace verdel::platform {

namespace {

// Ignores case but not length: "dejavu sans" equals "DejaVu Sans", while "DejaVu Sans Mono" does
// not. The casts to unsigned char matter because tolower is undefined for negative values.
bool SameFamily(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Asks fontconfig for the family; a match counts only when one of its family names is the one asked for
// (fontconfig otherwise hands back whatever fallback it likes best).
bool Locate(FcConfig* config, const SdlFontRasterizer::FaceRequest& request, std::string& file, int& index,
            bool& synthesizeBold) {
    // `file` must be empty on entry, as the result is read from it at the end. Each pattern
    // created here is destroyed here.
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // fontconfig expects both substitutions, the configured rules and then the defaults, before a
    // match is asked for.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;

    bool familyMatches = false;
    FcChar8* family = nullptr;
    // A font can carry several family names, for instance one per language, so each is compared.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (SameFamily(reinterpret_cast<const char*>(family), request.family)) familyMatches = true;
    FcChar8* path = nullptr;
    if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The string belongs to `match`, so it is copied before the pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        // Stays regular if the match has no integer weight. A bold request answered with a regular
        // face (80, below demibold's 180) gets its bold from SDL_ttf instead.
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        synthesizeBold = request.bold && weight < FC_WEIGHT_DEMIBOLD;
    }
    FcPatternDestroy(match);
    return !file.empty();
}

}  // namespace

SdlFontRasterizer::SdlFontRasterizer(ReportSink report) : SdlFontRasterizer(Faces{}, std::move(report)) {}

SdlFontRasterizer::SdlFontRasterizer(Faces faces, ReportSink report) {
    // The position here is the index into located_, which Has and FontAt reach by casting the
    // FontFace, so this order must agree with the enum's values.
    const FaceRequest* requests[kFaceCount] = {&faces.latin, &faces.latinBold, &faces.cjk};
    if (TTF_Init() != 0) {
        report(std::string("SDL_ttf could not start (") + TTF_GetError() + "); text is drawn without fonts");
        // ttfReady_ stays false, so Has denies every face and the destructor does not call
        // TTF_Quit.
        return;
    }
    ttfReady_ = true;
    // Null when fontconfig cannot load; each face is then reported as not found.
    FcConfig* config = FcInitLoadConfigAndFonts();
    for (int i = 0; i < kFaceCount; ++i) {
        const FaceRequest& request = *requests[i];
        Located& located = located_[i];
        bool found = config && Locate(config, request, located.file, located.index, located.synthesizeBold);
        if (found) {
            // Opening it once proves that the file is a font SDL_ttf can read.
            if (TTF_Font* probe = TTF_OpenFontIndex(located.file.c_str(), 16, located.index)) {
                TTF_CloseFont(probe);
            } else {
                // Has looks only at the path, so a file that cannot be opened must not leave one
                // behind.
                located.file.clear();
                found = false;
            }
        }
        if (!found) {
            report("font '" + request.family + (request.bold ? ":bold" : "") +
                   "' not found (Debian package " + request.debianPackage + "); " + request.withoutIt);
        }
    }
    if (config) FcConfigDestroy(config);
}

SdlFontRasterizer::~SdlFontRasterizer() {
    CloseAll();
    if (ttfReady_) TTF_Quit();
}

void SdlFontRasterizer::Forget() {
    std::lock_guard lock(mutex_);
    CloseAll();
}

void SdlFontRasterizer::CloseAll() {
    for (auto& [key, font] : opened_) TTF_CloseFont(font);
    opened_.clear();
    digitRuns_.clear();
    // What was read of a file stays resident while it is mapped: it goes with the sizes that read it.
    for (Located& located : located_) {
        if (located.mapped) munmap(const_cast<void*>(located.mapped), located.mappedSize);
        located.mapped = nullptr;
        located.mappedSize = 0;
    }
}

void SdlFontRasterizer::LetGoOfReadPages(FontFace face) {
    Located& located = located_[static_cast<int>(face)];
    if (!located.freshSize) return;
    located.freshSize = false;
    madvise(const_cast<void*>(located.mapped), located.mappedSize, MADV_DONTNEED);
}

// Reads only what the constructor settled, so it needs no lock.
bool SdlFontRasterizer::Has(FontFace face) const {
    int i = static_cast<int>(face);
    return ttfReady_ && i >= 0 && i < kFaceCount && !located_[i].file.empty();
}

TTF_Font* SdlFontRasterizer::FontAt(FontFace face, int pixelHeight) {
    auto key = std::make_pair(static_cast<int>(face), pixelHeight);
    if (auto it = opened_.find(key); it != opened_.end()) return it->second;
    Located& located = located_[static_cast<int>(face)];
    // Read through a mapping of the file rather than through stdio: FreeType looks up each glyph's metrics
    // in the file when a text is shaped, which through a file is a seek and a read of a block each time.
    if (!located.mapped) {
        const int fd = open(located.file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (fd >= 0 && fstat(fd, &status) == 0 && status.st_size > 0 && status.st_size <= INT_MAX) {
            void* mapped =
                mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                // Only the pages read are brought in: the glyphs a game shows are a few of the file's.
                madvise(mapped, static_cast<std::size_t>(status.st_size), MADV_RANDOM);
                located.mapped = mapped;
                located.mappedSize = static_cast<std::size_t>(status.st_size);
            }
        }
        if (fd >= 0) close(fd);
    }
    TTF_Font* font = nullptr;
    if (located.mapped) {
        if (SDL_RWops* bytes = SDL_RWFromConstMem(located.mapped, static_cast<int>(located.mappedSize)))
            font = TTF_OpenFontIndexRW(bytes, 1, pixelHeight, located.index);
    } else {
        font = TTF_OpenFontIndex(located.file.c_str(), pixelHeight, located.index);
    }
    if (!font) return nullptr;
    located.freshSize = located.mapped != nullptr;
    if (located.synthesizeBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    opened_[key] = font;
    return font;
}

std::optional<GlyphBitmap> SdlFontRasterizer::Render(FontFace face, std::string_view utf8, int pixelHeight) {
    if (!Has(face) || pixelHeight <= 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    TTF_Font* font = FontAt(face, pixelHeight);
    if (!font) return std::nullopt;
    if (utf8.empty()) {
        GlyphBitmap bitmap;
        bitmap.height = TTF_FontHeight(font);
        return bitmap;
    }
    std::optional<GlyphBitmap> bitmap;
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= '0' && c <= '9'; }))
        bitmap = ComposedDigits(face, pixelHeight, font, utf8);
    if (!bitmap) bitmap = RenderLine(font, utf8);
    LetGoOfReadPages(face);
    return bitmap;
}

std::optional<GlyphBitmap> SdlFontRasterizer::RenderLine(TTF_Font* font, std::string_view utf8) {
    const std::string text(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return std::nullopt;
    // SDL_ttf's blended lines come as 0xAARRGGBB words already; any other layout is converted first.
    SDL_Surface* surface = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return std::nullopt;
    }
    GlyphBitmap bitmap;
    bitmap.width = surface->w;
    bitmap.height = surface->h;
    bitmap.alpha.resize(static_cast<std::size_t>(surface->w) * surface->h);
    SDL_LockSurface(surface);
    const auto* rows = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            bitmap.alpha[static_cast<std::size_t>(y) * surface->w + x] =
                static_cast<std::uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return bitmap;
}

namespace {

// The digits' own renderings side by side, each pixel the most ink any of them puts there; empty when a
// digit has none to give.
std::optional<GlyphBitmap> SideBySide(const std::array<GlyphBitmap, 10>& digits, std::string_view text) {
    GlyphBitmap line;
    line.height = digits[0].height;
    for (const char c : text) {
        const GlyphBitmap& digit = digits[static_cast<std::size_t>(c - '0')];
        if (digit.height != line.height) return std::nullopt;
        line.width += digit.width;
    }
    line.alpha.assign(static_cast<std::size_t>(line.width) * line.height, 0);
    int x = 0;
    for (const char c : text) {
        const GlyphBitmap& digit = digits[static_cast<std::size_t>(c - '0')];
        for (int y = 0; y < digit.height; ++y)
            for (int dx = 0; dx < digit.width; ++dx) {
                std::uint8_t& ink = line.alpha[static_cast<std::size_t>(y) * line.width + x + dx];
                ink = std::max(ink, digit.At(dx, y));
            }
        x += digit.width;
    }
    return line;
}

}  // namespace

std::optional<GlyphBitmap> SdlFontRasterizer::ComposedDigits(FontFace face, int pixelHeight, TTF_Font* font,
                                                             std::string_view digits) {
    DigitRun& run = digitRuns_[std::make_pair(static_cast<int>(face), pixelHeight)];
    // Not for a size that draws a digit or two (the pictures' lettering tries many sizes): the check costs
    // twenty lines.
    if (!run.checked && ++run.asked < kDigitTextsBeforeTheCheck) return std::nullopt;
    if (!run.checked) {
        // Once for each face and size: whether every digit following every other, rendered whole, is what
        // the digits' own renderings give side by side (no kerning, no overlap, nothing rounded otherwise).
        // The pairs come in ten short lines, so that no large line is made at a large size.
        run.checked = true;
        bool all = true;
        for (int d = 0; d < 10 && all; ++d) {
            const std::optional<GlyphBitmap> own =
                RenderLine(font, std::string(1, static_cast<char>('0' + d)));
            all = own && own->width > 0;
            if (all) run.digits[static_cast<std::size_t>(d)] = *own;
        }
        for (int first = 0; first < 10 && all; ++first) {
            std::string pairs;  // "first" before every digit: 00102030405060708090 for 0
            for (int second = 0; second < 10; ++second) {
                pairs += static_cast<char>('0' + first);
                pairs += static_cast<char>('0' + second);
            }
            const std::optional<GlyphBitmap> whole = RenderLine(font, pairs);
            const std::optional<GlyphBitmap> composed = SideBySide(run.digits, pairs);
            all = whole && composed && whole->width == composed->width && whole->height == composed->height &&
                  whole->alpha == composed->alpha;
        }
        run.composes = all;
        if (!all) run.digits = {};
    }
    if (!run.composes) return std::nullopt;
    return SideBySide(run.digits, digits);
}

std::optional<int> SdlFontRasterizer::Width(FontFace face, std::string_view utf8, int pixelHeight) {
    if (!Has(face) || pixelHeight <= 0) return std::nullopt;
    if (utf8.empty()) return 0;
    std::lock_guard lock(mutex_);
    TTF_Font* font = FontAt(face, pixelHeight);
    if (!font) return std::nullopt;
    // The same measure SDL_ttf sizes a rendered line with.
    int width = 0, height = 0;
    const int failed = TTF_SizeUTF8(font, std::string(utf8).c_str(), &width, &height);
    LetGoOfReadPages(face);
    if (failed != 0) return std::nullopt;
    return width;
}

}  // namespace verdel::platform
