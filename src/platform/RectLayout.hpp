// The rectangle of a screen widget, placed relative to its parent's RectLayout (or to the screen when the
// parent object has none). Screen pixels, origin at the top-left corner, y growing downwards.
//
// Anchors are fractions of the parent's rectangle with (0, 0) at its top-left corner and (1, 1) at its
// bottom-right. The widget's size is the anchors' span of the parent plus sizeDelta; its pivot (fractions of
// its own rectangle, (0, 0) = top-left) sits at the pivot's point of the anchor rectangle moved by
// anchoredPosition. Widgets draw in hierarchy order, depth first (a parent before its children, earlier
// siblings before later ones, earlier roots before later ones): the last one drawn is the topmost.
#pragma once

#include <cstdint>
#include <vector>

#include "Component.hpp"
#include "Math.hpp"

namespace verdel::platform {

// A rectangle in pixels: the top-left corner and the size.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    // Edges included, so rectangles that touch share their border.
    bool Contains(Vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

enum class Axis { Horizontal, Vertical };

class RectLayout : public ComponentOf<RectLayout> {
public:
    struct Settings {
        Vec2 anchorMin{0.5f, 0.5f};
        Vec2 anchorMax{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 anchoredPosition{};
        Vec2 sizeDelta{100, 100};
        // Of a root widget: roots with a higher order draw over (and take touches before) those with a lower
        // one, whatever order they entered the scene in (views kept across scene loads stay on top).
        int sortOrder = 0;
    };
    RectLayout() = default;
    explicit RectLayout(Settings settings) : settings_(settings) {}

    Vec2 AnchorMin() const { return settings_.anchorMin; }
    void SetAnchorMin(Vec2 anchor) { Change(settings_.anchorMin, anchor); }
    Vec2 AnchorMax() const { return settings_.anchorMax; }
    void SetAnchorMax(Vec2 anchor) { Change(settings_.anchorMax, anchor); }
    Vec2 Pivot() const { return settings_.pivot; }
    void SetPivot(Vec2 pivot) { Change(settings_.pivot, pivot); }
    Vec2 AnchoredPosition() const { return settings_.anchoredPosition; }
    void SetAnchoredPosition(Vec2 position) { Change(settings_.anchoredPosition, position); }
    Vec2 SizeDelta() const { return settings_.sizeDelta; }
    int SortOrder() const { return settings_.sortOrder; }
    void SetSizeDelta(Vec2 sizeDelta) { Change(settings_.sizeDelta, sizeDelta); }

    // The rectangle in its own space: the size, with the corner given relative to the pivot
    // (x = -pivot.x * width, y = -pivot.y * height).
    PixelRect Rect() const;
    // The rectangle on the screen, through the parents and the engine's screen size.
    PixelRect ScreenRect() const;
    // The same, given the screen rectangle of the parent's RectLayout (of the screen, without one).
    PixelRect ScreenRectIn(const PixelRect& parent) const;
    // The RectLayout of the parent object, if it has one (else the widget is placed on the screen).
    const RectLayout* ParentLayout() const;
    // Sets the size along one axis without moving the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The widgets of the scene on objects active in the hierarchy, in drawing order (topmost last). The
    // list is the engine's, kept while the scene stays as it is; it holds until the next call.
    static const std::vector<RectLayout*>& InDrawOrder(Engine& engine);
    // Counts the changes of any widget's settings: with the scene version and the screen's size, what
    // decides every widget's screen rectangle (a key for what was worked out from them).
    static std::uint64_t Changes() { return changes_; }

protected:
    void OnEnterScene() override;
    void OnLeaveScene() override;

private:
    // The parent's screen rectangle, or the whole screen.
    PixelRect ParentRect() const;
    Vec2 SizeIn(const PixelRect& parent) const;

    // A setting set to what it is changes nothing, and counts as no change.
    static void Change(Vec2& setting, Vec2 value) {
        if (setting == value) return;
        setting = value;
        ++changes_;
    }

    Settings settings_;
    inline static std::uint64_t changes_ = 0;
};

}  // namespace verdel::platform
