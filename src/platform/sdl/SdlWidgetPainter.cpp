#include "platform/sdl/SdlWidgetPainter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/RectLayout.hpp"
#include "platform/StateHash.hpp"
#include "platform/Text.hpp"
#include "platform/TextLayout.hpp"
#include "platform/sdl/SdlBackdropFill.hpp"
#include "platform/sdl/SdlFontRasterizer.hpp"
#include "platform/sdl/SdlInkBlend.hpp"
#include "platform/sdl/SdlRects.hpp"

namespace verdel::platform {

namespace {

// Labels on a button that cannot be pressed show at this share of their opacity.
constexpr float kDimmedLabel = 0.5f;
// After a partial draw (which leaves out the widgets elsewhere on the screen), textures are kept this many
// passes after they were last drawn: a label left out is not rendered again when next drawn, and the
// textures of a ticking clock's old texts still go.
constexpr std::uint64_t kPartialKeepPasses = 120;
// The texts to let go are looked for once in this many partial passes (the sprites, few, in each): most
// frames of a ticking clock walk none of its old texts.
constexpr std::uint64_t kPartialEvictionEvery = 16;
constexpr float kPi = std::numbers::pi_v<float>;

// Channel by channel, so a white factor changes nothing and two alphas of 0.5 give 0.25.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The nearest button on the object or above it: the one whose look a label shares.
const Button* ButtonOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (const Button* button = o->Get<Button>()) return button;
    return nullptr;
}

// Whether the text has a character of the CJK blocks (from U+2E80 on), which the Latin faces lack.
bool HasCjk(const std::string& text) {
    // Steps byte by byte rather than character by character; continuation bytes are at most 0xBF,
    // so they fall below both thresholds and are passed over.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A four-byte sequence encodes U+10000 or above, past the start of the CJK range, so it
        // counts without being decoded.
        if (lead >= 0xF0) return true;
        // The length test keeps a sequence cut off at the end of the string from being read past
        // it. E4 B8 AD decodes to 0x4000 + 0xE00 + 0x2D = U+4E2D and counts; the euro sign,
        // U+20AC, does not.
        if (lead >= 0xE0 && i + 2 < text.size()) {
            const unsigned codepoint = ((lead & 0x0Fu) << 12) |
                                       ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                                       (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            if (codepoint >= 0x2E80) return true;
        }
    }
    return false;
}

}  // namespace

// Must run while the renderer still exists, since destroying an SDL renderer frees its textures as
// well.
SdlWidgetPainter::~SdlWidgetPainter() { DropTextures(); }

SdlWidgetPainter::Look SdlWidgetPainter::LookOf(const RectLayout* layout, const PixelRect& rect) {
    const SceneObject& object = layout->Owner();
    StateHash hash;
    hash.Add(layout).Add(rect.x).Add(rect.y).Add(rect.width).Add(rect.height);
    const Image* image = object.Get<Image>();
    if (image) {
        hash.Add(image).Add(image->Enabled()).Add(image->GetColor());
        if (const TexturePtr& sprite = image->GetSprite()) hash.Add(sprite.get()).Add(sprite->Revision());
    }
    const Button* button = object.Get<Button>();
    if (button)
        hash.Add(button).Add(button->Enabled()).Add(button->IsInteractable()).Add(button->CurrentColor());
    const Text* text = object.Get<Text>();
    if (text) {
        hash.Add(text).Add(text->Enabled()).Add(std::string_view(text->GetText())).Add(text->GetColor());
        hash.Add(text->FontSize()).Add(text->Bold()).Add(static_cast<int>(text->Alignment().horizontal));
        hash.Add(static_cast<int>(text->Alignment().vertical));
    }
    const bool drawsImage = image && image->Enabled();
    return {.layout = layout,
            .object = &object,
            .image = image,
            .text = text,
            .sprite = image && image->GetSprite() ? image->GetSprite().get() : nullptr,
            .drawsAnything = drawsImage || (text && text->Enabled()),
            .plainFill = drawsImage && !image->GetSprite() && !button,
            .fillAlpha = image ? ColorByte(image->GetColor().a) : std::uint8_t{0},
            .hash = hash.Value(),
            .rect = rect,
            .inkOnly = text && !drawsImage};
}

