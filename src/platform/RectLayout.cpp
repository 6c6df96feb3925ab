#include "RectLayout.hpp"

#include "Engine.hpp"

namespace verdel::platform {

namespace {

void CollectWidgets(SceneObject& object, std::vector<RectLayout*>& out) {
    if (!object.IsAlive() || !object.ActiveSelf()) return;
    if (RectLayout* layout = object.Get<RectLayout>()) out.push_back(layout);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectWidgets(object.Child(i), out);
}

}  // namespace

PixelRect RectLayout::ParentRect() const {
    if (const SceneObject* parent = Owner().Parent())
        if (const RectLayout* layout = parent->Get<RectLayout>()) return layout->ScreenRect();
    const Screen& screen = GetEngine().GetScreen();
    return {0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

Vec2 RectLayout::SizeIn(const PixelRect& parent) const {
    const Settings& s = settings_;
    return {parent.width * (s.anchorMax.x - s.anchorMin.x) + s.sizeDelta.x,
            parent.height * (s.anchorMax.y - s.anchorMin.y) + s.sizeDelta.y};
}

PixelRect RectLayout::Rect() const {
    const Vec2 size = SizeIn(ParentRect());
    return {-settings_.pivot.x * size.x, -settings_.pivot.y * size.y, size.x, size.y};
}

PixelRect RectLayout::ScreenRect() const {
    const PixelRect parent = ParentRect();
    const Settings& s = settings_;
    const Vec2 size = SizeIn(parent);
    // The pivot's point of the anchor rectangle, moved by the offset.
    const float pivotX = parent.x +
                         parent.width * (s.anchorMin.x + (s.anchorMax.x - s.anchorMin.x) * s.pivot.x) +
                         s.anchoredPosition.x;
    const float pivotY = parent.y +
                         parent.height * (s.anchorMin.y + (s.anchorMax.y - s.anchorMin.y) * s.pivot.y) +
                         s.anchoredPosition.y;
    return {pivotX - s.pivot.x * size.x, pivotY - s.pivot.y * size.y, size.x, size.y};
}

void RectLayout::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const PixelRect parent = ParentRect();
    if (axis == Axis::Horizontal)
        settings_.sizeDelta.x = size - parent.width * (settings_.anchorMax.x - settings_.anchorMin.x);
    else
        settings_.sizeDelta.y = size - parent.height * (settings_.anchorMax.y - settings_.anchorMin.y);
}

std::vector<RectLayout*> RectLayout::InDrawOrder(Engine& engine) {
    std::vector<RectLayout*> widgets;
    for (std::size_t i = 0; i < engine.RootCount(); ++i) CollectWidgets(engine.Root(i), widgets);
    return widgets;
}

}  // namespace verdel::platform
