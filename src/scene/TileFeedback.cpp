#include "TileFeedback.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Physics.hpp"

namespace verdel::scene {

using platform::Color;
using platform::Renderer;
using platform::SceneObject;
using BoardStatus = LayoutBoardManager::BoardStatusValues;
using Status = MahjongPiece::Status;

namespace {

constexpr Color kClear{0, 0, 0, 0};

// Writes the colour only when it differs: every write counts as a change of the picture, and an unchanged
// board must not be drawn again.
void SetColorIfChanged(platform::Material& material, const char* property, Color color) {
    if (material.HasProperty(property) && material.GetColor(property) != color)
        material.SetColor(property, color);
}

Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// Copies the renderers of `from`'s subtree (but those of the cues, `skip`) onto a tree of new objects under
// `to`, noting each copy and its colour.
void CopyPicture(const SceneObject& from, SceneObject& to, const std::array<const SceneObject*, 2>& skip,
                 std::vector<platform::Ref<Renderer>>& renderers, std::vector<Color>& colors) {
    for (std::size_t i = 0; i < from.ChildCount(); ++i) {
        const SceneObject& child = from.Child(i);
        if (std::find(skip.begin(), skip.end(), &child) != skip.end() || !child.ActiveSelf()) continue;
        SceneObject& copy = to.CreateChild(child.Name());
        copy.SetLocalPosition(child.LocalPosition());
        copy.SetLocalRotation(child.LocalRotation());
        copy.SetLocalScale(child.LocalScale());
        if (const Renderer* renderer = child.Get<Renderer>(); renderer && renderer->Enabled()) {
            Renderer& drawn = copy.Add<Renderer>(renderer->GetSettings());
            renderers.emplace_back(drawn);
            colors.push_back(drawn.GetMaterial().GetColor("_Color"));
        }
        CopyPicture(child, copy, skip, renderers, colors);
    }
}

}  // namespace

void TileFeedback::OnStart() {
    if (!settings_.game) return;
    settings_.game->onPairCompared = [self = platform::Ref<TileFeedback>(*this)](
                                         MahjongPiece& one, MahjongPiece& two, bool matched) {
        if (self) self->PairCompared(one, two, matched);
    };
}

void TileFeedback::OnDestroyed() {
    for (Leaving& leaving : leaving_)
        if (leaving.copy) GetEngine().Destroy(*leaving.copy);
    leaving_.clear();
}

void TileFeedback::OnFrame() {
    const double now = GetEngine().GetTime().RealTimeSinceStartup();
    ShadeLayers();
    ShowHover(FindHovered());
    ShowVeils(now);
    FadeLeaving(now);
}

void TileFeedback::PairCompared(MahjongPiece& one, MahjongPiece& two, bool matched) {
    const double now = GetEngine().GetTime().RealTimeSinceStartup();
    for (MahjongPiece* tile : {&one, &two}) {
        if (matched) {
            LeaveAsCopy(*tile, now);
            continue;
        }
        std::erase_if(flashes_, [tile](const Flash& flash) { return flash.tile.get() == tile; });
        flashes_.push_back({*tile, now});
    }
}

void TileFeedback::ShadeLayers() {
    const LayoutBoardManager* board = settings_.board.get();
    if (!board) return;
    // Tiles lie where they were laid: the layers change only with the board (tiles laid, taken, put back).
    if (board->Revision() == shadedRevision_) return;
    shadedRevision_ = board->Revision();
    for (const platform::Ref<MahjongPiece>& ref : board->Pieces()) {
        const MahjongPiece* tile = ref.get();
        const SceneObject* body = tile ? tile->Owner().Find(settings_.bodyPath) : nullptr;
        Renderer* renderer = body ? body->Get<Renderer>() : nullptr;
        if (!renderer) continue;
        const float layer =
            std::max(0.0f, std::round(-tile->Owner().LocalPosition().z / LayoutBoardManager::kLayerStep));
        const float lift = layer * settings_.layerLift;
        SetColorIfChanged(renderer->GetMaterial(), "_EmissionColor", {lift, lift, lift, 1});
    }
}

MahjongPiece* TileFeedback::FindHovered() {
    platform::Engine& engine = GetEngine();
    const LayoutBoardManager* board = settings_.board.get();
    const std::optional<platform::Vec2> pointer = engine.GetInput().Pointer();
    // Over a widget (a bar, a panel, a button) the pointer points at that, not at the board under it.
    if (!board || !pointer || engine.GetWidgetInput().PointerOnWidget()) return nullptr;
    if (board->BoardStatus() != BoardStatus::Loaded && board->BoardStatus() != BoardStatus::Playing)
        return nullptr;
    const platform::Camera* camera = platform::Camera::Main(engine);
    if (!camera) return nullptr;
    const PointedFor now{.pointer = pointer,
                         .board = board,
                         .boardRevision = board->Revision(),
                         .scene = engine.SceneVersion(),
                         .transforms = engine.TransformVersion(),
                         .width = engine.GetScreen().Width(),
                         .height = engine.GetScreen().Height(),
                         .camera = camera,
                         .fieldOfView = camera->FieldOfView(),
                         .lensShift = camera->LensShift()};
    if (pointedFor_ != now) {
        const auto hit = engine.GetPhysics().Raycast(camera->ScreenPointToRay(*pointer));
        MahjongPiece* tile = hit && hit->object ? hit->object->Get<MahjongPiece>() : nullptr;
        pointed_ = tile;
        pointedFree_ = tile && board->IsPieceAccessible(*tile);
        pointedFor_ = now;
    }
    MahjongPiece* tile = pointed_.get();
    if (!tile || !pointedFree_ || tile->GetStatus() == Status::Inactive) return nullptr;
    return tile;
}

void TileFeedback::ShowHover(MahjongPiece* tile) {
    if (tile) GetEngine().GetApplication().RequestCursor(platform::Cursor::Hand);
    if (tile == hovered_.get()) return;
    if (MahjongPiece* old = hovered_.get())
        if (Renderer* rim = PartRenderer(*old, settings_.rimPath))
            SetColorIfChanged(rim->GetMaterial(), "_Color", kClear);
    hovered_ = tile;
    if (tile)
        if (Renderer* rim = PartRenderer(*tile, settings_.rimPath))
            SetColorIfChanged(rim->GetMaterial(), "_Color", settings_.hoverRim);
}

Renderer* TileFeedback::PartRenderer(const MahjongPiece& tile, const std::string& path) const {
    const SceneObject* part = tile.Owner().Find(path);
    return part ? part->Get<Renderer>() : nullptr;
}

Color TileFeedback::VeilOf(const MahjongPiece& tile, double now) const {
    for (const Flash& flash : flashes_)
        if (flash.tile.get() == &tile) {
            const float left = 1 - static_cast<float>((now - flash.start) / settings_.mismatchSeconds);
            return WithAlpha(settings_.mismatchVeil, settings_.mismatchVeil.a * std::clamp(left, 0.0f, 1.0f));
        }
    if (&tile == hintOne_.get() || &tile == hintTwo_.get()) {
        // From its height down to its low point and back, once a period.
        const double phase = (now - hintStart_) / settings_.hintPeriod;
        const float wave = 0.5f + 0.5f * static_cast<float>(std::cos(2 * std::numbers::pi * phase));
        const float share = settings_.hintLowShare + (1 - settings_.hintLowShare) * wave;
        return WithAlpha(settings_.hintVeil, settings_.hintVeil.a * share);
    }
    return kClear;
}

void TileFeedback::ShowVeils(double now) {
    const auto [hintOne, hintTwo] =
        settings_.game ? settings_.game->HintTiles() : std::pair<MahjongPiece*, MahjongPiece*>{};
    if (hintOne != hintOne_.get() || hintTwo != hintTwo_.get()) {
        hintOne_ = hintOne;
        hintTwo_ = hintTwo;
        hintStart_ = now;
    }
    // A flash ends with its time, and at once when its tile is taken again (selected, or matched).
    std::erase_if(flashes_, [&](const Flash& flash) {
        return !flash.tile || now - flash.start >= settings_.mismatchSeconds ||
               flash.tile->GetStatus() != Status::Normal;
    });
    std::vector<platform::Ref<MahjongPiece>> shown = std::move(veiled_);
    for (const Flash& flash : flashes_) shown.push_back(flash.tile);
    for (MahjongPiece* tile : {hintOne_.get(), hintTwo_.get()})
        if (tile) shown.emplace_back(*tile);
    veiled_.clear();
    for (const platform::Ref<MahjongPiece>& ref : shown) {
        MahjongPiece* tile = ref.get();
        if (!tile || std::find(veiled_.begin(), veiled_.end(), tile) != veiled_.end()) continue;
        Renderer* veil = PartRenderer(*tile, settings_.veilPath);
        if (!veil) continue;
        const Color color = VeilOf(*tile, now);
        SetColorIfChanged(veil->GetMaterial(), "_Color", color);
        if (color.a > 0) veiled_.emplace_back(*tile);
    }
}

void TileFeedback::LeaveAsCopy(const MahjongPiece& tile, double now) {
    const SceneObject& original = tile.Owner();
    SceneObject& copy = GetEngine().CreateObject("Leaving Tile");
    copy.SetWorldPosition(original.WorldPosition());
    copy.SetLocalRotation(original.WorldRotation());
    copy.SetLocalScale(original.WorldScale());
    Leaving leaving{copy, original.WorldScale(), {}, {}, now};
    CopyPicture(original, copy, {original.Find(settings_.veilPath), original.Find(settings_.rimPath)},
                leaving.renderers, leaving.colors);
    leaving_.push_back(std::move(leaving));
}

void TileFeedback::FadeLeaving(double now) {
    for (Leaving& leaving : leaving_) {
        if (!leaving.copy) continue;
        const float t =
            std::clamp(static_cast<float>((now - leaving.start) / settings_.leaveSeconds), 0.0f, 1.0f);
        if (t >= 1) {
            GetEngine().Destroy(*leaving.copy);
            leaving.copy = nullptr;
            continue;
        }
        leaving.copy->SetLocalScale(leaving.scale * (1 - (1 - settings_.leaveScale) * t));
        for (std::size_t i = 0; i < leaving.renderers.size(); ++i)
            if (Renderer* renderer = leaving.renderers[i].get())
                SetColorIfChanged(renderer->GetMaterial(), "_Color",
                                  WithAlpha(leaving.colors[i], leaving.colors[i].a * (1 - t)));
    }
    std::erase_if(leaving_, [](const Leaving& leaving) { return !leaving.copy; });
}

}  // namespace verdel::scene
