// A line of UTF-8 text drawn in its object's RectLayout: colour, font size in pixels, alignment within the
// rectangle and a bold flag. The backend renders it (FontRasterizer) when it draws the widgets.
#pragma once

#include <string>

#include "Component.hpp"
#include "Math.hpp"

namespace verdel::platform {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextAlignment {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    friend bool operator==(const TextAlignment&, const TextAlignment&) = default;
};

class Text : public ComponentOf<Text> {
public:
    struct Settings {
        std::string text;
        Color color{0, 0, 0, 1};
        int fontSize = 14;  // pixels per em
        TextAlignment alignment;
        bool bold = false;
    };
    Text() = default;
    explicit Text(Settings settings) : settings_(std::move(settings)) {}

    const std::string& GetText() const { return settings_.text; }
    void SetText(std::string text) { ChangeLook(settings_.text, std::move(text)); }
    Color GetColor() const { return settings_.color; }
    void SetColor(Color color) { ChangeLook(settings_.color, color); }
    int FontSize() const { return settings_.fontSize; }
    void SetFontSize(int pixels) { ChangeLook(settings_.fontSize, pixels); }
    TextAlignment Alignment() const { return settings_.alignment; }
    void SetAlignment(TextAlignment alignment) { ChangeLook(settings_.alignment, alignment); }
    bool Bold() const { return settings_.bold; }
    void SetBold(bool bold) { ChangeLook(settings_.bold, bold); }

private:
    Settings settings_;
};

}  // namespace verdel::platform
