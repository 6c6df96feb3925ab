// Text painted on a FaceCanvas: lines in the engine's fonts, sized to fit a box and centred on a point, and
// built-in stroke capitals and digits for when no font is installed at all.
#pragma once

#include <optional>
#include <string_view>

#include "assets/FaceCanvas.hpp"
#include "platform/FontRasterizer.hpp"

namespace verdel::assets {

class Lettering {
public:
    using Ink = FaceCanvas::Ink;

    // `fonts` may be null: every call then draws with the built-in strokes or reports that it drew nothing.
    Lettering(FaceCanvas& canvas, platform::FontRasterizer* fonts) : canvas_(canvas), fonts_(fonts) {}

    bool HasCjk() const { return fonts_ && fonts_->Has(platform::FontFace::Cjk); }
    // Whether Latin text is drawn with a font (the regular or the bold face) rather than with strokes.
    bool HasLatin() const;

    // The pixel size at which `sample`'s ink fits a box of boxWidth x boxHeight.
    std::optional<int> FitSize(platform::FontFace face, std::string_view sample, float boxWidth,
                               float boxHeight) const;

    // The size of the ink drawn.
    struct Extent {
        float width = 0, height = 0;
    };

    // Draws text with its ink centred on (cx, cy). `embolden` thickens the strokes by that many pixels.
    // No value when the face is missing or the text has no ink.
    std::optional<Extent> Text(platform::FontFace face, std::string_view text, float cx, float cy,
                               int pixelSize, Ink ink, float embolden = 0);

    // Latin letters and digits with their ink centred on (cx, cy) and about `height` pixels tall: the bold
    // Latin font when there is one, else the built-in strokes.
    void Label(std::string_view text, float cx, float cy, float height, Ink ink, bool bold = true);

    // Latin text fitted into a box, centred on (cx, cy); without a font, the strokes when they have every
    // letter.
    void FittedLabel(std::string_view text, float cx, float cy, float boxWidth, float boxHeight, Ink ink);

    // Whether the built-in strokes can draw every character of `text` (letters in either case, digits,
    // spaces; other characters are left out when drawing).
    static bool CanStroke(std::string_view text);
    // Draws `text` with the built-in strokes, ink `height` pixels tall, centred on (cx, cy); lower-case
    // letters are drawn as capitals.
    void Strokes(std::string_view text, float cx, float cy, float height, Ink ink, bool bold);
    // The width of `text` drawn by Strokes at that height.
    static float StrokesWidth(std::string_view text, float height);

    FaceCanvas& Canvas() { return canvas_; }

private:
    // A missing bold face gives way to the regular one, and the other way round.
    platform::FontFace Available(platform::FontFace face) const;

    FaceCanvas& canvas_;
    platform::FontRasterizer* fonts_;
};

}  // namespace verdel::assets
