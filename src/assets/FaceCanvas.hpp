// A small anti-aliased painter for the generated tile faces: circles, rings, ellipses, rounded rectangles,
// thick lines, polygons and alpha masks (rendered text), blended "over" onto a transparent RGBA picture.
#pragma once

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

    // The picture as a texture. Fully transparent pixels take the colour of nearby ink, so that filtering
    // when the texture is scaled does not darken the edges of the shapes.
    platform::TexturePtr ToTexture(std::string name) const;

private:
    // Blends `ink` with coverage clamp(0.5 - distance) over the pixels of the box, where `distance` is the
    // signed distance in pixels from the shape's edge (negative inside).
    template <class Distance>
    void Fill(float x0, float y0, float x1, float y1, Distance distance, Ink ink);
    void Blend(int x, int y, Ink ink, float coverage);

    int width_, height_;
    std::vector<float> rgba_;  // premultiplied
};

}  // namespace verdel::assets
