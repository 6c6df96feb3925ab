#include "RectLayout.hpp"

#include <algorithm>

#include "Engine.hpp"

namespace verdel::platform {

namespace {

// The object's place in the scene tree: its root's index, then the index of each child on the way down.
void TreePath(const SceneObject& object, Engine& engine, std::vector<std::size_t>& path) {
    path.clear();
    const SceneObject* node = &object;
    for (; node->Parent(); node = node->Parent()) {
        const SceneObject& parent = *node->Parent();
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            if (&parent.Child(i) == node) path.push_back(i);
    }
    for (std::size_t i = 0; i < engine.RootCount(); ++i)
        if (&engine.Root(i) == node) path.push_back(i);
    // The root's sort order comes first, shifted so that it sorts as an unsigned number.
    const RectLayout* rootLayout = node->Get<RectLayout>();
    const int order = rootLayout ? rootLayout->SortOrder() : 0;
    path.push_back(static_cast<std::size_t>(static_cast<long long>(order) + (1LL << 31)));
    std::reverse(path.begin(), path.end());
}

}  // namespace

const RectLayout* RectLayout::ParentLayout() const {
    const SceneObject* parent = Owner().Parent();
    return parent ? parent->Get<RectLayout>() : nullptr;
}

PixelRect RectLayout::ParentRect() const {
    if (const RectLayout* layout = ParentLayout()) return layout->ScreenRect();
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

PixelRect RectLayout::ScreenRect() const { return ScreenRectIn(ParentRect()); }

PixelRect RectLayout::ScreenRectIn(const PixelRect& parent) const {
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
    Vec2 sizeDelta = settings_.sizeDelta;
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parent.width * (settings_.anchorMax.x - settings_.anchorMin.x);
    else
        sizeDelta.y = size - parent.height * (settings_.anchorMax.y - settings_.anchorMin.y);
    Change(settings_.sizeDelta, sizeDelta);
}

void RectLayout::OnEnterScene() { GetEngine().Layouts().push_back(this); }

void RectLayout::OnLeaveScene() { std::erase(GetEngine().Layouts(), this); }

const std::vector<RectLayout*>& RectLayout::InDrawOrder(Engine& engine) {
    // Only objects made, destroyed, switched on or off or moved to another parent, and layouts added, change
    // it (a root's sort order is set once): the order is kept until the scene version moves.
    Engine::KeptWidgetOrder& kept = engine.WidgetOrder();
    if (kept.known && kept.sceneVersion == engine.SceneVersion()) return kept.widgets;
    // Depth-first hierarchy order, from the layouts' own list rather than a walk of the whole scene (which
    // holds far more tiles than widgets).
    std::vector<std::pair<std::vector<std::size_t>, RectLayout*>> keyed;
    for (RectLayout* layout : engine.Layouts()) {
        if (!layout->IsAlive() || !layout->Owner().ActiveInHierarchy()) continue;
        keyed.emplace_back();
        TreePath(layout->Owner(), engine, keyed.back().first);
        keyed.back().second = layout;
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    kept.widgets.clear();
    kept.widgets.reserve(keyed.size());
    for (auto& [path, layout] : keyed) kept.widgets.push_back(layout);
    kept.sceneVersion = engine.SceneVersion();
    kept.known = true;
    return kept.widgets;
}

}  // namespace verdel::platform
