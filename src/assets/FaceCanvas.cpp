/*
 * Rasterizes shapes by turning the signed distance from a pixel centre to the shape's edge into
 * coverage, then blending the ink over a premultiplied float picture. Most shapes hand a bounding
 * box and a distance function to Fill; rounded rectangles, frames and polygons run their own loops
 * to skip needless measuring. A shape must visit each pixel at most once, because a second blend
 * would make translucent ink heavier. Whole canvases combine through Cut and Place, and ToTexture
 * finally converts the result to straight 8-bit colour.
 */
#include "assets/FaceCanvas.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace verdel::assets {

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// std::hypot guards against overflow at a high price; these lengths are small.
float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Squared distance from p to the segment ab.
float SegmentDistanceSq(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float lengthSq = dx * dx + dy * dy;
    // Clamping t to the segment makes points past an end measure to that end, which is what gives
    // strokes their round caps. A segment of zero length counts as a single point instead of
    // dividing by zero.
    float t = lengthSq > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / lengthSq) : 0;
    float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return ex * ex + ey * ey;
}

// Distance from p to the segment ab.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    return std::sqrt(SegmentDistanceSq(px, py, ax, ay, bx, by));
}

// Signed distance to the outline, negative inside. The box is shrunk by the radius to a core, the
// distance to that core is taken, and the radius is subtracted again. For a box from 0 to 10 with
// radius 2, the point (5, 1) has qx = -3 and qy = 1, giving 1 + 0 - 2 = -1: one pixel inside the
// top edge.
float RoundRectDistance(float px, float py, float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    // A radius larger than half a side would turn the core inside out, so it is cut to the shorter
    // half.
    radius = std::min({radius, hx, hy});
    float qx = std::abs(px - cx) - (hx - radius), qy = std::abs(py - cy) - (hy - radius);
    float outside = Length(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

}  // namespace

// The cast comes first so that the product is computed in size_t rather than int. All zeros is a
// fully transparent picture.
FaceCanvas::FaceCanvas(int width, int height)
    : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height * 4, 0.f) {}

template <class Distance>
void FaceCanvas::Fill(float x0, float y0, float x1, float y1, Distance distance, Ink ink) {
    // The box grows by a pixel on each side to hold the soft edge, then is clipped to the picture.
    // A shape wholly outside leaves an empty range, and Blend, which checks no bounds, is not
    // called.
    int left = std::max(0, static_cast<int>(std::floor(x0 - 1)));
    int top = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    int right = std::min(width_ - 1, static_cast<int>(std::ceil(x1 + 1)));
    int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(y1 + 1)));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            // A centre exactly on the edge gets half coverage, one 0.25 pixels inside gets 0.75,
            // and one half a pixel or more outside gets none.
            float coverage = Clamp01(0.5f - distance(x + 0.5f, y + 0.5f));
            if (coverage > 0) Blend(x, y, ink, coverage);
        }
}

void FaceCanvas::Circle(float cx, float cy, float radius, Ink ink) {
    Fill(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [=](float x, float y) { return Length(x - cx, y - cy) - radius; }, ink);
}

void FaceCanvas::Ring(float cx, float cy, float radius, float thickness, Ink ink) {
    float outer = radius + thickness / 2;
    // Taking the absolute distance to the middle circle folds both sides together, so a single
    // test shapes the inner and outer edges.
    Fill(
        cx - outer, cy - outer, cx + outer, cy + outer,
        [=](float x, float y) { return std::abs(Length(x - cx, y - cy) - radius) - thickness / 2; }, ink);
}

void FaceCanvas::Ellipse(float cx, float cy, float rx, float ry, float angle, Ink ink) {
    float c = std::cos(angle), s = std::sin(angle);
    // The longer radius bounds the ellipse at every angle, so the box needs no rotation.
    float extent = std::max(rx, ry);
    Fill(
        cx - extent, cy - extent, cx + extent, cy + extent,
        [=](float x, float y) {
            // Turns the pixel into the ellipse's own axes, where rx and ry apply directly. Both
            // radii must be above zero because they divide below.
            float u = (x - cx) * c + (y - cy) * s, v = -(x - cx) * s + (y - cy) * c;
            // k0 is 1 on the outline and k1 turns the excess into pixels. With both radii 10 and a
            // point 12 away, k0 = 1.2 and k1 = 0.12, so the distance is 1.2 * 0.2 / 0.12 = 2. At
            // the exact centre k1 is 0, and the shorter radius stands in as the depth.
            float k0 = Length(u / rx, v / ry);
            float k1 = Length(u / (rx * rx), v / (ry * ry));
            // First-order distance estimate; exact enough for the one-pixel edge ramp.
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
        },
        ink);
}

