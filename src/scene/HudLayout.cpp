#include "HudLayout.hpp"

#include <algorithm>

namespace verdel::scene {

namespace {
// Portrait: where the pause button and the other buttons sit in the bottom bar (shares of its width and
// height): the pause button at the left, the others sharing the rest.
constexpr float kBarButtonTop = 0.18f, kBarButtonBottom = 0.82f;
constexpr float kPauseLeft = 0.02f, kPauseRight = 0.125f;
constexpr float kButtonsLeft = 0.145f, kButtonsRight = 0.985f, kButtonGap = 0.015f;
// Landscape: a column's width is this share of the window's width, but no more than this share of its
// height (a very wide window would otherwise get very wide columns).
constexpr float kColumnWidthShare = 0.17f, kColumnHeightShare = 0.36f;
constexpr float kStripShare = 0.30f;     // the top strip's height, of the column's width
constexpr float kColumnPadding = 0.08f;  // the margin inside a column, of its width
}  // namespace

HudLayout::HudLayout(int width, int height)
    : width_(static_cast<float>(std::max(width, 1))),
      height_(static_cast<float>(std::max(height, 1))),
      landscape_(width > height) {
    if (landscape_) {
        column_ = std::min(width_ * kColumnWidthShare, height_ * kColumnHeightShare);
        strip_ = column_ * kStripShare;
    }
}

HudLayout::Box HudLayout::Pixels(float left, float top, float right, float bottom) const {
    return {{left / width_, top / height_}, {right / width_, bottom / height_}};
}

HudLayout::Box HudLayout::CounterBar() const {
    if (!landscape_) return {{0, 0}, {1, kBarShare}};
    return Pixels(0, strip_, column_, height_);
}

HudLayout::Box HudLayout::ButtonBar() const {
    if (!landscape_) return {{0, 1 - kBarShare}, {1, 1}};
    return Pixels(width_ - column_, strip_, width_, height_);
}

HudLayout::Box HudLayout::HeadStrip() const {
    if (!landscape_) return {{0, kBarShare}, {1, kBarShare + kHeadShare}};
    return Pixels(0, 0, column_, strip_);
}

HudLayout::Insets HudLayout::Board() const {
    if (!landscape_) return {.top = kBarShare + kHeadShare, .bottom = kBarShare};
    return {.left = column_ / width_, .right = column_ / width_};
}

float HudLayout::CellHeight(int counters) const {
    const float room = height_ - strip_ - 2 * column_ * kColumnPadding;
    return std::min(room / static_cast<float>(std::max(counters, 1)), column_ * 0.62f);
}

float HudLayout::ButtonHeight(int buttons) const {
    // The buttons and the gaps between them (each 0.28 of a button) fill the column at most.
    const float room = height_ - strip_ - 2 * column_ * kColumnPadding;
    const float n = static_cast<float>(std::max(buttons, 1));
    return std::min(column_ * 0.30f, room / (n + 0.28f * (n - 1)));
}

HudLayout::Box HudLayout::Counter(int index, int count) const {
    count = std::max(count, 1);
    if (!landscape_) {
        const float n = static_cast<float>(count);
        return {{static_cast<float>(index) / n, 0}, {static_cast<float>(index + 1) / n, kBarShare}};
    }
    // A stack of cells in the middle of the column.
    const float cell = CellHeight(count);
    const float top =
        strip_ + (height_ - strip_ - cell * static_cast<float>(count)) / 2 + cell * static_cast<float>(index);
    return Pixels(0, top, column_, top + cell);
}

HudLayout::Box HudLayout::PauseButton() const {
    if (!landscape_) {
        const float top = 1 - kBarShare * (1 - kBarButtonTop),
                    bottom = 1 - kBarShare * (1 - kBarButtonBottom);
        return {{kPauseLeft, top}, {kPauseRight, bottom}};
    }
    // In the top strip over the column of buttons, as wide as they are.
    const float pad = column_ * kColumnPadding;
    return Pixels(width_ - column_ + pad, strip_ * 0.14f, width_ - pad, strip_ * 0.86f);
}

HudLayout::Box HudLayout::Button(int index, int count) const {
    count = std::max(count, 1);
    if (!landscape_) {
        const float step = (kButtonsRight - kButtonsLeft) / static_cast<float>(count);
        const float left = kButtonsLeft + step * static_cast<float>(index);
        const float top = 1 - kBarShare * (1 - kBarButtonTop),
                    bottom = 1 - kBarShare * (1 - kBarButtonBottom);
        return {{left, top}, {left + step - kButtonGap, bottom}};
    }
    const float button = ButtonHeight(count), gap = ButtonGap(count);
    const float stack = button * static_cast<float>(count) + gap * static_cast<float>(count - 1);
    const float top = strip_ + (height_ - strip_ - stack) / 2 + (button + gap) * static_cast<float>(index);
    const float pad = column_ * kColumnPadding;
    return Pixels(width_ - column_ + pad, top, width_ - pad, top + button);
}

// Text follows the height of a counter's cell (the bar's in portrait), but stays readable in a tiny window
// and modest in a huge one.
int HudLayout::CaptionSize(int counters) const {
    const float cell = landscape_ ? CellHeight(counters) : height_ * kBarShare;
    return std::clamp(static_cast<int>(cell * 0.24f), 9, 40);
}

int HudLayout::ValueSize(int counters) const {
    const float cell = landscape_ ? CellHeight(counters) : height_ * kBarShare;
    return std::clamp(static_cast<int>(cell * 0.36f), 11, 64);
}

int HudLayout::ButtonSize(int buttons) const {
    // The words fit the narrower of the button's height and its width ("New game" is the longest).
    const Box box = Button(0, buttons);
    const float wide = (box.max.x - box.min.x) * width_, high = (box.max.y - box.min.y) * height_;
    return std::clamp(static_cast<int>(std::min(high * 0.40f, wide * 0.15f)), 9, 36);
}

}  // namespace verdel::scene
