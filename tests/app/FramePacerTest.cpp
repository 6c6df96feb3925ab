// When the window's next frame comes: at once after a change, when timed work is due, at the display's
// pace while something moves, else at the clock's next second. The game scene runs on a virtual clock
// with the pacer choosing every sleep, as the window's loop does with real time.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "SceneFixture.hpp"
#include "app/FramePacer.hpp"
#include "platform/NumberFormat.hpp"

namespace verdel::app {
namespace {

using BoardStatus = LayoutBoardManager::BoardStatusValues;
using Outlook = FramePacer::Outlook;
constexpr double kNever = std::numeric_limits<double>::infinity();

TEST(FramePacer, SleepsUntilTheFirstThingThatNeedsAFrame) {
    struct Case {
        const char* name;
        Outlook outlook;
        double expected;
    };
    const std::vector<Case> cases = {
        {"nothing to do", {.untilWork = kNever, .untilTimer = kNever}, FramePacer::kLongestSleepSeconds},
        {"the clock's next second", {.untilWork = kNever, .untilTimer = 0.4}, 0.4},
        {"the clock of a hidden window",
         {.untilWork = kNever, .untilTimer = 0.4, .hidden = true},
         FramePacer::kLongestSleepSeconds},
        {"timed work of a hidden window", {.untilWork = 2, .untilTimer = 0.4, .hidden = true}, 2},
        // The laying's next tile: exactly then, not at the next frame slot.
        {"timed work", {.untilWork = 0.03, .untilTimer = 0.4}, 0.03},
        {"timed work while something moves", {.untilWork = 0.005, .moving = true}, 0.005},
        {"something moves", {.untilWork = kNever, .moving = true}, FramePacer::kFrameSeconds},
        {"the engine changed something", {.untilWork = 0, .untilTimer = 0.4}, 0},
        {"the frame drew a change", {.untilWork = 0.3, .drew = true}, 0},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        EXPECT_DOUBLE_EQ(pacer.SecondsToNextFrame(c.outlook), c.expected) << c.name;
    }
}

TEST(FramePacer, ARunOfChangingFramesKeepsToTheDisplaysPace) {
    FramePacer pacer;
    const Outlook changed{.untilWork = 0};
    EXPECT_EQ(pacer.SecondsToNextFrame(changed), 0);
    EXPECT_DOUBLE_EQ(pacer.SecondsToNextFrame(changed), FramePacer::kFrameSeconds);
    EXPECT_EQ(pacer.SecondsToNextFrame(changed), 0);
    EXPECT_DOUBLE_EQ(pacer.SecondsToNextFrame({.untilWork = 0, .drew = true}), FramePacer::kFrameSeconds);
    EXPECT_DOUBLE_EQ(pacer.SecondsToNextFrame({.untilWork = kNever, .untilTimer = 0.5}), 0.5);
    EXPECT_EQ(pacer.SecondsToNextFrame(changed), 0);
}

// The window's loop on a virtual clock: every frame costs a little, every sleep ends a little late.
struct PacedGame {
    static constexpr double kFrameCost = 0.003, kWakeLatency = 0.0005;

    testing::SceneFixture game;
    FramePacer pacer;
    double clock = 0;  // when the current frame started
    double next = 0;   // seconds from it to the next frame's start
    int wakeUps = 0;

    void Frame() {
        const double delta = next;
        clock += delta;
        game.engine.Frame(delta);
        const double sleep =
            pacer.SecondsToNextFrame(FramePacer::Observe(game.engine, &game.Board(), false, false));
        wakeUps += sleep > 0;
        next = sleep > 0 ? sleep + kWakeLatency : kFrameCost;
    }
};

TEST(FramePacer, TheLayingKeepsItsPaceAndTheCountersFollowTheDealAtOnce) {
    PacedGame paced;
    LayoutBoardManager& board = paced.game.Board();
    const scene::HudHandles& hud = paced.game.handles.hud;
    int frames = 0;
    while (board.BoardStatus() != BoardStatus::Loaded && frames < 10000) {
        paced.Frame();
        ++frames;
    }
    ASSERT_EQ(board.BoardStatus(), BoardStatus::Loaded);
    // 144 tiles at 0.05 s, each a wake-up latency late.
    EXPECT_NEAR(paced.clock, 144 * 0.05, 0.2);
    EXPECT_LE(frames, 144 * 3) << "frames only when a tile is due, and the one after it";
    EXPECT_EQ(hud.remaining->GetText(), "000");

    const double dealt = paced.clock;
    paced.Frame();
    EXPECT_LE(paced.clock - dealt, PacedGame::kFrameCost + 1e-9) << "the next frame comes at once";
    EXPECT_EQ(hud.remaining->GetText(), "144");
    EXPECT_TRUE(hud.redeal->IsInteractable());
}

TEST(FramePacer, AnIdleBoardWakesTheLoopOnlyForTheClocksSeconds) {
    PacedGame paced;
    while (paced.game.Board().BoardStatus() != BoardStatus::Loaded) paced.Frame();
    const double start = paced.clock;
    const int wakeUpsBefore = paced.wakeUps;
    std::set<std::string> shown;
    int late = 0;
    while (paced.clock + paced.next < start + 10) {  // the frames that start within the 10 s
        paced.Frame();
        const std::string text = paced.game.handles.hud.duration->GetText();
        shown.insert(text);
        // Until the next frame, the label stays what the clock shows (rounded to whole seconds) then.
        const double beforeNext = paced.game.Board().TimeLapsed() + paced.next - 0.01;
        late += text != platform::FormatNumber("{0:F0}", beforeNext);
    }
    EXPECT_EQ(late, 0) << "the label fell behind the clock";
    EXPECT_LE(paced.wakeUps - wakeUpsBefore, 10 + 1);
    // The time label still shows every second.
    for (int second = 1; second < 10; ++second) EXPECT_TRUE(shown.count(std::to_string(second))) << second;
}

}  // namespace
}  // namespace verdel::app
