// Whole games played by the autoplayer through touches, in both styles and several fixed deals.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFixture.hpp"
#include "app/AutoPlayer.hpp"
#include "platform/NumberFormat.hpp"

namespace verdel {
namespace {

using Style = LayoutBoardManager::BoardTilingStyle;
using BoardStatus = LayoutBoardManager::BoardStatusValues;

// Plays each deal to its end by asking the autoplayer for a screen point, touching there and
// running two frames, until it has no point to give. The final status, the tile count, the counter
// text and, for a completed game, the move count must then agree. A deadlock is checked apart from
// the board's own verdict, by searching the tiles left for a free pair.
TEST(Autoplay, WholeGamesEndCompletedOrDeadlockedWithNoFreePairLeft) {
    for (Style style : {Style::Pyramid, Style::Flat}) {
        for (std::uint64_t seed : {1u, 2u, 3u, 5u, 8u}) {
            SCOPED_TRACE(::testing::Message() << "style " << static_cast<int>(style) << " seed " << seed);
            testing::SceneFixture scene(style, 0, seed);
            ASSERT_TRUE(scene.RunUntilLoaded());
            app::AutoPlayer player(scene.Board(), *scene.handles.game, *scene.handles.camera);
            // A full game takes 144 touches, two for each of 72 pairs. The bound keeps a stalled
            // game from looping forever, and the status check below then fails.
            for (int touches = 0; touches < 400; ++touches) {
                const auto point = player.NextTouch();
                if (!point) break;
                scene.backend.TouchAt(*point);
                scene.Frames(2);
            }
            const BoardStatus status = scene.Board().BoardStatus();
            ASSERT_TRUE(status == BoardStatus::Completed || status == BoardStatus::Deadlocked);
            const int remaining = scene.Board().MahjongPiecesCount();
            EXPECT_EQ((144 - remaining) % 2, 0);
            EXPECT_EQ(scene.handles.hud.remaining->GetText(), platform::FormatNumber("{0:D3}", remaining));
            if (style == Style::Flat) {
                EXPECT_EQ(status, BoardStatus::Completed) << "every flat tile is free";
            }
            if (status == BoardStatus::Completed) {
                EXPECT_EQ(remaining, 0);
                // One move for each pair, 144 / 2, so a mismatched pair on the way would show as a
                // higher count.
                EXPECT_EQ(scene.handles.game->Moves(), 72);
                continue;
            }
            const auto tiles = scene.Tiles();
            for (const MahjongPiece* a : tiles)
                for (const MahjongPiece* b : tiles)
                    if (a != b && !testing::HasTileAbove(tiles, *a) && !testing::HasTileAbove(tiles, *b)) {
                        EXPECT_FALSE(a->CheckMatching(*b)) << "a free pair was left on a deadlocked board";
                    }
        }
    }
}

}  // namespace
}  // namespace verdel