SDL_Rect SdlWidgetPainter::InkNow(const Look& look) {
    const Text* text = look.text;
    if (!text || !text->Enabled() || !LayOut(*text, look.rect)) return {0, 0, 0, 0};
    return ink_;
}

std::uint64_t SdlWidgetPainter::Revision(Engine& engine) {
    // The widgets' own list, not a walk of the whole scene, which holds far more tiles than widgets.
    const std::vector<RectLayout*>& widgets = RectLayout::InDrawOrder(engine);
    if (!WorkOutChangedLooks(engine, widgets)) {
        spritesChecked_ = Texture::LastEdit();
        WorkOutLooks(widgets);
        looksFrom_ = LooksFromNow(engine);
        logRead_ = engine.WidgetChanges().objects.size();
        looksSprites_.clear();
        for (const Look& look : looks_)
            if (look.sprite) looksSprites_.emplace_back(look.image->GetSprite(), look.sprite->Revision());
    }
    StateHash hash;
    for (const Look& look : looks_) hash.Add(look.hash);
    return hash.Value();
}

void SdlWidgetPainter::WorkOutLooks(const std::vector<RectLayout*>& widgets) {
    looks_.clear();
    for (const RectLayout* layout : widgets) {
        const RectLayout* parent = layout->ParentLayout();
        // The parent's look comes before (the widgets come in drawing order), most often just before.
        const auto placed = parent
                                ? std::find_if(looks_.rbegin(), looks_.rend(),
                                               [parent](const Look& look) { return look.layout == parent; })
                                : looks_.rend();
        looks_.push_back(LookOf(
            layout, placed != looks_.rend() ? layout->ScreenRectIn(placed->rect) : layout->ScreenRect()));
    }
}

SdlWidgetPainter::LooksFrom SdlWidgetPainter::LooksFromNow(Engine& engine) {
    return {.sceneVersion = engine.SceneVersion(),
            .rectChanges = RectLayout::Changes(),
            .logGeneration = engine.WidgetChanges().generation,
            .screenWidth = engine.GetScreen().Width(),
            .screenHeight = engine.GetScreen().Height()};
}

bool SdlWidgetPainter::WorkOutChangedLooks(Engine& engine, const std::vector<RectLayout*>& widgets) {
    const Engine::WidgetChangeLog& log = engine.WidgetChanges();
    if (looksFrom_ != LooksFromNow(engine) || log.objects.size() < logRead_ || !SameWidgets(looks_, widgets))
        return false;
    for (std::size_t i = logRead_; i < log.objects.size(); ++i) {
        // The log's objects are the scene's (the scene version is the looks' own): compared, not followed.
        const SceneObject* object = log.objects[i];
        const auto look = std::find_if(looks_.begin(), looks_.end(),
                                       [object](const Look& look) { return look.object == object; });
        if (look == looks_.end()) continue;  // not a widget drawn now
        const Look changed = LookOf(look->layout, look->rect);
        if (changed.sprite != look->sprite) return false;  // another picture, to hold and to watch
        *look = changed;
    }
    // Looked at only once a picture was edited since (each, scattered over the memory, would be a cache miss
    // of its own in an idle frame).
    if (const std::uint64_t edits = Texture::LastEdit(); edits != spritesChecked_) {
        for (const auto& [sprite, revision] : looksSprites_)
            if (sprite->Revision() != revision) return false;
        spritesChecked_ = edits;
    }
    logRead_ = log.objects.size();
    return true;
}

const std::vector<SdlWidgetPainter::Look>& SdlWidgetPainter::LooksOf(
    const std::vector<RectLayout*>& widgets) {
    // The scene's preparation between Revision and the drawing may have changed a widget's look (its
    // visibility notices): that change is drawn in the frame after, which comes at once after any drawn one.
    if (!SameWidgets(looks_, widgets)) {
        WorkOutLooks(widgets);
        looksFrom_.reset();  // not what Revision saw
    }
    return looks_;
}

// Leaves drawn_ alone, so ChangedArea reports nothing on account of this call; the next Draw
// rebuilds the textures it needs.
void SdlWidgetPainter::DropTextures() {
    for (auto& [key, cached] : texts_) SDL_DestroyTexture(cached.texture);
    for (auto& [key, cached] : sprites_) SDL_DestroyTexture(cached.texture);
    texts_.clear();
    sprites_.clear();
}

