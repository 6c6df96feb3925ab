// Draws the screen widgets over the scene with an SDL renderer, in RectLayout's drawing order: images (a
// sprite or a plain rectangle of their colour, tinted by their button's current look; buttons get rounded
// corners) and texts (rendered once by the font service, their ink kept and tinted when drawn).
#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/FontRasterizer.hpp"
#include "platform/RectLayout.hpp"
#include "platform/Texture.hpp"
#include "platform/sdl/SdlBackdropFill.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace verdel::platform {

class Engine;
class Image;
class SceneObject;
class Text;

class SdlWidgetPainter {
public:
    // What the widgets are drawn over: the scene's background colour, and where the scene drew anything
    // else. A see-through fill over nothing but the background is drawn opaque, in the colour the blend
    // gives there: the software renderer fills several times faster than it blends.
    struct Backdrop {
        std::uint8_t r = 0, g = 0, b = 0;
        const std::vector<SDL_Rect>* drawn = nullptr;  // the scene's bodies' areas
        SDL_Rect drawnBounds{0, 0, 0, 0};              // and the bounds of them all
        SDL_Surface* pixels = nullptr;  // what the renderer draws into, for blending straight into it
    };

    explicit SdlWidgetPainter(SDL_Renderer* renderer) : renderer_(renderer), filler_(renderer) {}
    ~SdlWidgetPainter();
    SdlWidgetPainter(const SdlWidgetPainter&) = delete;
    SdlWidgetPainter& operator=(const SdlWidgetPainter&) = delete;

    // The font service for texts; without one, the desktop one is made on first use.
    void SetFonts(std::shared_ptr<FontRasterizer> fonts) { fonts_ = std::move(fonts); }

