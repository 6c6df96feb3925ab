// How the board answers the player, drawn over the tiles and never changing the game: every tile's body
// lightens with its layer, so the height of a stack reads at a glance; the free tile under the mouse
// pointer takes a light shade and the hand cursor; a mismatched pair flushes dark red for a moment; a
// matched pair leaves as a copy of its picture that fades and shrinks; the hinted pair pulses, so a hint
// looks unlike a selection. Tile statuses are left alone: the cues are the veil quad in front of a tile's
// face, the glow of its body, and copies without a collider that touches pass through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/LayoutBoardManager.hpp"
#include "board/MahjongPiece.hpp"
#include "game/TileGameManager.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Renderer.hpp"
#include "platform/SceneObject.hpp"

namespace verdel::platform {
class Camera;
}  // namespace verdel::platform

namespace verdel::scene {

class TileFeedback : public platform::ComponentOf<TileFeedback> {
public:
    struct Settings {
        platform::Ref<LayoutBoardManager> board{};
        platform::Ref<TileGameManager> game{};
        // The parts of a tile the cues use, by path from the tile, the quads clear unless a cue shows: a
        // quad in front of everything on its face, one that only the rim around the face plate shows of,
        // and the body box whose glow tells the layer.
        std::string veilPath = "Veil";
        std::string rimPath = "Rim";
        std::string bodyPath = "Base";
        // Glow added to the body for each layer above the bottom one.
        float layerLift = 0.05f;
        // The rim of the tile under the pointer lights up, and its face stays as it is.
        platform::Color hoverRim{0.9f, 0.97f, 0.93f, 0.62f};
        // At its start; it fades out over mismatchSeconds.
        platform::Color mismatchVeil{0.5f, 0.02f, 0.02f, 0.62f};
        float mismatchSeconds = 0.45f;
        // At the pulse's height; at its low point the veil keeps hintLowShare of that opacity, so a hinted
        // tile never looks like a plain selected one.
        platform::Color hintVeil{1, 1, 0.94f, 0.5f};
        float hintLowShare = 0.5f;
        float hintPeriod = 0.8f;
        float leaveSeconds = 0.3f;
        float leaveScale = 0.55f;  // the leaving copy's size at the end, as a share of the tile's
    };
    TileFeedback() = default;
    explicit TileFeedback(Settings settings) : settings_(std::move(settings)) {}

    // The tile under the pointer that a touch would take, if any.
    MahjongPiece* HoveredTile() const { return hovered_.get(); }
    // The copies of removed tiles still fading out.
    std::size_t LeavingCount() const { return leaving_.size(); }

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.board);
        visit(settings_.game);
        visit(hovered_);
        visit(veiled_);
        visit(hintOne_);
        visit(hintTwo_);
        for (Flash& flash : flashes_) visit(flash.tile);
        for (Leaving& leaving : leaving_) {
            visit(leaving.copy);
            visit(leaving.renderers);
        }
    }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    struct Flash {
        platform::Ref<MahjongPiece> tile;
        double start;
    };
    // The copy of a removed tile's picture while it fades out.
    struct Leaving {
        platform::Ref<platform::SceneObject> copy;
        platform::Vec3 scale;
        std::vector<platform::Ref<platform::Renderer>> renderers;
        std::vector<platform::Color> colors;  // of each renderer, as the tile showed it
        double start;
    };

    void PairCompared(MahjongPiece& one, MahjongPiece& two, bool matched);
    void ShadeLayers();
    MahjongPiece* FindHovered();
    void ShowHover(MahjongPiece* tile);
    void ShowVeils(double now);
    platform::Color VeilOf(const MahjongPiece& tile, double now) const;
    platform::Renderer* PartRenderer(const MahjongPiece& tile, const std::string& path) const;
    void LeaveAsCopy(const MahjongPiece& tile, double now);
    void FadeLeaving(double now);

    // What decides the tile under the pointer: kept with the last one found (and whether it was free), so
    // that a frame in which none of it changed casts no ray.
    struct PointedFor {
        std::optional<platform::Vec2> pointer;
        const LayoutBoardManager* board = nullptr;
        std::uint64_t boardRevision = 0, scene = 0, transforms = 0;
        int width = 0, height = 0;
        const platform::Camera* camera = nullptr;
        float fieldOfView = 0;
        platform::Vec2 lensShift{};
        friend bool operator==(const PointedFor&, const PointedFor&) = default;
    };

    Settings settings_;
    std::optional<PointedFor> pointedFor_;
    platform::Ref<MahjongPiece> pointed_;  // the tile the pointer's ray hit first
    bool pointedFree_ = false;
    platform::Ref<MahjongPiece> hovered_;
    std::vector<Flash> flashes_;
    std::vector<platform::Ref<MahjongPiece>> veiled_;  // the tiles whose veil is not clear
    std::vector<Leaving> leaving_;
    platform::Ref<MahjongPiece> hintOne_, hintTwo_;  // the hint pair whose pulse runs, and since when
    double hintStart_ = 0;
    std::uint64_t shadedRevision_ = ~std::uint64_t{0};  // the board the layer glow was last set for
};

}  // namespace verdel::scene