namespace {
// Grows the area to the bounding box of itself and the new rectangle. Adding {50, 5, 10, 10} to
// {10, 10, 20, 20} gives {10, 5, 50, 25}.
void Include(PixelRect& area, float x, float y, float width, float height) {
    // Written as a negated comparison so that NaN sizes are turned away along with zero and
    // negative ones.
    if (!(width > 0) || !(height > 0)) return;
    // An empty area is replaced, not united, or its own origin would be pulled into the result.
    if (!(area.width > 0) || !(area.height > 0)) {
        area = {x, y, width, height};
        return;
    }
    // The far edges are worked out first because they need the old x and y, which are overwritten
    // below.
    const float right = std::max(area.x + area.width, x + width);
    const float bottom = std::max(area.y + area.height, y + height);
    area.x = std::min(area.x, x);
    area.y = std::min(area.y, y);
    area.width = right - area.x;
    area.height = bottom - area.y;
}
}  // namespace

PixelRect SdlWidgetPainter::ChangedArea(const std::vector<RectLayout*>& widgets) {
    laidOut_ = nullptr;  // a text may have changed since the last frame's layout
    const std::vector<Look>& looks = LooksOf(widgets);
    PixelRect area;
    const auto include = [&area](const PixelRect& rect) {
        Include(area, rect.x, rect.y, rect.width, rect.height);
    };
    const auto includeInk = [&include](const SDL_Rect& ink) {
        include({static_cast<float>(ink.x), static_cast<float>(ink.y), static_cast<float>(ink.w),
                 static_cast<float>(ink.h)});
    };
    if (SameWidgets(looks, drawn_)) {
        for (std::size_t i = 0; i < looks.size(); ++i) {
            if (looks[i].hash == drawn_[i].hash) continue;
            // A label alone (a ticking clock) changes no pixel but where its ink was and where it goes.
            if (looks[i].inkOnly && drawn_[i].inkOnly && drawn_[i].inkKnown) {
                includeInk(drawn_[i].ink);
                includeInk(InkNow(looks[i]));
                continue;
            }
            include(looks[i].rect);
            include(drawn_[i].rect);
        }
        return area;
    }
    const auto find = [](const std::vector<Look>& in, const RectLayout* layout) {
        return std::find_if(in.begin(), in.end(),
                            [layout](const Look& look) { return look.layout == layout; });
    };
    for (const Look& look : looks) {
        const auto old = find(drawn_, look.layout);
        if (old != drawn_.end() && old->hash == look.hash) continue;
        include(look.rect);
        if (old != drawn_.end()) include(old->rect);
    }
    // A widget that is gone (or hidden) leaves its old rectangle to be drawn over.
    for (const Look& old : drawn_)
        if (find(looks, old.layout) == looks.end()) include(old.rect);
    return area;
}

bool SdlWidgetPainter::Covers(const std::vector<RectLayout*>& widgets, const SDL_Rect& area,
                              const Backdrop& backdrop) {
    const std::vector<Look>& looks = LooksOf(widgets);
    // What lies under each widget but the background, as Draw gathers it: the scene's bodies, then every
    // widget drawn before it.
    UnderFrom(&backdrop);
    for (const Look& look : looks) {
        // A plain rectangle that holds the whole area, filled opaque there: opaque itself, or see-through
        // where the bounds of what lies under it leave the area out (SdlBackdropFill draws it opaque there,
        // in the colour its blend gives over the background).
        if (look.plainFill) {
            const SDL_Rect fill = PixelsOf(look.rect);
            const std::uint8_t alpha = look.fillAlpha;
            const SDL_Rect inside = Overlap(fill, area);
            if (alpha > 0 && !SDL_RectEmpty(&inside) && SDL_RectEquals(&inside, &area)) {
                const SDL_Rect blended = SdlBackdropFill::BlendedPart(fill, under_);
                if (alpha == 255 || !Overlaps(blended, area)) return true;
            }
        }
        if (look.drawsAnything) underWidgets_.push_back(ReachOf(look.rect));
    }
    return false;
}