void FaceCanvas::RoundRect(float x0, float y0, float x1, float y1, float radius, Ink ink) {
    // The same pixels as Fill over the box, but a row clear of the corners is measured only near its two
    // ends: a pixel whose centre lies a pixel or more inside both straight edges is fully covered (tiles and
    // panels are mostly inside).
    const float r = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
    const int left = std::max(0, static_cast<int>(std::floor(x0 - 1)));
    const int top = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    const int right = std::min(width_ - 1, static_cast<int>(std::ceil(x1 + 1)));
    const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(y1 + 1)));
    // First and last columns whose centres lie at least a pixel inside the sides. With x0 = 2 and
    // x1 = 10 they are 3 and 8, whose centres 3.5 and 8.5 are each 1.5 pixels in.
    const int innerLeft = std::max(left, static_cast<int>(std::ceil(x0 + 0.5f)));
    const int innerRight = std::min(right, static_cast<int>(std::floor(x1 - 1.5f)));
    for (int y = top; y <= bottom; ++y) {
        const float py = y + 0.5f;
        // The row must be a pixel beyond the corner curves at top and bottom. The last test turns
        // the shortcut off for boxes too narrow or too far clipped to have an inner run.
        const bool clear = py - y0 >= r + 1 && y1 - py >= r + 1 && innerLeft <= innerRight;
        for (int x = left; x <= right; ++x) {
            // The inner run is painted without measuring and leaves x one past its end, where
            // normal measuring resumes. If the run reached the clipped right side, x is now
            // outside the range and must not be painted.
            if (clear && x == innerLeft) {
                for (; x <= innerRight; ++x) Blend(x, y, ink, 1);
                if (x > right) break;
            }
            const float coverage = Clamp01(0.5f - RoundRectDistance(x + 0.5f, py, x0, y0, x1, y1, radius));
            if (coverage > 0) Blend(x, y, ink, coverage);
        }
    }
}

void FaceCanvas::RoundRectFrame(float x0, float y0, float x1, float y1, float radius, float thickness,
                                Ink ink) {
    const float h = thickness / 2;
    auto fill = [&](int x, int y) {
        const float distance = std::abs(RoundRectDistance(x + 0.5f, y + 0.5f, x0, y0, x1, y1, radius)) - h;
        const float coverage = Clamp01(0.5f - distance);
        if (coverage > 0) Blend(x, y, ink, coverage);
    };
    // The same pixels as a fill of the whole box, but a row clear of the corners is measured only near its
    // two ends: the rest of it lies more than a pixel inside the frame (a large frame is mostly inside).
    const float reach = radius + h + 1, inner = h + 1;
    const int left = std::max(0, static_cast<int>(std::floor(x0 - h - 1)));
    const int top = std::max(0, static_cast<int>(std::floor(y0 - h - 1)));
    const int right = std::min(width_ - 1, static_cast<int>(std::ceil(x1 + h + 1)));
    const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(y1 + h + 1)));
    // In a straight row the columns up to here cover the left side of the frame, including its
    // soft edge.
    const int leftEnd = std::min(right, static_cast<int>(std::ceil(x0 + inner)));
    // Starting after leftEnd keeps the two runs from overlapping in a narrow frame, where a shared
    // pixel would be blended twice.
    const int rightStart = std::max(leftEnd + 1, static_cast<int>(std::floor(x1 - inner)) - 1);
    for (int y = top; y <= bottom; ++y) {
        const float py = y + 0.5f;
        // Rows near the top or bottom edge or in a corner fail this test and are measured across
        // their full width.
        if (py - y0 > reach && y1 - py > reach) {
            for (int x = left; x <= leftEnd; ++x) fill(x, y);
            for (int x = rightStart; x <= right; ++x) fill(x, y);
        } else {
            for (int x = left; x <= right; ++x) fill(x, y);
        }
    }
}

// When both ends coincide this draws a dot as wide as the thickness.
void FaceCanvas::Line(float x0, float y0, float x1, float y1, float thickness, Ink ink) {
    float h = thickness / 2;
    Fill(
        std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h,
        [=](float x, float y) { return SegmentDistance(x, y, x0, y0, x1, y1) - h; }, ink);
}

