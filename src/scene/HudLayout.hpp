// Where the game screen's HUD goes in a window of a given size. Portrait (and square): a bar of counters
// along the top with the head picture's strip under it, and a bar of buttons along the bottom. Landscape: a
// column on the left with the head picture over the counters, and a column on the right with the pause
// button over the other buttons, so the board between them gets the window's whole height. Any number of
// counters and buttons share their bar or column evenly.
#pragma once

#include "platform/Math.hpp"

namespace verdel::scene {

class HudLayout {
public:
    // A rectangle in shares of the window: (0, 0) its top-left corner, (1, 1) its bottom-right.
    struct Box {
        platform::Vec2 min, max;
        friend bool operator==(const Box&, const Box&) = default;
    };
    // What the HUD takes of the window around the board: shares of its height at the top and the bottom, of
    // its width at the left and the right.
    struct Insets {
        float top = 0, bottom = 0, left = 0, right = 0;
    };

    // Portrait: the share of the window's height each bar takes, and the head picture's strip under the top
    // bar.
    static constexpr float kBarShare = 0.11f;
    static constexpr float kHeadShare = 0.075f;
    // Portrait: the share of the window's height left to the board.
    static constexpr float kPortraitBoardShare = 1 - 2 * kBarShare - kHeadShare;

    HudLayout(int width, int height);

    bool Landscape() const { return landscape_; }
    Box CounterBar() const;
    Box ButtonBar() const;
    Box Counter(int index, int count) const;
    Box PauseButton() const;
    Box Button(int index, int count) const;
    // Where the head picture shows: over the table, never under a bar.
    Box HeadStrip() const;
    Insets Board() const;

    // Font sizes, in pixels, of the counters' captions and values and of the buttons' words.
    int CaptionSize(int counters) const;
    int ValueSize(int counters) const;
    int ButtonSize(int buttons) const;

private:
    // Landscape: the height of one counter cell and of one button, in pixels.
    float CellHeight(int counters) const;
    float ButtonHeight(int buttons) const;
    float ButtonGap(int buttons) const { return ButtonHeight(buttons) * 0.28f; }
    Box Pixels(float left, float top, float right, float bottom) const;

    float width_, height_;
    bool landscape_;
    float column_ = 0;  // landscape: each column's width in pixels
    float strip_ = 0;   // landscape: the height of the columns' top strip (head picture, pause button)
};

}  // namespace verdel::scene
