// Rectangle fills of one colour with SDL's renderer, for painters that know what lies under them. The
// software renderer fills several times faster than it blends, so a see-through colour is drawn opaque, as
// the colour its blend gives over the background, wherever nothing but the background lies under it, and
// blended only over the bounds of what does.
#pragma once

#include <SDL_blendmode.h>
#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace verdel::platform {

class SdlBackdropFill {
public:
    // What lies under a fill but the background: the scene's bodies, with the bounds of them all (a fill
    // away from the scene looks at none of them), and the widgets drawn before it. Null lists: nothing.
    struct Under {
        const std::vector<SDL_Rect>* scene = nullptr;
        SDL_Rect sceneBounds{0, 0, 0, 0};
        const std::vector<SDL_Rect>* widgets = nullptr;
    };

    explicit SdlBackdropFill(SDL_Renderer* renderer) : renderer_(renderer) {}
    void UseRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    // The pixels the renderer draws into (when it draws into no texture), for filling and blending straight
    // into them: bit for bit what SDL's fill and per-pixel blend give, in a loop the compiler makes several
    // times faster. Null: every fill goes through the renderer.
    void BlendInto(SDL_Surface* pixels) { pixels_ = pixels; }

    // Fills the rectangles (which must not overlap) in `color`. With a `background`, whatever is not inside
    // one of `under`'s rectangles shows only that (opaque) colour. Leaves the renderer's draw blend mode at
    // blending.
    void Fill(const std::vector<SDL_Rect>& rects, SDL_Color color, const SDL_Color* background,
              const Under& under);
    // The same for one rectangle.
    void Fill(const SDL_Rect& rect, SDL_Color color, const SDL_Color* background, const Under& under);
    // Where a see-through fill over `bounds` with a background is blended: the bounds of what of `under`
    // lies inside (empty: nowhere; around it, the fill is opaque).
    static SDL_Rect BlendedPart(const SDL_Rect& bounds, const Under& under);

private:
    void Draw(const std::vector<SDL_Rect>& pieces, SDL_Color color, SDL_BlendMode mode);
    // Fills the pieces opaque, or blends them, straight into the pixels (past SDL's queue of drawing
    // commands, whose code an idle frame would otherwise run for one fill); false where it cannot (then the
    // renderer does).
    bool DrawStraight(const std::vector<SDL_Rect>& pieces, SDL_Color color, SDL_BlendMode mode);

    SDL_Renderer* renderer_;
    SDL_Surface* pixels_ = nullptr;
    std::vector<SDL_Rect> one_, pieces_;  // scratch
};

}  // namespace verdel::platform
