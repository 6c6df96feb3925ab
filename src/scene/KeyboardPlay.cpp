#include "KeyboardPlay.hpp"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "platform/Renderer.hpp"

namespace verdel::scene {

using BoardStatus = LayoutBoardManager::BoardStatusValues;
using platform::Key;
using platform::Vec2;

namespace {

float Length(Vec2 v) { return std::hypot(v.x, v.y); }

// Screen directions: y grows downwards.
Vec2 Towards(KeyboardPlay::Direction direction) {
    switch (direction) {
        case KeyboardPlay::Direction::Left:
            return {-1, 0};
        case KeyboardPlay::Direction::Right:
            return {1, 0};
        case KeyboardPlay::Direction::Up:
            return {0, -1};
        case KeyboardPlay::Direction::Down:
            break;
    }
    return {0, 1};
}

bool AnyDown(const platform::Input& input, std::initializer_list<Key> keys) {
    for (Key key : keys)
        if (input.GetKeyDown(key)) return true;
    return false;
}

// The free tile nearest to `point`.
MahjongPiece* NearestTo(const std::vector<KeyboardPlay::ScreenTile>& tiles, Vec2 point) {
    MahjongPiece* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const KeyboardPlay::ScreenTile& candidate : tiles)
        if (const float distance = Length(candidate.point - point); distance < best) {
            best = distance;
            nearest = candidate.tile;
        }
    return nearest;
}

}  // namespace

MahjongPiece* KeyboardPlay::NearestInDirection(const std::vector<ScreenTile>& tiles, Vec2 from,
                                               Direction direction) {
    const Vec2 way = Towards(direction);
    // Within 45° of the arrow: the share along it is at least cos 45° of the distance (with a hair of slack
    // for a tile exactly on the diagonal).
    constexpr float kCos45 = 0.70710678f, kSlack = 1e-4f, kSamePoint = 0.5f;
    MahjongPiece* nearest = nullptr;
    float bestDistance = std::numeric_limits<float>::max(), bestAside = bestDistance;
    for (const ScreenTile& candidate : tiles) {
        const Vec2 offset = candidate.point - from;
        const float distance = Length(offset);
        if (distance < kSamePoint) continue;  // the tile the ring is on
        const float along = offset.x * way.x + offset.y * way.y;
        if (along < distance * (kCos45 - kSlack)) continue;
        const float aside = std::fabs(offset.x * way.y - offset.y * way.x);
        if (distance < bestDistance - kSlack || (distance <= bestDistance + kSlack && aside < bestAside)) {
            nearest = candidate.tile;
            bestDistance = distance;
            bestAside = aside;
        }
    }
    return nearest;
}

std::optional<Vec2> KeyboardPlay::ScreenPointOf(const MahjongPiece& tile) const {
    const platform::Camera* camera = settings_.camera.get();
    if (!camera) return std::nullopt;
    const platform::Vec3 point = camera->WorldToScreenPoint(tile.Owner().WorldPosition());
    if (point.z <= 0) return std::nullopt;  // behind the camera
    return Vec2{point.x, point.y};
}

std::vector<KeyboardPlay::ScreenTile> KeyboardPlay::FreeTilesOnScreen() const {
    std::vector<ScreenTile> tiles;
    LayoutBoardManager* board = settings_.board.get();
    if (!board) return tiles;
    for (const platform::Ref<MahjongPiece>& piece : board->Pieces()) {
        if (!piece || !piece->Owner().ActiveInHierarchy() || !board->IsPieceAccessible(*piece)) continue;
        if (const auto point = ScreenPointOf(*piece)) tiles.push_back({piece.get(), *point});
    }
    return tiles;
}

bool KeyboardPlay::PlayInProgress() const {
    const LayoutBoardManager* board = settings_.board.get();
    return board &&
           (board->BoardStatus() == BoardStatus::Loaded || board->BoardStatus() == BoardStatus::Playing);
}

bool KeyboardPlay::HelpShown() const { return settings_.help && settings_.help->IsShown(); }

void KeyboardPlay::OnFrame() {
    const platform::Input& input = GetEngine().GetInput();
    const auto& touches = input.Touches();
    if (!touches.empty() && touches.front().phase == platform::TouchPhase::Began) ringShown_ = false;
    if (HelpShown()) {
        if (AnyDown(input, {Key::Enter, Key::Space, Key::Escape, Key::F1})) settings_.help->ShowMenu(false);
    } else if (!(settings_.pauseMenu && settings_.pauseMenu->IsShown())) {
        FollowLostFocus();
        if (AnyDown(input, {Key::Enter, Key::Space})) Select();
        const bool ctrl = input.GetKey(Key::Ctrl);
        for (const Binding& binding : settings_.bindings)
            if (binding.action && input.GetKeyDown(binding.key) && binding.ctrl == ctrl) binding.action();
        for (const auto& [key, direction] : {std::pair{Key::Left, Direction::Left},
                                             {Key::Right, Direction::Right},
                                             {Key::Up, Direction::Up},
                                             {Key::Down, Direction::Down}})
            if (input.GetKeyDown(key)) Move(direction);
    }
    PlaceRing();
}

void KeyboardPlay::Select() {
    for (const platform::Ref<platform::Button>& button : settings_.dialogButtons)
        if (button && button->Click()) return;
    if (!PlayInProgress() || !settings_.game) return;
    MahjongPiece* tile = Focused();
    if (!tile) {
        ShowRing(FreeTilesOnScreen());
        return;
    }
    settings_.game->TouchTile(*tile);
}

