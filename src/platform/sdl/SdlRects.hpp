// Whole-pixel rectangles as SDL's software renderer fills them, shared by the scene and widget painters.
#pragma once

#include <SDL_rect.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/RectLayout.hpp"

namespace verdel::platform {

// The pixels a rectangle's triangles cover in SDL's software renderer, which takes the corners to whole
// pixels (rounded down) and fills from the left and top edges up to, not including, the right and bottom
// ones: a rectangle filled with these lands on exactly the same pixels.
inline SDL_Rect PixelsOf(const PixelRect& r) {
    const int left = static_cast<int>(std::floor(r.x));
    const int top = static_cast<int>(std::floor(r.y));
    return {left, top, static_cast<int>(std::floor(r.x + r.width)) - left,
            static_cast<int>(std::floor(r.y + r.height)) - top};
}

// The pixels a rectangle touches at all, a pixel more on every side (for the rounding of its edges).
inline SDL_Rect ReachOf(const PixelRect& r) {
    const int left = static_cast<int>(std::floor(r.x)) - 1;
    const int top = static_cast<int>(std::floor(r.y)) - 1;
    return {left, top, static_cast<int>(std::ceil(r.x + r.width)) + 1 - left,
            static_cast<int>(std::ceil(r.y + r.height)) + 1 - top};
}

// Where two rectangles overlap, as SDL_IntersectRect finds it, without a call into SDL for each pair (a
// fill is checked against every body of a board); empty where they do not.
inline SDL_Rect Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

inline bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    const SDL_Rect part = Overlap(a, b);
    return !SDL_RectEmpty(&part);
}

// Widens `bounds` to take in `rect`: an empty rectangle adds nothing, and empty bounds become `rect` (for
// two that are not empty, what SDL_UnionRect gives).
inline void Unite(SDL_Rect& bounds, const SDL_Rect& rect) {
    if (SDL_RectEmpty(&rect)) return;
    if (SDL_RectEmpty(&bounds)) {
        bounds = rect;
        return;
    }
    const int right = std::max(bounds.x + bounds.w, rect.x + rect.w);
    const int bottom = std::max(bounds.y + bounds.h, rect.y + rect.h);
    bounds.x = std::min(bounds.x, rect.x);
    bounds.y = std::min(bounds.y, rect.y);
    bounds.w = right - bounds.x;
    bounds.h = bottom - bounds.y;
}

// The four bands of `rect` around `hole` (which lies inside it): above and below it across the whole
// width, left and right of it beside it. Some may be empty.
inline std::array<SDL_Rect, 4> RingAround(const SDL_Rect& rect, const SDL_Rect& hole) {
    const int right = rect.x + rect.w, bottom = rect.y + rect.h;
    return {SDL_Rect{rect.x, rect.y, rect.w, hole.y - rect.y},
            SDL_Rect{rect.x, hole.y + hole.h, rect.w, bottom - hole.y - hole.h},
            SDL_Rect{rect.x, hole.y, hole.x - rect.x, hole.h},
            SDL_Rect{hole.x + hole.w, hole.y, right - hole.x - hole.w, hole.h}};
}

}  // namespace verdel::platform