void SdlWidgetPainter::Draw(const std::vector<RectLayout*>& widgets, const std::vector<SDL_Rect>* areas,
                            const Backdrop* backdrop) {
    ++pass_;
    const std::vector<Look>& looks = LooksOf(widgets);
    std::swap(before_, drawn_);
    drawn_ = looks;
    const bool sameWidgets = SameWidgets(looks, before_);
    backdrop_ = backdrop;
    filler_.BlendInto(backdrop ? backdrop->pixels : nullptr);
    UnderFrom(backdrop);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The area the renderer's clip rectangle was last set to (the drawing changes it nowhere else): most
    // widgets drawn go into the same one.
    const SDL_Rect* clipped = nullptr;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const Look& look = looks[i];
        const PixelRect& rect = look.rect;
        const Image* image = look.image;
        const Text* text = look.text;
        // A text that looks as it did when last drawn puts its ink where it did then: not laid out again for
        // a part it does not reach (a neighbour's label, next to a ticking clock).
        Look& drawn = drawn_[i];
        if (sameWidgets && before_[i].hash == look.hash && before_[i].inkKnown) {
            drawn.ink = before_[i].ink;
            drawn.inkKnown = true;
        }
        const auto draw = [&](const SDL_Rect* area) {
            if (image && image->Enabled()) DrawImage(*image, rect);
            if (!text || !text->Enabled() || (area && drawn.inkKnown && !Overlaps(drawn.ink, *area))) return;
            DrawText(*text, rect, area);
            drawn.ink = ink_;
            drawn.inkKnown = true;
        };
        // A pixel of slack for the rounding of a label's place.
        const SDL_Rect reach = ReachOf(rect);
        if (!areas) {
            draw(nullptr);
        } else {
            for (const SDL_Rect& area : *areas) {
                if (!Overlaps(reach, area)) continue;
                if (&area != clipped) SDL_RenderSetClipRect(renderer_, &area);
                clipped = &area;
                draw(&area);
            }
        }
        // Whatever it drew lies under the widgets after it (where it drew nothing, it does no harm).
        if (look.drawsAnything) underWidgets_.push_back(reach);
    }
    if (areas) SDL_RenderSetClipRect(renderer_, nullptr);
    backdrop_ = nullptr;
    laidOut_ = nullptr;  // the lines placed may go with the eviction below
    if (!areas || pass_ >= textsEvictedAt_ + kPartialEvictionEvery) {
        EvictTexts(areas ? kPartialKeepPasses : 0);
        textsEvictedAt_ = pass_;
    }
    EvictSprites(areas ? kPartialKeepPasses : 0);
}

void SdlWidgetPainter::UnderFrom(const Backdrop* backdrop) {
    underWidgets_.clear();
    under_ = {.scene = backdrop ? backdrop->drawn : nullptr,
              .sceneBounds = backdrop ? backdrop->drawnBounds : SDL_Rect{0, 0, 0, 0},
              .widgets = &underWidgets_};
}

void SdlWidgetPainter::DrawImage(const Image& image, const PixelRect& rect) {
    const Button* button = image.Owner().Get<Button>();
    const Color color = button ? Multiply(image.GetColor(), button->CurrentColor()) : image.GetColor();
    if (!(color.a > 0) || !(rect.width > 0) || !(rect.height > 0)) return;
    if (const TexturePtr& sprite = image.GetSprite()) {
        if (Cached* cached = SpriteTexture(sprite)) {
            SDL_SetTextureColorMod(cached->texture, ColorByte(color.r), ColorByte(color.g),
                                   ColorByte(color.b));
            SDL_SetTextureAlphaMod(cached->texture, ColorByte(color.a));
            const SDL_FRect target{rect.x, rect.y, rect.width, rect.height};
            SDL_RenderCopyF(renderer_, cached->texture, nullptr, &target);
            return;
        }
    }
    const SDL_Color bytes{ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
    if (button) {
        FillRounded(rect, std::min(rect.width, rect.height) * 0.22f, bytes);
        return;
    }
    spans_.assign(1, PixelsOf(rect));
    FillRects(spans_, bytes);
}

void SdlWidgetPainter::FillRounded(const PixelRect& rect, float radius, SDL_Color color) {
    // Row by row: each row of the corners from arc to arc (the pixels whose centres lie inside), the rows
    // between the corners as one rectangle.
    const SDL_Rect box = PixelsOf(rect);
    const float upper = rect.y + radius, lower = rect.y + rect.height - radius;  // the arcs' centres
    spans_.clear();
    for (int row = box.y; row < box.y + box.h;) {
        const float centre = static_cast<float>(row) + 0.5f;
        if (centre >= upper && centre <= lower) {
            const int last = std::min(box.y + box.h - 1, static_cast<int>(std::floor(lower - 0.5f)));
            spans_.push_back({box.x, row, box.w, last - row + 1});
            row = last + 1;
            continue;
        }
        const float dy = centre < upper ? upper - centre : centre - lower;
        const float inset = radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy));
        const int left = static_cast<int>(std::lround(rect.x + inset));
        const int right = static_cast<int>(std::lround(rect.x + rect.width - inset));
        if (right > left) spans_.push_back({left, row, right - left, 1});
        ++row;
    }
    FillRects(spans_, color);
}