void KeyboardPlay::Move(Direction direction) {
    if (!PlayInProgress()) return;
    const std::vector<ScreenTile> tiles = FreeTilesOnScreen();
    MahjongPiece* current = Focused();
    const auto from = current ? ScreenPointOf(*current) : std::nullopt;
    if (!from) {
        ShowRing(tiles);
        return;
    }
    if (MahjongPiece* next = NearestInDirection(tiles, *from, direction)) focus_ = next;
}

void KeyboardPlay::ShowRing(const std::vector<ScreenTile>& tiles) {
    if (tiles.empty()) return;
    for (const ScreenTile& candidate : tiles)
        if (candidate.tile == focus_.get()) {
            ringShown_ = true;
            return;
        }
    Vec2 middle{};
    for (const ScreenTile& candidate : tiles) middle = middle + candidate.point;
    middle = middle * (1.0f / static_cast<float>(tiles.size()));
    focus_ = NearestTo(tiles, middle);
    ringShown_ = focus_ != nullptr;
}

void KeyboardPlay::FollowLostFocus() {
    if (!ringShown_ || !PlayInProgress()) return;
    LayoutBoardManager* board = settings_.board.get();
    if (MahjongPiece* tile = focus_.get()) {
        const auto point = ScreenPointOf(*tile);
        // Whether a tile is free changes only with the board (a pair taken or put back, a deal), and the ring
        // only ever moves to free tiles: the ray cast is for the first frame after such a change.
        if (point && (board->Revision() == freeCheckedAt_ || board->IsPieceAccessible(*tile))) {
            lastPoint_ = *point;
            freeCheckedAt_ = board->Revision();
            return;
        }
    }
    focus_ = NearestTo(FreeTilesOnScreen(), lastPoint_);
    freeCheckedAt_ = board->Revision();
    ringShown_ = focus_ != nullptr;
}

void KeyboardPlay::PlaceRing() {
    platform::SceneObject* ring = settings_.ring.get();
    if (!ring) return;
    const MahjongPiece* tile = PlayInProgress() ? Focused() : nullptr;
    const platform::Camera* camera = settings_.camera.get();
    if (!tile || !camera) {
        if (ring->ActiveSelf()) ring->SetActive(false);
        return;
    }
    const platform::Vec3 face = tile->Owner().WorldPosition() - platform::Vec3{0, 0, settings_.faceLift};
    if (ring->ActiveSelf() && face == ringFace_) return;
    // Along the line from the camera to the face, shrunk by as much as it comes nearer: on the screen it
    // lies exactly around the tile.
    const platform::Vec3 eye = camera->Owner().WorldPosition();
    const float share = (settings_.ringPlaneZ - eye.z) / (face.z - eye.z);
    ring->SetWorldPosition(eye + (face - eye) * share);
    ring->SetLocalScale({share, share, share});
    ring->SetActive(true);
    ringFace_ = face;
}

void KeyboardPlay::VisitLinks(platform::LinkVisitor& visit) {
    visit(settings_.game);
    visit(settings_.board);
    visit(settings_.camera);
    visit(settings_.pauseMenu);
    visit(settings_.help);
    visit(settings_.ring);
    for (platform::Ref<platform::Button>& button : settings_.dialogButtons) visit(button);
    visit(focus_);
}

platform::SceneObject& BuildFocusRing(platform::Engine& engine, platform::Vec3 tileSize) {
    // From the tile's outline outwards: dark, light, dark. Each band is four strips that do not overlap
    // (the top and bottom ones run the band's whole width), so the order they are drawn in does not matter.
    constexpr float kDark = 0.10f, kLight = 0.16f;
    constexpr platform::Color kDarkColor{0.03f, 0.03f, 0.04f, 1}, kLightColor{1.0f, 0.90f, 0.45f, 1};
    struct Band {
        float width;
        platform::Color color;
    };
    const Band bands[] = {{kDark, kDarkColor}, {kLight, kLightColor}, {kDark, kDarkColor}};
    platform::SceneObject& ring = engine.CreateObject("Focus Ring");
    float inner = 0;
    int strip = 0;
    for (const Band& band : bands) {
        const float ix = tileSize.x / 2 + inner, iy = tileSize.y / 2 + inner;
        const float ox = ix + band.width, oy = iy + band.width;
        const struct {
            platform::Vec3 centre, size;
        } strips[] = {
            {{0, (iy + oy) / 2, 0}, {2 * ox, band.width, 0}},
            {{0, -(iy + oy) / 2, 0}, {2 * ox, band.width, 0}},
            {{-(ix + ox) / 2, 0, 0}, {band.width, 2 * iy, 0}},
            {{(ix + ox) / 2, 0, 0}, {band.width, 2 * iy, 0}},
        };
        for (const auto& piece : strips) {
            platform::SceneObject& object = ring.CreateChild("Strip " + std::to_string(++strip));
            object.SetLocalPosition(piece.centre);
            platform::Material material("FocusRing");
            material.WithColor("_Color", band.color);
            object.Add<platform::Renderer>(platform::Renderer::Settings{
                .shape = platform::MeshShape::Quad, .size = piece.size, .material = std::move(material)});
        }
        inner += band.width;
    }
    ring.SetActive(false);
    return ring;
}

}  // namespace verdel::scene