    // Works out how each widget looks now (its rectangle, colours, sprite, text, button look), in the order
    // RectLayout::InDrawOrder gives them; the revision changes whenever any of the looks does. Only the
    // looks of the widgets named in the engine's log of widget changes since are worked out again, while
    // nothing else they depend on moved. ChangedArea and Draw, given the same widgets, take these looks
    // instead of working them out again.
    std::uint64_t Revision(Engine& engine);
    // The screen area of the widgets (as RectLayout::InDrawOrder gives them) that changed since the last Draw
    // (their old and their new rectangles; of a label alone, where its text put ink and puts it now); empty
    // when none did.
    PixelRect ChangedArea(const std::vector<RectLayout*>& widgets);
    // Whether the widgets (as RectLayout::InDrawOrder gives them, after ChangedArea for the same ones) will
    // cover the whole area with a fill of one colour that hides what lies under it: an opaque one, or a
    // see-through one over nothing but the backdrop's background (drawn opaque). The scene under such an
    // area need not be drawn.
    bool Covers(const std::vector<RectLayout*>& widgets, const SDL_Rect& area, const Backdrop& backdrop);
    // Draws every widget (as RectLayout::InDrawOrder gives them); textures of texts and sprites not drawn
    // this time are let go afterwards. With `areas` (which must not overlap), only the widgets that reach
    // into them, each cut to each area it reaches into; textures then go once they have not been drawn for a
    // while. Without a backdrop every see-through widget is blended.
    void Draw(const std::vector<RectLayout*>& widgets, const std::vector<SDL_Rect>* areas = nullptr,
              const Backdrop* backdrop = nullptr);
    // Forgets every texture (the renderer lost them).
    void DropTextures();
    // Draws with this renderer from now on (after DropTextures, while the last one was still there).
    void UseRenderer(SDL_Renderer* renderer) {
        renderer_ = renderer;
        filler_.UseRenderer(renderer);
    }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t revision = 0;  // of the sprite it was made from
        TexturePtr keep;             // the sprite, so its address stays its own
        std::uint64_t lastUsed = 0;
        // Texts: rendered once (the size is then known), their ink (coverage, a byte a pixel; none: nothing
        // to draw, or wider than the label it was rendered for; the texture is made of it only when the
        // renderer must copy it), and a text too wide for one line as wrapped to `linesFor`.
        bool rendered = false;
        std::vector<std::uint8_t> ink;
        std::vector<std::string> lines;
        float linesFor = -1;
    };
    using TextKey = std::tuple<std::string, int, int>;  // text, pixel size, face
    // A widget as it looks: StateHash of everything its drawing depends on, where it is, and whether it
    // draws nothing but a text's ink; once drawn, where its text put ink (the bounds of its lines; empty:
    // none).
    struct Look {
        const RectLayout* layout = nullptr;
        const SceneObject* object = nullptr;  // the layout's
        const Image* image = nullptr;         // its components of each kind, if it has them
        const Text* text = nullptr;
        const Texture* sprite = nullptr;  // its image's picture, if it has one
        // It draws an enabled image or text (what it draws lies under the widgets after it); its image is a
        // plain rectangle (enabled, no picture, no button's rounded corners) of this opacity.
        bool drawsAnything = false;
        bool plainFill = false;
        std::uint8_t fillAlpha = 0;
        std::uint64_t hash = 0;
        PixelRect rect;
        bool inkOnly = false;
        SDL_Rect ink{0, 0, 0, 0};
        bool inkKnown = false;
    };

    // How the widget looks, on the screen at `rect`.
    static Look LookOf(const RectLayout* layout, const PixelRect& rect);
    // The looks of these widgets, each placed within its parent's look already worked out (the widgets
    // come parents first): each rectangle worked out once, not again for every child.
    void WorkOutLooks(const std::vector<RectLayout*>& widgets);
    // Works out again the looks of the widgets the engine's log names since the looks were last worked out,
    // when nothing else they depend on moved since (the scene, any widget's rectangle, the screen's size, a
    // picture edited in place); false, having changed nothing it need not, where it cannot tell.
    bool WorkOutChangedLooks(Engine& engine, const std::vector<RectLayout*>& widgets);
    // Where a widget that draws nothing but its text's ink puts it now (empty: nowhere).
    SDL_Rect InkNow(const Look& look);
    // Whether both are lists (of looks or of layouts) of the same widgets, in the same order.
    template <class A, class B>
    static bool SameWidgets(const std::vector<A>& a, const std::vector<B>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const A& x, const B& y) {
                   return LayoutOf(x) == LayoutOf(y);
               });
    }
    static const RectLayout* LayoutOf(const Look& look) { return look.layout; }
    static const RectLayout* LayoutOf(const RectLayout* layout) { return layout; }
    // The looks of these widgets: those Revision worked out when it saw the same widgets, else new ones.
    const std::vector<Look>& LooksOf(const std::vector<RectLayout*>& widgets);
    // Starts what lies under the widgets, before the first: the backdrop's bodies (none without one).
    void UnderFrom(const Backdrop* backdrop);
    // Each draws only into `area` (null: anywhere).
    void DrawImage(const Image& image, const PixelRect& rect);
    void DrawText(const Text& text, const PixelRect& rect, const SDL_Rect* area);
    // Where the text's lines go in its rectangle (placed_, with their bounds in ink_ and their colour in
    // tint_); false when it shows nothing.
    bool LayOut(const Text& text, const PixelRect& rect);
    void FillRounded(const PixelRect& rect, float radius, SDL_Color color);
    // Fills the rectangles (which must not overlap) in one colour over the backdrop and the widgets drawn.
    void FillRects(const std::vector<SDL_Rect>& rects, SDL_Color color);
    // The text rendered on one line; its ink is kept only while it is at most `fitWidth` wide.
    Cached* TextInk(const std::string& text, int size, FontFace face, float fitWidth);
    SDL_Texture* InkTexture(Cached& cached);
    Cached* SpriteTexture(const TexturePtr& sprite);
    // Let go of the texts and of the sprites not drawn in the last `passes` passes.
    void EvictTexts(std::uint64_t passes);
    void EvictSprites(std::uint64_t passes);

    SDL_Renderer* renderer_;
    std::vector<Look> looks_;  // as Revision (or LooksOf) last worked them out
    // What Revision's looks were worked out from, besides each widget's own components: the scene version,
    // the rectangles' changes, the screen's size and the generation of the engine's log of widget changes;
    // how much of that log was read since; the looks' pictures (held, so that their addresses stay theirs)
    // at their revisions then.
    struct LooksFrom {
        std::uint64_t sceneVersion = 0, rectChanges = 0, logGeneration = 0;
        int screenWidth = 0, screenHeight = 0;
        friend bool operator==(const LooksFrom&, const LooksFrom&) = default;
    };
    static LooksFrom LooksFromNow(Engine& engine);
    std::optional<LooksFrom> looksFrom_;  // none: not worked out by Revision
    std::size_t logRead_ = 0;
    std::vector<std::pair<TexturePtr, std::uint64_t>> looksSprites_;
    std::uint64_t spritesChecked_ = 0;  // Texture::LastEdit when their revisions were last looked at
    std::vector<Look> drawn_;           // as last drawn
    std::vector<Look> before_;          // during Draw: as drawn the time before
    struct Placed {
        Cached* line;
        SDL_Rect target;
    };
    std::vector<Placed> placed_;  // as LayOut last placed the lines of a text
    // That text and its rectangle, while what was placed holds (from where a frame's changed area is found
    // to the end of its drawing); null: none.
    const Text* laidOut_ = nullptr;
    PixelRect laidOutIn_;
    SDL_Rect ink_{0, 0, 0, 0};    // their bounds
    SDL_Color tint_{0, 0, 0, 0};  // their colour
    std::shared_ptr<FontRasterizer> fonts_;
    std::map<TextKey, Cached> texts_;
    std::unordered_map<const Texture*, Cached> sprites_;
    std::uint64_t pass_ = 0;
    std::uint64_t textsEvictedAt_ = 0;    // the pass that last looked for texts to let go
    const Backdrop* backdrop_ = nullptr;  // during Draw
    // During Draw (and Covers): what lies under the next widget but the background; the widgets drawn
    // before it are gathered in underWidgets_.
    SdlBackdropFill::Under under_;
    std::vector<SDL_Rect> underWidgets_;
    std::vector<SDL_Rect> spans_;  // scratch of the fills
    std::vector<Cached*> lines_;   // scratch of the texts
    SdlBackdropFill filler_;
};

}  // namespace verdel::platform