void SdlWidgetPainter::FillRects(const std::vector<SDL_Rect>& rects, SDL_Color color) {
    if (!backdrop_) {
        filler_.Fill(rects, color, nullptr, under_);
        return;
    }
    const SDL_Color background{backdrop_->r, backdrop_->g, backdrop_->b, 255};
    filler_.Fill(rects, color, &background, under_);
}

bool SdlWidgetPainter::LayOut(const Text& text, const PixelRect& rect) {
    laidOut_ = nullptr;
    placed_.clear();
    ink_ = {0, 0, 0, 0};
    const std::string& content = text.GetText();
    if (content.empty() || text.FontSize() <= 0) return false;
    Color color = text.GetColor();
    if (const Button* button = ButtonOf(text.Owner()); button && !button->IsInteractable())
        color.a *= kDimmedLabel;
    if (!(color.a > 0)) return false;
    tint_ = {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
    FontFace face = text.Bold() ? FontFace::LatinBold : FontFace::Latin;
    if (!fonts_) fonts_ = std::make_shared<SdlFontRasterizer>();
    if (HasCjk(content) && fonts_->Has(FontFace::Cjk)) face = FontFace::Cjk;
    if (!fonts_->Has(face)) face = FontFace::Latin;
    // One ink per line shown: a long text wraps between words to the label's width. Rendered before
    // it is measured: the rendering gives the width, and most texts fit on one line.
    lines_.clear();
    const int size = text.FontSize();
    Cached* whole =
        content.find('\n') == std::string::npos ? TextInk(content, size, face, rect.width) : nullptr;
    if (whole && static_cast<float>(whole->width) <= rect.width) {
        if (!whole->ink.empty()) lines_.push_back(whole);
    } else {
        Cached& wrapped = whole ? *whole : texts_[TextKey{content, size, static_cast<int>(face)}];
        wrapped.lastUsed = pass_;
        if (wrapped.linesFor != rect.width) {
            // Measured, not rendered: a wrap tries every longer piece of each line.
            const auto width = [&](std::string_view piece) {
                const std::optional<int> measured = fonts_->Width(face, piece, size);
                return measured ? static_cast<float>(*measured) : 0.0f;
            };
            wrapped.lines = WrapLines(content, rect.width, width);
            wrapped.linesFor = rect.width;
        }
        for (const std::string& line : wrapped.lines) {
            Cached* cached = TextInk(line.empty() ? std::string(" ") : line, size, face,
                                     std::numeric_limits<float>::infinity());
            if (cached && !cached->ink.empty()) lines_.push_back(cached);
        }
    }
    float blockHeight = 0;
    for (const Cached* line : lines_) blockHeight += static_cast<float>(line->height);

    float y = rect.y;
    switch (text.Alignment().vertical) {
        case VerticalAlign::Top:
            break;
        case VerticalAlign::Middle:
            y += (rect.height - blockHeight) / 2;
            break;
        case VerticalAlign::Bottom:
            y += rect.height - blockHeight;
            break;
    }
    for (Cached* cached : lines_) {
        float x = rect.x;
        switch (text.Alignment().horizontal) {
            case HorizontalAlign::Left:
                break;
            case HorizontalAlign::Center:
                x += (rect.width - static_cast<float>(cached->width)) / 2;
                break;
            case HorizontalAlign::Right:
                x += rect.width - static_cast<float>(cached->width);
                break;
        }
        // Whole pixels, so the glyphs stay as crisp as they were rendered.
        const SDL_Rect target{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                              cached->width, cached->height};
        y += static_cast<float>(cached->height);
        Unite(ink_, target);
        placed_.push_back({cached, target});
    }
    laidOut_ = &text;
    laidOutIn_ = rect;
    return !placed_.empty();
}

void SdlWidgetPainter::DrawText(const Text& text, const PixelRect& rect, const SDL_Rect* area) {
    // Laid out already in this frame (where the changed area was found, or for another part drawn).
    if (laidOut_ == &text && laidOutIn_ == rect) {
        for (const Placed& line : placed_) line.line->lastUsed = pass_;
    } else if (!LayOut(text, rect)) {
        return;
    }
    for (const auto& [cached, target] : placed_) {
        if (area && !Overlaps(target, *area)) continue;
        // Straight into the window's pixels where the renderer draws into them; else a texture copy.
        if (backdrop_ && SdlInkBlend::Blend(renderer_, backdrop_->pixels, cached->ink.data(), cached->width,
                                            cached->height, {target.x, target.y}, tint_))
            continue;
        if (!InkTexture(*cached)) continue;
        SDL_SetTextureColorMod(cached->texture, tint_.r, tint_.g, tint_.b);
        SDL_SetTextureAlphaMod(cached->texture, tint_.a);
        SDL_RenderCopy(renderer_, cached->texture, nullptr, &target);
    }
}

SdlWidgetPainter::Cached* SdlWidgetPainter::TextInk(const std::string& text, int size, FontFace face,
                                                    float fitWidth) {
    Cached& cached = texts_[TextKey{text, size, static_cast<int>(face)}];
    cached.lastUsed = pass_;
    if (!cached.ink.empty() || (cached.rendered && static_cast<float>(cached.width) > fitWidth))
        return &cached;
    if (cached.rendered && cached.width <= 0) return &cached;  // nothing to draw
    std::optional<GlyphBitmap> bitmap = fonts_->Render(face, text, size);
    cached.rendered = true;
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) {
        cached.width = 0;  // remembered as undrawable
        return &cached;
    }
    cached.width = bitmap->width;
    cached.height = bitmap->height;
    // Too wide to be drawn on one line: only its width is kept, for the wrapping.
    if (static_cast<float>(bitmap->width) <= fitWidth) cached.ink = std::move(bitmap->alpha);
    return &cached;
}

