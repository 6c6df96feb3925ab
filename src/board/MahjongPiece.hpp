// One tile of the board: its face (a type and a value within the type), its status in the game, and how
// both are shown (a face picture on a texture controller, status colours on colour controllers). It also
// decides whether two tiles match.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"
#include "presentation/AssignColorController.hpp"
#include "presentation/AssignTextureController.hpp"

namespace verdel {

class MahjongPiece : public platform::ComponentOf<MahjongPiece> {
public:
    enum class TileType : std::int32_t {
        Unset = 0,
        TenThousand = 1,
        Chain = 2,
        Coin = 3,
        Grade = 4,
        Season = 5,
        Flower = 6
    };
    enum class Status : std::int32_t { Inactive = 0, Normal = 1, Highlight = 2 };
    // What a tile shows: its type and its value within the type.
    struct Face {
        TileType type = TileType::Unset;
        std::int32_t value = -1;
        friend auto operator<=>(const Face&, const Face&) = default;
    };

    struct Settings {
        std::vector<platform::Ref<AssignColorController>> faceColorControllers;
        std::vector<platform::Ref<AssignColorController>> baseColorControllers;
        platform::Ref<platform::SceneObject> faceEngraving;  // carries the face's texture controller
        platform::Ref<platform::SceneObject> baseEngraving;
        std::int32_t inactiveColorIndex = 0;
        std::int32_t normalColorIndex = 1;
        std::int32_t highlightColorIndex = 2;
        // Index of each type's first face in the face texture list; negative: the type has no pictures.
        std::int32_t tenThousandImageOffset = -1;
        std::int32_t chainImageOffset = -1;
        std::int32_t coinImageOffset = -1;
        std::int32_t gradeImageOffset = -1;
        std::int32_t seasonImageOffset = -1;
        std::int32_t flowerImageOffset = -1;
    };
    MahjongPiece() = default;
    explicit MahjongPiece(Settings settings) : settings_(std::move(settings)) {}

    // From a deal number 0..143 to a face; other numbers change nothing.
    void SetTile(std::int32_t tileIndex);
    void SetTile(TileType type, std::int32_t tileValueOffset);
    // Suits and winds/dragons match their own type and value; seasons and flowers match each other by value.
    bool CheckMatching(const MahjongPiece& other) const { return FacesMatch(GetFace(), other.GetFace()); }
    static bool FacesMatch(Face one, Face other);
    void SetStatus(Status tgtStatus);
    Status GetStatus() const { return currentStatus_; }
    TileType GetTileType() const { return currentType_; }
    std::int32_t GetTileValueOffset() const { return currentTileValueOffset_; }
    Face GetFace() const { return {currentType_, currentTileValueOffset_}; }
    void SetFaceColor(std::int32_t index);
    void SetBaseColor(std::int32_t index);

    // The face picture's controller (for drawing and inspection).
    AssignTextureController* FaceTextureController() const { return faceTextureController_.get(); }

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.faceColorControllers);
        visit(settings_.baseColorControllers);
        visit(settings_.faceEngraving);
        visit(settings_.baseEngraving);
        visit(faceTextureController_);
        visit(baseTextureController_);
    }

protected:
    void OnCreated() override;

private:
    static void SetColors(const std::vector<platform::Ref<AssignColorController>>& controllers,
                          std::int32_t index);

    Settings settings_;
    TileType currentType_ = TileType::Unset;
    Status currentStatus_ = Status::Inactive;
    std::int32_t currentTileValueOffset_ = -1;
    platform::Ref<AssignTextureController> faceTextureController_;
    platform::Ref<AssignTextureController> baseTextureController_;
};

}  // namespace verdel
