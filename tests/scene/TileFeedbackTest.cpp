// The board's answers to the player in the shipped scene, driven through frames and screen points: the
// shade and hand over a free tile, the flash of a mismatch, the fading copy of a removed pair and the pulse
// of a hint. None of them changes a tile's status or holds up a touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "SceneFixture.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Renderer.hpp"
#include "scene/TileFeedback.hpp"

namespace verdel {
namespace {

using platform::Cursor;
using platform::Vec2;
using Status = MahjongPiece::Status;

struct Feedback : testing::SceneFixture {
    Feedback() : SceneFixture(LayoutBoardManager::BoardTilingStyle::Pyramid, 0) {
        EXPECT_TRUE(RunUntilLoaded());
        Frames(1);
    }
    TileGameManager& Game() { return *handles.game; }
    scene::TileFeedback& Look() { return *handles.game->Owner().Get<scene::TileFeedback>(); }
    // How opaque a cue quad of the tile is: its veil, or the rim the pointer lights.
    static float Veil(const MahjongPiece& tile, const char* part = "Veil") {
        return tile.Owner().Find(part)->Get<platform::Renderer>()->GetMaterial().GetColor("_Color").a;
    }
    std::vector<MahjongPiece*> FreeTiles() {
        std::vector<MahjongPiece*> free;
        for (MahjongPiece* tile : Tiles())
            if (Board().IsPieceAccessible(*tile)) free.push_back(tile);
        return free;
    }
    // Two free tiles that match (or do not), the first with a tile lying under it when `overAnother`.
    std::pair<MahjongPiece*, MahjongPiece*> FreePair(bool matching, bool overAnother = false) {
        const std::vector<MahjongPiece*> free = FreeTiles(), all = Tiles();
        for (MahjongPiece* one : free) {
            if (overAnother && std::none_of(all.begin(), all.end(), [&](MahjongPiece* under) {
                    return testing::HasTileAbove({one}, *under);
                }))
                continue;
            for (MahjongPiece* two : free)
                if (one != two && one->CheckMatching(*two) == matching) return {one, two};
        }
        return {nullptr, nullptr};
    }
    // A free tile that is neither of the two.
    MahjongPiece* OtherFreeTile(const MahjongPiece* one, const MahjongPiece* two) {
        for (MahjongPiece* tile : FreeTiles())
            if (tile != one && tile != two) return tile;
        return nullptr;
    }
    std::vector<platform::SceneObject*> LeavingCopies() {
        std::vector<platform::SceneObject*> copies;
        for (std::size_t i = 0; i < engine.RootCount(); ++i)
            if (engine.Root(i).Name() == "Leaving Tile" && engine.Root(i).IsAlive())
                copies.push_back(&engine.Root(i));
        return copies;
    }
    Cursor CurrentCursor() { return engine.GetApplication().CurrentCursor(); }
};

TEST(TileFeedback, AMismatchFlashesBothTilesForAMomentAndTheNextTouchSelectsAtOnce) {
    Feedback game;
    const auto [one, two] = game.FreePair(false);
    ASSERT_TRUE(one && two);
    MahjongPiece* next = game.OtherFreeTile(one, two);
    ASSERT_TRUE(next);

    game.PlayPair(*one, *two);
    EXPECT_EQ(one->GetStatus(), Status::Normal);
    EXPECT_EQ(two->GetStatus(), Status::Normal);
    const float start = Feedback::Veil(*one);
    EXPECT_GT(start, 0.4f);
    EXPECT_GT(Feedback::Veil(*two), 0.4f);

    // The very next touch takes a tile, with the flash still on show.
    game.Release();
    game.Touch(*next);
    EXPECT_EQ(game.Game().SelectedTile(), next);
    EXPECT_EQ(next->GetStatus(), Status::Highlight);
    const float later = Feedback::Veil(*one);
    EXPECT_GT(later, 0.0f);
    EXPECT_LT(later, start) << "the flash fades";

    game.Frames(30);  // half a second
    EXPECT_EQ(Feedback::Veil(*one), 0.0f);
    EXPECT_EQ(Feedback::Veil(*two), 0.0f);
    EXPECT_EQ(one->GetStatus(), Status::Normal);
}

TEST(TileFeedback, AMatchedPairLeavesTheBoardAtOnceWhileACopyWithoutColliderFadesOut) {
    Feedback game;
    const auto [one, two] = game.FreePair(true, true);
    ASSERT_TRUE(one && two);
    const platform::Ref<MahjongPiece> first(*one), second(*two);
    const Vec2 where = game.ScreenPointOf(*one);
    const int count = game.Board().MahjongPiecesCount();

    game.PlayPair(*one, *two);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(game.Board().MahjongPiecesCount(), count - 2);
    const auto copies = game.LeavingCopies();
    ASSERT_EQ(copies.size(), 2u);
    for (platform::SceneObject* copy : copies) {
        EXPECT_FALSE(copy->GetInChildren<platform::BoxCollider>());
        EXPECT_TRUE(copy->GetInChildren<platform::Renderer>());
    }

    // Touches pass through the copy: the tile that lay under the first one is free now and is taken.
    game.Release();
    const auto hit = game.engine.GetPhysics().Raycast(game.camera->ScreenPointToRay(where));
    ASSERT_TRUE(hit && hit->object);
    MahjongPiece* under = hit->object->Get<MahjongPiece>();
    ASSERT_TRUE(under) << "the copy of the removed tile took the ray";
    game.backend.TouchAt(where);
    game.Frames(1);
    EXPECT_EQ(game.Game().SelectedTile(), under);
    ASSERT_EQ(game.LeavingCopies().size(), 2u) << "gone before it faded";
    const platform::SceneObject& copy = *game.LeavingCopies().front();
    EXPECT_LT(copy.LocalScale().x, 1.0f) << "it shrinks as it goes";
    EXPECT_LT(copy.GetInChildren<platform::Renderer>()->GetMaterial().GetColor("_Color").a, 1.0f);

    game.Frames(20);  // 0.37 s in all
    EXPECT_TRUE(game.LeavingCopies().empty());
    EXPECT_EQ(game.Look().LeavingCount(), 0u);
}

TEST(TileFeedback, AHintPulsesOverItsTilesAndNeverLooksLikeTheSelection) {
    Feedback game;
    // A first removed pair, so that the board has a hint pair to show, then a tile selected outside it.
    const auto [one, two] = game.FreePair(true);
    ASSERT_TRUE(one && two);
    game.PlayPair(*one, *two);
    game.Release();
    MahjongPiece* hintOne = game.Board().GetHints(LayoutBoardManager::HintsOrder::First);
    MahjongPiece* hintTwo = game.Board().GetHints(LayoutBoardManager::HintsOrder::Second);
    ASSERT_TRUE(hintOne && hintTwo);
    MahjongPiece* selected = game.OtherFreeTile(hintOne, hintTwo);
    ASSERT_TRUE(selected);
    game.Touch(*selected);
    game.Release();
    game.Press(*game.handles.hud.hint);

    float low = 1, high = 0;
    for (int frame = 0; frame < 50; ++frame) {  // 0.83 s: a whole pulse, within the hint's second
        // Hinted and selected tiles keep one status; only the veil tells them apart.
        ASSERT_EQ(hintOne->GetStatus(), Status::Highlight);
        ASSERT_EQ(hintTwo->GetStatus(), Status::Highlight);
        ASSERT_EQ(selected->GetStatus(), Status::Highlight);
        EXPECT_EQ(Feedback::Veil(*selected), 0.0f);
        EXPECT_EQ(Feedback::Veil(*hintOne), Feedback::Veil(*hintTwo));
        low = std::min(low, Feedback::Veil(*hintOne));
        high = std::max(high, Feedback::Veil(*hintOne));
        game.Frames(1);
    }
    EXPECT_GT(low, 0.15f) << "the pulse drops to nothing";
    EXPECT_GT(high - low, 0.15f) << "no pulse";

    game.Frames(20);  // past the hint's second
    EXPECT_EQ(hintOne->GetStatus(), Status::Normal);
    EXPECT_EQ(Feedback::Veil(*hintOne), 0.0f);
    EXPECT_EQ(Feedback::Veil(*hintTwo), 0.0f);
    EXPECT_EQ(game.Game().SelectedTile(), selected);
}

TEST(TileFeedback, ThePointerShadesAFreeTileWithAHandButNeitherACoveredTileNorTheBoardUnderAButton) {
    Feedback game;
    MahjongPiece* free = game.FreeTiles().front();
    game.backend.MovePointer(game.ScreenPointOf(*free));
    game.Frames(1);
    EXPECT_EQ(game.Look().HoveredTile(), free);
    EXPECT_GT(Feedback::Veil(*free, "Rim"), 0.0f);
    EXPECT_EQ(Feedback::Veil(*free), 0.0f) << "the face stays as it is";
    EXPECT_EQ(free->GetStatus(), Status::Normal);
    EXPECT_EQ(game.CurrentCursor(), Cursor::Hand);

    // A point where a covered tile shows (the edge of it that its stack leaves in sight).
    std::optional<Vec2> coveredPoint;
    const MahjongPiece* covered = nullptr;
    const auto all = game.Tiles();
    for (const MahjongPiece* tile : all) {
        if (!testing::HasTileAbove(all, *tile) || coveredPoint) continue;
        const Vec2 centre = game.ScreenPointOf(*tile);
        for (int dy = -40; dy <= 40 && !coveredPoint; ++dy)
            for (int dx = -40; dx <= 40 && !coveredPoint; ++dx) {
                const Vec2 point{centre.x + static_cast<float>(dx), centre.y + static_cast<float>(dy)};
                const auto hit = game.engine.GetPhysics().Raycast(game.camera->ScreenPointToRay(point));
                if (hit && hit->object == &tile->Owner()) coveredPoint = point, covered = tile;
            }
    }
    ASSERT_TRUE(coveredPoint) << "no covered tile shows anywhere";
    game.backend.MovePointer(*coveredPoint);
    game.Frames(1);
    EXPECT_FALSE(game.Look().HoveredTile());
    EXPECT_EQ(Feedback::Veil(*free, "Rim"), 0.0f) << "the shade stays behind";
    EXPECT_EQ(Feedback::Veil(*covered, "Rim"), 0.0f);
    EXPECT_EQ(game.CurrentCursor(), Cursor::Arrow);

    // Over a button that can be pressed: its lighter look and the hand; over one that cannot, neither.
    platform::Button& redeal = *game.handles.hud.redeal;
    platform::Button& hint = *game.handles.hud.hint;
    ASSERT_TRUE(redeal.IsInteractable());
    ASSERT_FALSE(hint.IsInteractable());
    const platform::Color normal = redeal.CurrentColor();
    game.backend.MovePointer(game.ScreenPointOf(redeal));
    game.Frames(1);
    EXPECT_TRUE(redeal.IsHovered());
    EXPECT_GT(redeal.CurrentColor().g, normal.g);
    EXPECT_EQ(game.CurrentCursor(), Cursor::Hand);
    EXPECT_FALSE(game.Look().HoveredTile());
    game.backend.MovePointer(game.ScreenPointOf(hint));
    game.Frames(1);
    EXPECT_FALSE(redeal.IsHovered());
    EXPECT_EQ(redeal.CurrentColor(), normal);
    EXPECT_EQ(game.CurrentCursor(), Cursor::Arrow);

    game.backend.PointerLeaves();
    game.Frames(1);
    EXPECT_EQ(game.CurrentCursor(), Cursor::Arrow);

    // Under a pointer that stays where it is, the tile there now: not one that moved away or went.
    game.backend.MovePointer(game.ScreenPointOf(*free));
    game.Frames(1);
    ASSERT_EQ(game.Look().HoveredTile(), free);
    const platform::Vec3 place = free->Owner().LocalPosition();
    free->Owner().SetLocalPosition(place + platform::Vec3{0, 0, 50});
    game.Frames(1);
    EXPECT_NE(game.Look().HoveredTile(), free) << "it moved away";
    free->Owner().SetLocalPosition(place);
    game.Frames(1);
    EXPECT_EQ(game.Look().HoveredTile(), free) << "it came back";
    free->Owner().SetActive(false);
    game.Frames(1);
    EXPECT_NE(game.Look().HoveredTile(), free) << "it went";
    free->Owner().SetActive(true);
    game.Frames(1);

    // While the pause menu is up the board takes no touches, and the pointer offers none (the cursor is the
    // menu's: a hand over its buttons, else the arrow).
    game.Frames(60);  // past the menu's delay after the start
    game.Game().ShowPauseMenu();
    game.Frames(1);
    ASSERT_TRUE(game.handles.panels.pause->IsShown());
    game.backend.MovePointer(game.ScreenPointOf(*free));
    game.Frames(1);
    EXPECT_FALSE(game.Look().HoveredTile());
    EXPECT_EQ(Feedback::Veil(*free, "Rim"), 0.0f);
}

}  // namespace
}  // namespace verdel