void FaceCanvas::Polygon(const std::vector<Point>& points, Ink ink) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Row by row: the crossings of the row with the outline tell inside from outside, and only the edges
    // within half a pixel of the row can give a pixel partial coverage. Polygons are the painter's costliest
    // shape; this gives the same pixels as measuring every edge at every pixel, several times faster.
    const int left = std::max(0, static_cast<int>(std::floor(x0 - 1)));
    const int top = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    const int right = std::min(width_ - 1, static_cast<int>(std::ceil(x1 + 1)));
    const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(y1 + 1)));
    std::vector<float> crossings;
    std::vector<std::size_t> near;
    for (int row = top; row <= bottom; ++row) {
        const float y = row + 0.5f;
        crossings.clear();
        near.clear();
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            // Comparing both ends with the same strict test counts a vertex lying exactly on the
            // row consistently for its two edges. Horizontal edges never pass, so the division
            // cannot be by zero.
            if ((a.y > y) != (b.y > y)) crossings.push_back((b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x);
            if (std::min(a.y, b.y) - 0.5f <= y && y <= std::max(a.y, b.y) + 0.5f) near.push_back(i);
        }
        for (int column = left; column <= right; ++column) {
            const float x = column + 0.5f;
            bool inside = false;
            // Each crossing to the right of the pixel flips the state, the even-odd rule: an area
            // the outline encloses twice stays empty.
            for (float crossing : crossings)
                if (x < crossing) inside = !inside;
            // Any start above 0.25 means no edge within half a pixel.
            float nearestSq = 1;
            for (std::size_t i : near) {
                const Point& a = points[i];
                // Edge i joins point i to the one before it, the same pairing as in the loop that
                // filled `near`; point 0 pairs with the last point and closes the outline.
                const Point& b = points[i == 0 ? points.size() - 1 : i - 1];
                if (std::min(a.x, b.x) - 0.5f <= x && x <= std::max(a.x, b.x) + 0.5f)
                    nearestSq = std::min(nearestSq, SegmentDistanceSq(x, y, a.x, a.y, b.x, b.y));
            }
            // Farther than half a pixel from every edge: wholly in or out.
            const float nearest = nearestSq < 0.25f ? std::sqrt(nearestSq) : 1.f;
            // With nearest at 1, inside clamps to full coverage and outside to none. An edge 0.2
            // pixels away gives 0.7 inside and 0.3 outside, so the ramp runs smoothly across the
            // outline.
            const float coverage = Clamp01(0.5f - (inside ? -nearest : nearest));
            if (coverage > 0) Blend(column, row, ink, coverage);
        }
    }
}

void FaceCanvas::Arc(float cx, float cy, float radius, float thickness, float from, float to, Ink ink) {
    const float h = thickness / 2, outer = radius + h;
    // Keeping the middle angle and half the span reduces the sector test to one comparison of
    // absolute values.
    const float middle = (from + to) / 2, half = (to - from) / 2;
    const float ax = cx + std::cos(from) * radius, ay = cy + std::sin(from) * radius;
    const float bx = cx + std::cos(to) * radius, by = cy + std::sin(to) * radius;
    Fill(
        cx - outer, cy - outer, cx + outer, cy + outer,
        [=](float x, float y) {
            // Inside the arc's sector: distance to the circle; outside it: to the nearer end.
            float angle = std::atan2(y - cy, x - cx) - middle;
            // Folds the difference into -pi..pi, so arcs may cross the jump in atan2. For an arc
            // from 3 to 4 the middle is 3.5; a point at -2.5 differs by -6, which folds to about
            // 0.28 and lies within the half span of 0.5.
            angle = std::remainder(angle, 2 * std::numbers::pi_v<float>);
            if (std::abs(angle) <= half) return std::abs(Length(x - cx, y - cy) - radius) - h;
            return std::min(Length(x - ax, y - ay), Length(x - bx, y - by)) - h;
        },
        ink);
}

void FaceCanvas::Cut(const FaceCanvas& stencil) {
    // Pictures of different sizes have no matching pixels, so the call leaves this one unchanged.
    if (stencil.width_ != width_ || stencil.height_ != height_) return;
    for (std::size_t i = 0; i < rgba_.size(); i += 4) {
        const float keep = 1 - stencil.rgba_[i + 3];
        // Colour is premultiplied, so it has to shrink together with alpha to keep its hue.
        for (std::size_t c = 0; c < 4; ++c) rgba_[i + c] *= keep;
    }
}

