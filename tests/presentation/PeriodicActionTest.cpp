// PeriodicAction on a real object, with frames run through the headless backend on its virtual clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "presentation/PeriodicAction.hpp"

namespace verdel {
namespace {

// A quarter second adds up exactly in binary, so the clocks land on the expected times to the bit.
constexpr double kDt = 0.25;

// Both clocks are noted because starts are scheduled on game time and ends on real time; the two
// part when the time scale changes.
struct Stamp {
    double game;
    double real;
    bool inAction;  // IsInAction() while the hook runs
};

// Hooks are attached before any frame has run, so the first start is recorded too. They capture
// this object and its vectors by address, so a Blinker has to stay where it was built.
struct Blinker {
    explicit Blinker(PeriodicAction::Settings settings) : engine(1) {
        action = &engine.CreateObject("blinker").Add<PeriodicAction>(settings);
        Record(action->ActionStart, starts);
        Record(action->ActionEnd, ends);
    }
    void Record(platform::EventHook& hook, std::vector<Stamp>& into) {
        hook.Add([this, &into] {
            const platform::Time& time = engine.GetTime();
            into.push_back({time.GameTime(), time.RealTimeSinceStartup(), action->IsInAction()});
        });
    }
    // Runs frames for `seconds` of real time.
    void RunFor(double seconds) {
        // The frame count is rounded to the nearest whole number: 3 seconds are 12 frames.
        // Durations should be multiples of kDt, or the clocks stop short of or past the time asked
        // for.
        backend.RunFrames(engine, static_cast<int>(std::lround(seconds / kDt)), kDt);
    }
    double Real() { return engine.GetTime().RealTimeSinceStartup(); }

