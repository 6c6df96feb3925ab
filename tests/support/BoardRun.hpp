// What every test fixture with a board shares: a seeded engine, the headless backend that runs frames and
// touches the screen, links to the board and the main camera, and helpers to touch tiles and buttons and to
// look at and trim the board.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/LayoutBoardManager.hpp"
#include "board/MahjongPiece.hpp"
#include "platform/AudioClip.hpp"
#include "platform/Button.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/RectLayout.hpp"
#include "platform/Ref.hpp"
#include "platform/Texture.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace verdel::testing {

// `count` one-pixel pictures, each a different colour, so a test can tell which face a tile shows.
inline std::vector<platform::TexturePtr> DistinctFaces(int count) {
    std::vector<platform::TexturePtr> faces;
    for (int i = 0; i < count; ++i)
        faces.push_back(std::make_shared<platform::Texture>(
            "face" + std::to_string(i), 1, 1, platform::PackRgba(static_cast<std::uint8_t>(i), 0, 0)));
    return faces;
}

// Whether one of `tiles` lies directly over `tile` (the next layer towards the camera, the same slot): by
// the layout alone, independently of the ray casts the game uses.
inline bool HasTileAbove(const std::vector<MahjongPiece*>& tiles, const MahjongPiece& tile) {
    const platform::Vec3 p = tile.Owner().LocalPosition();
    return std::any_of(tiles.begin(), tiles.end(), [&](const MahjongPiece* other) {
        return other->Owner().LocalPosition() == platform::Vec3{p.x, p.y, p.z - 1};
    });
}

// A quiet sound of `seconds` named `name`, so a test can tell from the mixer's record which sound played.
inline platform::AudioClipPtr NamedClip(std::string name, double seconds = 0.01) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(static_cast<std::size_t>(seconds * clip->sampleRate), 0.1f);
    return clip;
}

// Four tiles of a laid board for one that sticks once a pair is gone: a matching pair (`one`, `two`) and two
// tiles that match neither it nor each other. Absent members when the board has no such four.
struct StuckFour {
    MahjongPiece *one = nullptr, *two = nullptr, *odd = nullptr, *other = nullptr;
    bool Found() const { return one && two && odd && other; }
    bool Holds(const MahjongPiece& tile) const {
        return &tile == one || &tile == two || &tile == odd || &tile == other;
    }
};

inline StuckFour FindStuckFour(const std::vector<MahjongPiece*>& tiles) {
    StuckFour four;
    for (MahjongPiece* a : tiles)
        for (MahjongPiece* b : tiles)
            if (!four.one && a != b && a->CheckMatching(*b)) four.one = a, four.two = b;
    if (!four.one) return four;
    for (MahjongPiece* t : tiles)
        if (!four.odd && t != four.one && t != four.two && !t->CheckMatching(*four.one)) four.odd = t;
    if (!four.odd) return four;
    for (MahjongPiece* t : tiles)
        if (!four.other && t != four.one && t != four.two && t != four.odd && !t->CheckMatching(*four.one) &&
            !t->CheckMatching(*four.odd))
            four.other = t;
    return four;
}

// A tile of a small board made from a laid one: where it lies (in the board's space) and the face it shows.
struct PlacedTile {
    platform::Vec3 position;
    MahjongPiece::TileType type;
    int value;
};

// A small flat board that sticks once its one free pair is taken: a pair of Coin 1, then two Chain 2, one of
// them under a Coin 3. A deal of the three left can free a pair, and putting the pair back frees one too.
inline std::vector<PlacedTile> OnePairThenStuck() {
    using Type = MahjongPiece::TileType;
    return {{{-3, -4, 0}, Type::Coin, 1},
            {{3, -4, 0}, Type::Coin, 1},
            {{0, 4, 0}, Type::Chain, 2},
            {{0, 4, -1}, Type::Coin, 3},
            {{3, 4, 0}, Type::Chain, 2}};
}

struct BoardRun {
    explicit BoardRun(std::uint64_t seed) : engine(seed) {}

    LayoutBoardManager& Board() { return *board; }
    // Runs frames until the board is Loaded; false when it is not within `maxFrames`.
    bool RunUntilLoaded(int maxFrames = 60 * 20) {
        return backend.RunUntil(
            engine, [this] { return Board().BoardStatus() == LayoutBoardManager::BoardStatusValues::Loaded; },
            maxFrames);
    }
    void Frames(int n, double dt = platform::HeadlessBackend::DefaultFrameSeconds) {
        backend.RunFrames(engine, n, dt);
    }

    // Where the player sees a tile's pivot on the screen.
    platform::Vec2 ScreenPointOf(const MahjongPiece& tile) const {
        const platform::Vec3 p = camera->WorldToScreenPoint(tile.Owner().WorldPosition());
        return {p.x, p.y};
    }
    // Touches the tile where it shows and runs the frame in which the touch begins.
    void Touch(const MahjongPiece& tile) {
        backend.TouchAt(ScreenPointOf(tile));
        Frames(1);
    }
    // Lets the touch of the last frame end.
    void Release() { Frames(1); }
    // Touches one tile, then the other, as a player takes a pair; the last frame run is the second touch's.
    void PlayPair(const MahjongPiece& one, const MahjongPiece& two) {
        Touch(one);
        Release();
        Touch(two);
    }
    // The middle of a button on the screen.
    static platform::Vec2 ScreenPointOf(const platform::Button& button) {
        const platform::PixelRect rect = button.Owner().Get<platform::RectLayout>()->ScreenRect();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }
    // Taps the button where it shows and runs the two frames of the tap (a click comes as the touch ends).
    void Press(const platform::Button& button) {
        backend.TouchAt(ScreenPointOf(button));
        Frames(2);
    }
    // Removes every tile but those the predicate keeps (to build small boards from a laid one).
    void KeepOnly(const std::function<bool(const MahjongPiece&)>& keep) {
        std::vector<MahjongPiece*> doomed;
        for (const auto& ref : Board().Pieces())
            if (ref && !keep(*ref)) doomed.push_back(ref.get());
        for (MahjongPiece* tile : doomed) Board().RemoveMahjongPiece(tile);
    }
    // Keeps as many tiles of the laid board as `placed` holds and moves them to its slots and faces.
    std::vector<MahjongPiece*> Arrange(const std::vector<PlacedTile>& placed) {
        std::size_t kept = 0;
        KeepOnly([&](const MahjongPiece&) { return kept++ < placed.size(); });
        std::vector<MahjongPiece*> tiles = Tiles();
        for (std::size_t i = 0; i < placed.size() && i < tiles.size(); ++i) {
            tiles[i]->Owner().SetLocalPosition(placed[i].position);
            tiles[i]->SetTile(placed[i].type, placed[i].value);
        }
        return tiles;
    }
    std::vector<MahjongPiece*> Tiles() {
        std::vector<MahjongPiece*> tiles;
        for (const auto& ref : Board().Pieces())
            if (ref) tiles.push_back(ref.get());
        return tiles;
    }
    std::size_t SoundsPlayed() { return engine.GetAudio().History().size(); }

    platform::Engine engine;
    platform::HeadlessBackend backend;
    platform::Ref<LayoutBoardManager> board;
    platform::Ref<platform::Camera> camera;
};

}  // namespace verdel::testing
