// A small anti-aliased painter for the generated pictures: circles, rings, arcs, ellipses, rounded
// rectangles, thick lines, polygons, alpha masks (rendered text) and per-pixel shades, blended "over" onto a
// transparent RGBA picture.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Texture.hpp"

namespace verdel::assets {

class FaceCanvas {
public:
    struct Ink {
        float r = 0, g = 0, b = 0, a = 1;  // straight (not premultiplied) colour, 0..1
        Ink WithAlpha(float alpha) const { return {r, g, b, a * alpha}; }
    };
    static Ink Hex(unsigned rgb, float alpha = 1) {
        return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, alpha};
    }
    struct Point {
        float x = 0, y = 0;
    };
    // Coverage in 0..1 for a block of pixels whose top-left pixel lands on (left, top) of the canvas.
    struct Mask {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<float> coverage;
        float At(int x, int y) const { return coverage[static_cast<std::size_t>(y) * width + x]; }
    };

    FaceCanvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Back to a transparent picture.
    void Clear() { std::fill(rgba_.begin(), rgba_.end(), 0.f); }

    // Coordinates are in pixels with (0, 0) at the top-left corner of the picture; pixel centres sit at
    // half-integers. Edges are anti-aliased over about one pixel.
    void Circle(float cx, float cy, float radius, Ink ink);
    void Ring(float cx, float cy, float radius, float thickness, Ink ink);
    void Ellipse(float cx, float cy, float rx, float ry, float angle, Ink ink);
    void RoundRect(float x0, float y0, float x1, float y1, float radius, Ink ink);
    void RoundRectFrame(float x0, float y0, float x1, float y1, float radius, float thickness, Ink ink);
    // A straight stroke with round ends.
    void Line(float x0, float y0, float x1, float y1, float thickness, Ink ink);
    void Polygon(const std::vector<Point>& points, Ink ink);
    void Paint(const Mask& mask, Ink ink);
    // A stroke along the circle from angle `from` to `to` (radians, clockwise on screen from the +x axis,
    // `to` > `from`), with round ends.
    void Arc(float cx, float cy, float radius, float thickness, float from, float to, Ink ink);
    // Blends shade(x, y), an Ink for the pixel centre (x, y), over every pixel of the box [x0, x1) x [y0, y1)
    // (clipped to the picture): for washes, gradients and shapes given by a formula.
    template <class ShadeAt>
    void Shade(int x0, int y0, int x1, int y1, ShadeAt shade) {
        for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) {
                const Ink ink = shade(x + 0.5f, y + 0.5f);
                Blend(x, y, ink, 1);
            }
    }
    // Multiplies every pixel of the box [x0, x1) x [y0, y1) by keep(x, y) in 0..1, taken at the pixel
    // centre: fades and soft edges.
    template <class KeepAt>
    void Keep(int x0, int y0, int x1, int y1, KeepAt keep) {
        for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) {
                const float k = keep(x + 0.5f, y + 0.5f);
                float* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
                for (int c = 0; c < 4; ++c) p[c] *= k;
            }
    }
    // Cuts the ink of `stencil` (a picture of the same size) out of this one: each pixel keeps 1 - the
    // stencil's alpha of itself.
    void Cut(const FaceCanvas& stencil);
    // Blends `layer` over this picture with its top-left corner at (left, top).
    void Place(const FaceCanvas& layer, int left, int top);

    // The picture as a texture. Fully transparent pixels take the colour of nearby ink, so that filtering
    // when the texture is scaled does not darken the edges of the shapes.
    platform::TexturePtr ToTexture(std::string name) const;

private:
    // Blends `ink` with coverage clamp(0.5 - distance) over the pixels of the box, where `distance` is the
    // signed distance in pixels from the shape's edge (negative inside).
    template <class Distance>
    void Fill(float x0, float y0, float x1, float y1, Distance distance, Ink ink);
    // Inline: every shape and shade ends here, once per pixel.
    void Blend(int x, int y, Ink ink, float coverage) {
        const float a = ink.a * coverage;
        if (a <= 0) return;
        float* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        const float keep = 1 - a;
        p[0] = ink.r * a + p[0] * keep;
        p[1] = ink.g * a + p[1] * keep;
        p[2] = ink.b * a + p[2] * keep;
        p[3] = a + p[3] * keep;
    }

    int width_, height_;
    std::vector<float> rgba_;  // premultiplied
};

}  // namespace verdel::assets