    platform::Engine engine;
    platform::HeadlessBackend backend;
    PeriodicAction* action;
    std::vector<Stamp> starts, ends;
};

TEST(PeriodicAction, StartsEveryPeriodOfGameTimeAndEndsTheRatioOfItInRealTimeLater) {
    struct Case {
        PeriodicAction::Settings settings;
        double endAfter;
    };
    // The end delay is the period times the ratio: 2 * 0.25 gives 0.5 seconds in the second case.
    const Case cases[] = {{PeriodicAction::Settings{}, 3.0}, {{.period = 2, .runRatio = 0.25f}, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.period);
        Blinker blinker(c.settings);
        blinker.RunFor(kDt);
        ASSERT_EQ(blinker.starts.size(), 1u) << "the first cycle begins in the first frame";
        EXPECT_TRUE(blinker.action->IsInAction());
        // This brings the total to exactly two periods, one frame before the third start. With a
        // period of 2 that is 4 s: starts at 0.25 and 2.25, ends at 0.75 and 2.75, and the next
        // start at 4.25.
        blinker.RunFor(2 * c.settings.period - kDt);
        ASSERT_EQ(blinker.starts.size(), 2u);
        ASSERT_EQ(blinker.ends.size(), 2u);
        EXPECT_FALSE(blinker.action->IsInAction()) << "between the second end and the third start";
        blinker.RunFor(kDt);
        ASSERT_EQ(blinker.starts.size(), 3u);
        EXPECT_TRUE(blinker.action->IsInAction());
        for (std::size_t i = 0; i < blinker.starts.size(); ++i)
            EXPECT_EQ(blinker.starts[i].game, kDt + c.settings.period * static_cast<double>(i)) << i;
        // There is one end fewer than there are starts, because the third on-phase has only just
        // begun.
        for (std::size_t i = 0; i < blinker.ends.size(); ++i) {
            EXPECT_EQ(blinker.ends[i].real, blinker.starts[i].real + c.endAfter) << i;
            EXPECT_TRUE(blinker.ends[i].inAction) << "ActionEnd fires before the on-phase is over";
        }
    }
}

TEST(PeriodicAction, ARatioOfOneOrMoreStaysOnAndNoRatioOrNoPeriodNeverFires) {
    struct Case {
        float period;
        float runRatio;
        bool fires;
    };
    // A period of 0 or less is a cycle of no length: it is never scheduled.
    const Case cases[] = {{5, 1.0f, true},   {5, 1.5f, true},  {5, 0.0f, false},
                          {5, -0.5f, false}, {0, 0.6f, false}, {-2, 0.6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " ratio " << c.runRatio);
        Blinker blinker({.period = c.period, .runRatio = c.runRatio});
        // With a period of 5, twelve seconds hold the starts at 0.25, 5.25 and 10.25. The start
        // hook fires on each cycle even though the phase before it never ended.
        blinker.RunFor(12);
        EXPECT_EQ(blinker.starts.size(), c.fires ? 3u : 0u);
        EXPECT_TRUE(blinker.ends.empty());
        EXPECT_EQ(blinker.action->IsInAction(), c.fires);
    }
}

TEST(PeriodicAction, WithoutAutoStartNothingFiresUntilPlayAndThenOnlyAtTheNextScheduledCycle) {
    Blinker blinker({.autoStart = false});
    EXPECT_FALSE(blinker.action->IsRunning());
    // The cycles due at 0.25 and 5.25 pass silently, but the schedule keeps its rhythm. Play at 7
    // s therefore waits for the one at 10.25 and does not begin a new count.
    blinker.RunFor(7);
    EXPECT_TRUE(blinker.starts.empty());
    blinker.action->Play();
    EXPECT_TRUE(blinker.action->IsRunning());
    blinker.RunFor(3);
    EXPECT_TRUE(blinker.starts.empty()) << "Play fires nothing at once";
    blinker.RunFor(kDt);
    ASSERT_EQ(blinker.starts.size(), 1u);
    EXPECT_EQ(blinker.starts[0].game, 10 + kDt);
}

TEST(PeriodicAction, StopDuringAnOnPhaseStillEndsItAndHoldsOffLaterCycles) {
    Blinker blinker({});
    // The on-phase began at 0.25 and lasts 3 seconds, so Stop at 1 s falls inside it.
    blinker.RunFor(1);
    blinker.action->Stop();
    EXPECT_FALSE(blinker.action->IsRunning());
    EXPECT_TRUE(blinker.action->IsInAction());
    // Runs to 13 s, past the end at 3.25 and past the cycles at 5.25 and 10.25, which must not
    // start.
    blinker.RunFor(12);
    ASSERT_EQ(blinker.ends.size(), 1u);
    EXPECT_EQ(blinker.ends[0].real, 3 + kDt);
    EXPECT_FALSE(blinker.action->IsInAction());
    EXPECT_EQ(blinker.starts.size(), 1u);
}

TEST(PeriodicAction, ATimeScaleOfZeroHoldsOffNewCyclesWhileAPendingEndFiresOnRealTime) {
    Blinker blinker({});
    blinker.RunFor(1);
    blinker.engine.GetTime().SetTimeScale(0);
    // Twenty real seconds would hold several cycles if starts followed the real clock.
    blinker.RunFor(20);
    EXPECT_EQ(blinker.starts.size(), 1u);
    ASSERT_EQ(blinker.ends.size(), 1u);
    EXPECT_EQ(blinker.ends[0].real, 3 + kDt);
    // The game clock stood at 1 s; the next cycle is due at 5.25 s of game time.
    blinker.engine.GetTime().SetTimeScale(1);
    // Real time is now 21 s while game time is still 1 s. Another 4.25 s brings the game clock to
    // 5.25, so the second start comes at 25.25 s of real time.
    const double resumed = blinker.Real();
    blinker.RunFor(4.25);
    ASSERT_EQ(blinker.starts.size(), 2u);
    EXPECT_EQ(blinker.starts[1].game, 5 + kDt);
    EXPECT_EQ(blinker.starts[1].real, resumed + 4.25);
}

TEST(PeriodicAction, CopiesOfATemplateCycleOnTheirOwnAndTheTemplateNever) {
    platform::Engine engine(1);
    platform::SceneObject& tmpl = engine.CreateTemplate("blinker");
    // A ratio of 2 means that the on-phase does not end, so the copies stay in action once they
    // have started.
    auto& original = tmpl.Add<PeriodicAction>(PeriodicAction::Settings{.runRatio = 2});
    int starts = 0;
    // The hook is added to the template before copying. The copies carry it along, and both count
    // into the same variable.
    original.ActionStart.Add([&] { ++starts; });
    auto& a = engine.Instantiate(original);
    auto& b = engine.Instantiate(original);
    platform::HeadlessBackend backend;
    backend.RunFrames(engine, 1, kDt);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(a.IsInAction());
    EXPECT_TRUE(b.IsInAction());
    EXPECT_FALSE(original.IsInAction());
    a.Stop();
    // Twenty frames are 5 seconds, which takes the clock to 5.25, exactly when the second cycle is
    // due.
    backend.RunFrames(engine, 20, kDt);
    EXPECT_EQ(starts, 3) << "only the running copy begins its second cycle";
}

}  // namespace
}  // namespace verdel
