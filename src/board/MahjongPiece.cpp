/*
 * Turns deal numbers into faces, keeps each tile's face and status, and decides whether two faces
 * match. A number passes through the two SetTile overloads: the first picks a type and value, the
 * second checks them and hands a picture index to the texture controller found in OnCreated.
 * Status changes travel separately, as one colour index sent to the base and face colour
 * controllers. Face and status are held here, so matching and game logic do not depend on what
 * could be drawn.
 */
#include "MahjongPiece.hpp"

namespace verdel {

// A tile without a face texture controller can never take a face: SetTile returns early, the type
// stays Unset and the tile matches nothing.
void MahjongPiece::OnCreated() {
    if (settings_.faceEngraving)
        faceTextureController_ = settings_.faceEngraving->Get<AssignTextureController>();
    if (settings_.baseEngraving)
        baseTextureController_ = settings_.baseEngraving->Get<AssignTextureController>();
}

void MahjongPiece::SetTile(std::int32_t tileIndex) {
    // Four consecutive numbers per suit value; one number per season and per flower.
    if (tileIndex < 0 || tileIndex > 143) return;
    if (tileIndex < 36) return SetTile(TileType::TenThousand, tileIndex / 4);
    // Numbers 40 to 43 all give Chain value 1, since (41 - 36) / 4 is 1; these four tiles match
    // one another.
    if (tileIndex < 72) return SetTile(TileType::Chain, (tileIndex - 36) / 4);
    if (tileIndex < 108) return SetTile(TileType::Coin, (tileIndex - 72) / 4);
    if (tileIndex < 136) return SetTile(TileType::Grade, (tileIndex - 108) / 4);
    // No division here: 138 becomes Season 2 and 142 becomes Flower 2, which FacesMatch accepts as
    // a pair.
    if (tileIndex < 140) return SetTile(TileType::Season, tileIndex - 136);
    SetTile(TileType::Flower, tileIndex - 140);
}

void MahjongPiece::SetTile(TileType type, std::int32_t tileValueOffset) {
    if (!faceTextureController_) return;
    std::int32_t largest = 0;
    std::int32_t offset = -1;
    switch (type) {
        case TileType::TenThousand:
            largest = 8, offset = settings_.tenThousandImageOffset;
            break;
        case TileType::Chain:
            largest = 8, offset = settings_.chainImageOffset;
            break;
        case TileType::Coin:
            largest = 8, offset = settings_.coinImageOffset;
            break;
        case TileType::Grade:
            largest = 6, offset = settings_.gradeImageOffset;
            break;
        case TileType::Season:
            largest = 3, offset = settings_.seasonImageOffset;
            break;
        case TileType::Flower:
            largest = 3, offset = settings_.flowerImageOffset;
            break;
        default:
            return;
    }
    // Checked before anything is stored, so a refused value leaves the previous face and picture
    // in place.
    if (tileValueOffset > largest || tileValueOffset < 0 || offset < 0) return;
    // The type and value change even when the list is too short to show the picture.
    faceTextureController_->AssignTexture(offset + tileValueOffset);
    currentType_ = type;
    currentTileValueOffset_ = tileValueOffset;
}

bool MahjongPiece::FacesMatch(Face one, Face other) {
    bool typesMatch = false;
    switch (one.type) {
        case TileType::TenThousand:
        case TileType::Chain:
        case TileType::Coin:
        case TileType::Grade:
            typesMatch = other.type == one.type;
            break;
        case TileType::Season:
        case TileType::Flower:
            typesMatch = other.type == TileType::Season || other.type == TileType::Flower;
            break;
        default:
            // An Unset face matches nothing, not even another Unset one, so tiles without a dealt
            // face cannot be paired.
            return false;
    }
    return typesMatch && one.value == other.value;
}

void MahjongPiece::SetStatus(Status tgtStatus) {
    std::int32_t entry = 0;
    switch (tgtStatus) {
        case Status::Inactive:
            entry = settings_.inactiveColorIndex;
            break;
        case Status::Normal:
            entry = settings_.normalColorIndex;
            break;
        case Status::Highlight:
            entry = settings_.highlightColorIndex;
            break;
        default:
            return;
    }
    // The status is recorded first and holds even if no controller has a colour at that index.
    currentStatus_ = tgtStatus;
    SetBaseColor(entry);
    SetFaceColor(entry);
}

void MahjongPiece::SetColors(const std::vector<platform::Ref<AssignColorController>>& controllers,
                             std::int32_t index) {
    // Controllers with shorter lists are skipped one by one; the others still change.
    for (const auto& controller : controllers)
        if (controller && index >= 0 && index < controller->GetColorListLength())
            controller->AssignColor(index);
}

void MahjongPiece::SetFaceColor(std::int32_t index) { SetColors(settings_.faceColorControllers, index); }
void MahjongPiece::SetBaseColor(std::int32_t index) { SetColors(settings_.baseColorControllers, index); }

}  // namespace verdel
