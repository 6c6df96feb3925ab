// Laying out, dealing and clearing the board, and its clock, run frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "BoardFixture.hpp"
#include "platform/AudioMixer.hpp"
#include "platform/Renderer.hpp"

namespace verdel {
namespace {

using Style = LayoutBoardManager::BoardTilingStyle;
using BoardStatus = LayoutBoardManager::BoardStatusValues;
using platform::Vec3;

// The first deal number of the tile's face: the four tiles of a suit value share it.
int DealNumber(const MahjongPiece& tile) {
    // Indexed by tile type, with entry 0 as filler since the types in use start at 1. Types 1 to 4
    // take four numbers per value, types 5 and 6 one. Type 2 with value offset 3 gives 36 + 3 * 4
    // = 48, the first of the numbers 48 to 51. All 144 tiles thus fall on 42 distinct results: 34
    // values of four tiles and 8 single ones.
    static const int firsts[] = {0, 0, 36, 72, 108, 136, 140};
    const int type = static_cast<int>(tile.GetTileType());
    const int perValue = type <= 4 ? 4 : 1;
    return firsts[type] + tile.GetTileValueOffset() * perValue;
}

TEST(LayoutBoardManager, BothStylesLayTheTablesPositionsInOrderOneTileAtATime) {
    struct Case {
        Style style;
        Vec3 first, last;
        std::vector<int> perLayer;
    };
    // The tile counts run from the bottom layer up, and each row adds up to 144: 72 + 42 + 20 + 6
    // + 2 + 2 for the pyramid, a single layer for the flat board.
    const Case cases[] = {
        {Style::Pyramid, {-5.25f, -8, 0}, {0.75f, 0, -5}, {72, 42, 20, 6, 2, 2}},
        {Style::Flat, {-6, -15, 0}, {6, 15, 0}, {144}},
    };
    for (const auto& c : cases) {
        testing::BoardFixture scene({.style = c.style});
        LayoutBoardManager& board = scene.Board();
        int frames = 0;
        int previous = 0;
        // The frame cap keeps a fill that never finishes from hanging the test; the status check
        // after the loop then reports it.
        while (board.BoardStatus() == BoardStatus::NotLoaded && frames < 2000) {
            scene.Frames(1);
            ++frames;
            EXPECT_LE(board.MahjongPiecesCount() - previous, 1) << "at most one tile per frame";
            previous = board.MahjongPiecesCount();
            if (board.MahjongPiecesCount() < 144) {
                EXPECT_EQ(board.BoardStatus(), BoardStatus::NotLoaded);
            }
        }
        ASSERT_EQ(board.BoardStatus(), BoardStatus::Loaded);
        ASSERT_EQ(board.MahjongPiecesCount(), 144);
        // A frame is a sixtieth of a second, so the frames counted are turned into seconds before
        // the comparison. The margin of 0.1 s allows about six frames for starting the fill and
        // for rounding to whole frames.
        EXPECT_NEAR(frames / 60.0, 144 * LayoutBoardManager::kDefaultTileCreateInterval, 0.1)
            << "the default interval of game time before each tile";
        const auto slots = LayoutBoardManager::SlotPositions(c.style);
        std::vector<int> layers(c.perLayer.size());
        for (int i = 0; i < 144; ++i) {
            const Vec3 p = board.Pieces()[i]->Owner().LocalPosition();
            EXPECT_EQ(p, slots[i]) << i;
            // Layers rise towards negative z, one unit each, so a tile at z = -5 is counted in
            // entry 5, the pyramid's top.
            ++layers[static_cast<std::size_t>(-p.z)];
        }
        EXPECT_EQ(slots.front(), c.first);
        EXPECT_EQ(slots.back(), c.last);
        EXPECT_EQ(layers, c.perLayer);
    }
}

TEST(LayoutBoardManager, WithoutAnIntervalTheWholeBoardIsLaidAndDealtInOneFrame) {
    for (Style style : {Style::Pyramid, Style::Flat}) {
        testing::BoardFixture scene({.style = style, .interval = 0});
        LayoutBoardManager& board = scene.Board();
        int frames = 0;
        // Stops at the first frame that shows any tile, so the checks below see the board as that
        // same frame left it, with no later frame to finish the laying or the deal.
        while (board.MahjongPiecesCount() == 0 && frames < 10) {
            scene.Frames(1);
            ++frames;
        }
        EXPECT_LE(frames, 2) << "the first frame starts the fill, the next lays it";
        ASSERT_EQ(board.MahjongPiecesCount(), 144) << "every tile in the frame of the first";
        EXPECT_EQ(board.BoardStatus(), BoardStatus::Loaded);
        const auto slots = LayoutBoardManager::SlotPositions(style);
        std::set<int> dealt;
        for (int i = 0; i < 144; ++i) {
            const MahjongPiece& tile = *board.Pieces()[static_cast<std::size_t>(i)];
            EXPECT_EQ(tile.Owner().LocalPosition(), slots[static_cast<std::size_t>(i)]) << i;
            // The deal of that frame shows on every tile: its controllers had started before it, or their
            // start would have put every one back on its first entry.
            EXPECT_EQ(tile.GetStatus(), MahjongPiece::Status::Normal) << i;
            // Entry 1 is the normal colour and entry 0 the one a controller shows when it starts.
            // A controller that started after the deal would therefore read 0 here.
            for (auto* controller : tile.Owner().GetAll<AssignColorController>())
                EXPECT_EQ(controller->GetCurrentIndex(), 1) << i;
            dealt.insert(tile.FaceTextureController()->GetCurrentIndex());
        }
        EXPECT_EQ(dealt.size(), 42u);
    }
}

TEST(LayoutBoardManager, PyramidTilesLieDirectlyOverATileOfTheLayerBelow) {
    const auto slots = LayoutBoardManager::SlotPositions(Style::Pyramid);
    for (const Vec3& p : slots) {
        // The bottom layer rests on nothing. For the others the layer below has z larger by one:
        // the top tile at (0.75, 0, -5) needs a slot at (0.75, 0, -4).
        if (p.z == 0) continue;
        EXPECT_NE(std::find(slots.begin(), slots.end(), Vec3{p.x, p.y, p.z + 1}), slots.end())
            << p.x << "," << p.y;
    }
}

TEST(LayoutBoardManager, DealUsesEveryFaceOnceAndEveryTileShowsItNormal) {
    testing::BoardFixture scene;
    ASSERT_TRUE(scene.RunUntilLoaded());
    LayoutBoardManager& board = scene.Board();
    std::map<int, int> faces;
    for (const auto& ref : board.Pieces()) {
        const MahjongPiece& tile = *ref;
        ++faces[DealNumber(tile)];
        EXPECT_EQ(tile.GetStatus(), MahjongPiece::Status::Normal);
        // The picture shown is the dealt face, and every colour controller shows the normal entry.
        const int offsets[] = {0, 0, 9, 18, 27, 34, 38};
        // The offsets are the index of each type's first picture, again with entry 0 as filler.
        // Type 3 with value offset 2 must show picture 18 + 2 = 20.
        EXPECT_EQ(tile.FaceTextureController()->GetCurrentIndex(),
                  offsets[static_cast<int>(tile.GetTileType())] + tile.GetTileValueOffset());
        const auto* engraving = tile.Owner().Find("Face/Engraving")->Get<platform::Renderer>();
        // Checks what is really drawn: the controller's index could be right while the renderer's
        // material still held another texture.
        EXPECT_EQ(engraving->GetMaterial().MainTexture(),
                  scene.faces[static_cast<std::size_t>(tile.FaceTextureController()->GetCurrentIndex())]);
        for (auto* controller : tile.Owner().GetAll<AssignColorController>())
            EXPECT_EQ(controller->GetCurrentIndex(), 1);
    }
    // Every face number 0..143 once: four tiles of each suit value, one of each season and flower.
    ASSERT_EQ(faces.size(), 42u);
    // The keys are first deal numbers, so those below 136 stand for four tiles and the rest for
    // one: 34 * 4 + 8 = 144.
    for (const auto& [first, count] : faces) EXPECT_EQ(count, first < 136 ? 4 : 1) << first;
}

TEST(LayoutBoardManager, SameSeedSameDealAndRedealWhileLoadedShufflesAnew) {
    const auto deal = [](LayoutBoardManager& board) {
        std::vector<int> numbers;
        for (const auto& ref : board.Pieces()) numbers.push_back(DealNumber(*ref));
        return numbers;
    };
    // The first two boards share the fixture's default seed and must deal alike; the third differs
    // from them in its seed alone.
    testing::BoardFixture a({.style = Style::Flat, .interval = 0}), b({.style = Style::Flat, .interval = 0}),
        c({.style = Style::Flat, .interval = 0, .seed = 8});
    ASSERT_TRUE(a.RunUntilLoaded() && b.RunUntilLoaded() && c.RunUntilLoaded());
    const auto first = deal(a.Board());
    EXPECT_EQ(first, deal(b.Board()));
    EXPECT_NE(first, deal(c.Board()));

    LayoutBoardManager& board = a.Board();
    // Highlighted beforehand so that the check below can tell whether a new deal puts a tile back
    // to Normal.
    board.Pieces()[5]->SetStatus(MahjongPiece::Status::Highlight);
    board.RandomizeBoard();  // while Loaded: at once
    const auto second = deal(board);
    EXPECT_NE(second, first);
    EXPECT_EQ(std::set<int>(second.begin(), second.end()).size(), 42u);
    EXPECT_EQ(board.Pieces()[5]->GetStatus(), MahjongPiece::Status::Normal);

    board.SetBoardStatus(BoardStatus::Playing);
    board.RandomizeBoard();
    a.Frames(2);
    EXPECT_EQ(deal(board), second) << "no deal while playing";
    // With an interval of 0 a fill takes a frame or two, so ten frames would be enough for a
    // second one to show up in the count.
    board.LoadBoard();
    a.Frames(10);
    EXPECT_EQ(board.MahjongPiecesCount(), 144) << "no second fill";
}

TEST(LayoutBoardManager, EveryDealLeavesAFreeMatchingPairAsTheHint) {
    for (Style style : {Style::Pyramid, Style::Flat}) {
        testing::BoardFixture scene({.style = style, .interval = 0});
        ASSERT_TRUE(scene.RunUntilLoaded());
        LayoutBoardManager& board = scene.Board();
        // The first deal, then re-deals while Loaded: each one's hint is a pair of its own faces.
        for (int deal = 0; deal < 4; ++deal) {
            if (deal > 0) board.RandomizeBoard();
            // The hints are read without calling CheckDeadLock first: the deal itself has to leave
            // them set, both at loading and after each RandomizeBoard, which gets no frame to run
            // in between.
            MahjongPiece* one = board.GetHints(LayoutBoardManager::HintsOrder::First);
            MahjongPiece* two = board.GetHints(LayoutBoardManager::HintsOrder::Second);
            ASSERT_TRUE(one && two) << "deal " << deal;
            EXPECT_NE(one, two);
            EXPECT_TRUE(one->CheckMatching(*two)) << "deal " << deal;
            for (const MahjongPiece* tile : {one, two}) {
                EXPECT_EQ(tile->GetStatus(), MahjongPiece::Status::Normal);
                EXPECT_TRUE(board.IsPieceAccessible(*tile));
            }
        }
    }
}

TEST(LayoutBoardManager, ClockRunsInRealTimeWhileLoadedOrPlayingAndStopsAtTheEnd) {
    testing::BoardFixture scene({.style = Style::Pyramid});
    LayoutBoardManager& board = scene.Board();
    // One second, well inside a fill that takes 7.2 s at the default interval, so the board is
    // still NotLoaded when the clock is read.
    scene.Frames(60);
    EXPECT_EQ(board.TimeLapsed(), 0) << "no clock during the fill";
    ASSERT_TRUE(scene.RunUntilLoaded());
    scene.Frames(60);
    EXPECT_NEAR(board.TimeLapsed(), 1.0, 0.05);
    board.SetBoardStatus(BoardStatus::Playing);
    scene.engine.GetTime().SetTimeScale(0);  // a paused game does not stop the clock
    scene.Frames(60);
    EXPECT_NEAR(board.TimeLapsed(), 2.0, 0.05);
    scene.engine.GetTime().SetTimeScale(1);
    for (BoardStatus end : {BoardStatus::Completed, BoardStatus::Deadlocked}) {
        board.SetBoardStatus(end);
        // Read after the status is set and compared exactly: a stopped clock must not gain even
        // one frame's time during the next half second.
        const float stopped = board.TimeLapsed();
        scene.Frames(30);
        EXPECT_EQ(board.TimeLapsed(), stopped);
    }
}

TEST(LayoutBoardManager, InitializeClearsTheBoardAndRemovalHappensOnce) {
    testing::BoardFixture scene({.style = Style::Flat, .interval = 0});
    ASSERT_TRUE(scene.RunUntilLoaded());
    LayoutBoardManager& board = scene.Board();
    // These references turn false once their tile is destroyed, which lets the test see the
    // destruction without touching a dead object.
    platform::Ref<MahjongPiece> first = board.Pieces()[0];
    platform::Ref<MahjongPiece> second = board.Pieces()[1];
    board.RemoveMahjongPiece(first.get());
    EXPECT_FALSE(first) << "destroyed at once";
    // Removing a tile that is already gone, or null, must change nothing, so the count drops once,
    // from 144 to 143.
    board.RemoveMahjongPiece(first.get());
    board.RemoveMahjongPiece(nullptr);
    EXPECT_EQ(board.MahjongPiecesCount(), 143);
    EXPECT_EQ(board.Pieces()[0], second.get()) << "the others keep their order";
    // A tile destroyed behind the board's back must not stop a new game from clearing the list.
    scene.engine.DestroyNow(board.Pieces()[3]->Owner());
    board.CheckDeadLock();
    board.SetBoardStatus(BoardStatus::Playing);
    // The fixture's interval of 0 would lay the whole board in one frame. At 0.05 s a tile the new
    // fill takes 7.2 s, so a count of at most 1 after Initialize shows that the old tiles have
    // left the list.
    board.SetTileCreateInterval(0.05f);
    board.Initialize();
    EXPECT_EQ(board.BoardStatus(), BoardStatus::NotLoaded);
    EXPECT_EQ(board.TimeLapsed(), 0);
    EXPECT_EQ(board.GetHints(LayoutBoardManager::HintsOrder::First), nullptr);
    EXPECT_EQ(board.GetHints(LayoutBoardManager::HintsOrder::Second), nullptr);
    EXPECT_FALSE(second);
    EXPECT_LE(board.MahjongPiecesCount(), 1) << "the new fill has just begun";
    ASSERT_TRUE(scene.RunUntilLoaded());
    EXPECT_EQ(board.MahjongPiecesCount(), 144);
}

TEST(LayoutBoardManager, InitializeDuringLayingStopsEveryFillAndLaysOneNewBoard) {
    // A second into a fill, with or without a second LoadBoard (a fill of its own) half a second before, the
    // board is initialised again.
    for (bool secondFill : {false, true}) {
        SCOPED_TRACE(secondFill ? "two fills" : "one fill");
        testing::BoardFixture scene({.style = Style::Flat});
        LayoutBoardManager& board = scene.Board();
        scene.Frames(30);
        if (secondFill) board.LoadBoard();
        scene.Frames(30);
        // At 0.05 s a tile, 60 frames lay about 20 tiles, and a second fill running for the last
        // 30 adds about 10. The bounds of 19 and 28 leave room for starting up, and the higher one
        // proves that both fills were running when Initialize came.
        ASSERT_GE(board.MahjongPiecesCount(), secondFill ? 28 : 19);
        board.Initialize();
        EXPECT_EQ(board.MahjongPiecesCount(), 0);
        int frames = 0;
        while (board.BoardStatus() != BoardStatus::Loaded && frames < 2000) {
            scene.Frames(1);
            ++frames;
        }
        ASSERT_EQ(board.BoardStatus(), BoardStatus::Loaded);
        EXPECT_NEAR(frames / 60.0, 144 * LayoutBoardManager::kDefaultTileCreateInterval, 0.1)
            << "the new board's own fill, from its start";
        scene.Frames(600);  // long enough for any old fill to have laid the rest of its board
        ASSERT_EQ(board.MahjongPiecesCount(), 144);
        const auto slots = LayoutBoardManager::SlotPositions(Style::Flat);
        for (std::size_t i = 0; i < slots.size(); ++i)
            EXPECT_EQ(board.Pieces()[i]->Owner().LocalPosition(), slots[i]) << i;
        // Counts the objects under the board rather than the manager's list, since a tile from a
        // stopped fill could hang there without being listed.
        EXPECT_EQ(scene.engine.FindRoot("Board")->Find("Tiles")->ChildCount(), 144u)
            << "no tile of an old fill under the board";
    }
}

TEST(LayoutBoardManager, MissingPartsEndSilently) {
    // No template: the full schedule runs, the board ends Loaded with no tiles.
    testing::BoardFixture noTemplate({.style = Style::Flat});
    // Destroyed before the first frame, so the fill never has a template to copy. The first 400
    // frames are 6.7 s and must end short of Loaded; the 60 after them reach 7.7 s, past the end
    // of the schedule.
    noTemplate.engine.DestroyNow(noTemplate.tileTemplate->Owner());
    ASSERT_FALSE(noTemplate.RunUntilLoaded(400)) << "not before the schedule's 7.2 s";
    ASSERT_TRUE(noTemplate.RunUntilLoaded(60));
    EXPECT_EQ(noTemplate.Board().MahjongPiecesCount(), 0);

    // No board object: never filled.
    testing::BoardFixture noBoard({.style = Style::Flat, .interval = 0});
    // The manager stays alive and only the object that holds the tiles goes. Five seconds follow,
    // against the frame or two this interval would need, so a count of 0 means that nothing was
    // laid, not that the fill was slow.
    noBoard.engine.DestroyNow(*noBoard.engine.FindRoot("Board")->Find("Tiles"));
    noBoard.Board().Initialize();
    noBoard.Frames(300);
    EXPECT_EQ(noBoard.Board().BoardStatus(), BoardStatus::NotLoaded);
    EXPECT_EQ(noBoard.Board().MahjongPiecesCount(), 0);

    // An unknown style: the fill ends at once.
    testing::BoardFixture badStyle({.style = static_cast<Style>(5), .interval = 0});
    badStyle.Frames(300);
    EXPECT_EQ(badStyle.Board().BoardStatus(), BoardStatus::NotLoaded);
}

TEST(LayoutBoardManager, ClicksNeverOverlapAndTheReadySoundPlaysOnce) {
    // Builds a clip of constant samples; its length is what matters here, as it sets how long a
    // click keeps the next one from starting. 44100 / 20 gives 2205 samples, or 50 ms at 44100 per
    // second.
    const auto clip = [](const char* name, int samples) {
        auto c = std::make_shared<platform::AudioClip>();
        c->name = name;
        c->samples.assign(static_cast<std::size_t>(samples), 0.1f);
        return c;
    };
    testing::BoardFixture scene(
        {.style = Style::Pyramid,
         .interval = 0.01f,
         .sndLaidPiece = clip("laid", 44100 / 20),  // 50 ms: longer than the 10 ms between tiles
         .sndBoardReady = clip("ready", 4410)});
    ASSERT_TRUE(scene.RunUntilLoaded());
    int clicks = 0, ready = 0;
    // Negative means no click yet, so the first one has no gap to check.
    double lastClick = -1;
    for (const auto& played : scene.engine.GetAudio().History()) {
        if (played.clipName == "laid") {
            if (lastClick >= 0) {
                EXPECT_GE(played.realTime - lastClick, 0.05 - 1e-6);
            }
            lastClick = played.realTime;
            ++clicks;
        }
        ready += played.clipName == "ready";
    }
    // Tiles come faster than a click lasts, so some must be laid in silence: the count stays below
    // 144, while more than five shows that clicks go on after the first.
    EXPECT_GT(clicks, 5);
    EXPECT_LT(clicks, 144);
    EXPECT_EQ(ready, 1);
}

}  // namespace
}  // namespace verdel