void FaceCanvas::Place(const FaceCanvas& layer, int left, int top) {
    // The loops cover only the overlap, so the layer may hang over any side or start at a negative
    // position.
    for (int y = std::max(0, top); y < std::min(height_, top + layer.height_); ++y)
        for (int x = std::max(0, left); x < std::min(width_, left + layer.width_); ++x) {
            const float* from =
                &layer.rgba_[(static_cast<std::size_t>(y - top) * layer.width_ + x - left) * 4];
            if (from[3] <= 0) continue;
            float* to = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            const float keep = 1 - from[3];
            // The layer's colour already includes its alpha, so only the picture below is scaled.
            // Alpha 0.6 over 0.5 gives 0.6 + 0.5 * 0.4 = 0.8.
            for (int c = 0; c < 4; ++c) to[c] = from[c] + to[c] * keep;
        }
}

// Parts of the mask that fall outside the picture are skipped row by row and pixel by pixel, so
// text may run over the border.
void FaceCanvas::Paint(const Mask& mask, Ink ink) {
    for (int y = 0; y < mask.height; ++y) {
        int cy = mask.top + y;
        if (cy < 0 || cy >= height_) continue;
        for (int x = 0; x < mask.width; ++x) {
            int cx = mask.left + x;
            if (cx >= 0 && cx < width_) Blend(cx, cy, ink, mask.At(x, y));
        }
    }
}

platform::TexturePtr FaceCanvas::ToTexture(std::string name) const {
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    auto texture = std::make_shared<platform::Texture>(std::move(name), width_, height_);
    // Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<std::uint32_t>(Clamp01(v) * 255.f + 0.5f); };
    bool anyTransparent = false;
    for (std::size_t i = 0; i < count; ++i) {
        const float* p = &rgba_[i * 4];
        // Texture colour is straight, so partly covered pixels are divided by their alpha below.
        // Blank pixels are skipped, which also avoids dividing by zero.
        const float a = p[3];
        if (a <= 0) {
            anyTransparent = true;
            continue;
        }
        // Opaque pixels (all of an opaque picture) need no division: their colour is stored as it is.
        texture->pixels[i] = a >= 1 ? platform::PackRgba(static_cast<std::uint8_t>(byte(p[0])),
                                                         static_cast<std::uint8_t>(byte(p[1])),
                                                         static_cast<std::uint8_t>(byte(p[2])), 255)
                                    : platform::PackRgba(static_cast<std::uint8_t>(byte(p[0] / a)),
                                                         static_cast<std::uint8_t>(byte(p[1] / a)),
                                                         static_cast<std::uint8_t>(byte(p[2] / a)),
                                                         static_cast<std::uint8_t>(byte(a)));
    }
    // A picture without blank pixels has no colours to fill in.
    if (!anyTransparent) return texture;
    // Transparent pixels next to ink take the average colour of their inked neighbours (alpha stays 0).
    std::vector<std::uint32_t> source = texture->pixels;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            std::uint32_t& out = texture->pixels[static_cast<std::size_t>(y) * width_ + x];
            // Zero marks a pixel that was skipped above, which relies on the new texture starting
            // out zeroed.
            if (out != 0) continue;
            std::uint32_t sum[3] = {0, 0, 0}, n = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(height_ - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(width_ - 1, x + 1); ++nx) {
                    std::uint32_t q = source[static_cast<std::size_t>(ny) * width_ + nx];
                    // Only neighbours with alpha in the top byte count. The 3 x 3 block is clipped
                    // at the borders, and a pixel with no inked neighbour stays zero.
                    if ((q >> 24) == 0) continue;
                    sum[0] += q & 255, sum[1] += (q >> 8) & 255, sum[2] += (q >> 16) & 255;
                    ++n;
                }
            // Two inked neighbours with red 200 and 100 give red 150.
            if (n > 0)
                out = platform::PackRgba(static_cast<std::uint8_t>(sum[0] / n),
                                         static_cast<std::uint8_t>(sum[1] / n),
                                         static_cast<std::uint8_t>(sum[2] / n), 0);
        }
    return texture;
}

}  // namespace verdel::assets