SDL_Texture* SdlWidgetPainter::InkTexture(Cached& cached) {
    if (cached.texture) return cached.texture;
    // White ink whose alpha is the coverage; the colour comes from the tint when drawn.
    std::vector<std::uint32_t> pixels(cached.ink.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0x00FFFFFFu | (static_cast<std::uint32_t>(cached.ink[i]) << 24);
    cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       cached.width, cached.height);
    if (!cached.texture) return nullptr;
    SDL_UpdateTexture(cached.texture, nullptr, pixels.data(), cached.width * 4);
    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    return cached.texture;
}

SdlWidgetPainter::Cached* SdlWidgetPainter::SpriteTexture(const TexturePtr& sprite) {
    if (sprite->width <= 0 || sprite->height <= 0 ||
        sprite->pixels.size() != static_cast<std::size_t>(sprite->width) * sprite->height)
        return nullptr;
    Cached& cached = sprites_[sprite.get()];
    cached.lastUsed = pass_;
    if (cached.texture && cached.revision == sprite->Revision() && cached.keep == sprite) return &cached;
    if (cached.texture && (cached.width != sprite->width || cached.height != sprite->height)) {
        SDL_DestroyTexture(cached.texture);
        cached.texture = nullptr;
    }
    if (!cached.texture) {
        cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           sprite->width, sprite->height);
        if (!cached.texture) return nullptr;
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(cached.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(cached.texture, nullptr, sprite->pixels.data(), sprite->width * 4);
    cached.width = sprite->width;
    cached.height = sprite->height;
    cached.revision = sprite->Revision();
    cached.keep = sprite;
    return &cached;
}

void SdlWidgetPainter::EvictTexts(std::uint64_t passes) {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed + passes >= pass_) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = texts_.erase(it);
    }
}

void SdlWidgetPainter::EvictSprites(std::uint64_t passes) {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // A sprite only this cache still holds can never be drawn again (a promotion's picture let go when
        // it hid): it goes at once, with its texture.
        if (it->second.lastUsed + passes >= pass_ && it->second.keep.use_count() > 1) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = sprites_.erase(it);
    }
}

}  // namespace verdel::platform
