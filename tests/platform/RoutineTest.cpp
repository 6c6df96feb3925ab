// Timed routines and repeating calls against the two clocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.hpp"

namespace verdel::platform {
namespace {

// Checks when suspended routines and repeating calls resume and when they stop, by stepping an
// Engine one Frame at a time and reading what Runner recorded. Runner's routines write to its
// journal and steps, and the repeating calls count in ticks. Marker is handed a pointer to the
// same journal and adds a line when it starts, so a single list shows the order between component
// starts and routine resumes.
class Marker : public ComponentOf<Marker> {
public:
    explicit Marker(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    bool started = false;

protected:
    void OnStart() override {
        started = true;
        if (journal_) journal_->push_back("marker started");
    }

private:
    std::vector<std::string>* journal_;
};

class Runner : public ComponentOf<Runner> {
public:
    std::vector<std::string> journal;
    int steps = 0;
    int ticks = 0;

    // The count rises after the wait, so steps equals the number of times the routine was resumed,
    // not the number of waits begun.
    Routine CountFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
            ++steps;
        }
    }
    Routine WaitGame(double seconds) {
        co_await WaitSeconds{seconds};
        journal.push_back("game wait over");
    }
    Routine WaitReal(double seconds) {
        co_await WaitRealSeconds{seconds};
        journal.push_back("real wait over");
    }
    Routine CreateThenYield() {
        co_await NextFrame{};
        // The marker keeps a raw pointer to this runner's journal, so the runner must still exist
        // when the marker starts.
        Owner().CreateChild("made").Add<Marker>(&journal);
        journal.push_back("creator yields");
        co_await NextFrame{};
    }
    Routine Observe() {
        co_await NextFrame{};
        journal.push_back("observer resumes");
    }
};

TEST(Routine, ComponentCreatedInsideARoutineHasStartedBeforeTheNextRoutineResumes) {
    Engine engine(1);
    Runner& runner = engine.CreateObject("runner").Add<Runner>();
    engine.Frame(1.0 / 60);
    runner.StartRoutine(runner.CreateThenYield());
    runner.StartRoutine(runner.Observe());
    engine.Frame(1.0 / 60);
    // "creator yields" comes first because Add does not run OnStart on the spot: the start waits
    // until the creating routine has yielded, yet still comes before the observer's turn in the
    // same frame.
    EXPECT_EQ(runner.journal,
              (std::vector<std::string>{"creator yields", "marker started", "observer resumes"}));
}

TEST(Routine, StoppedByHandleOrByDestroyingItsObjectNeverResumes) {
    Engine engine(1);
    Runner& kept = engine.CreateObject("kept").Add<Runner>();
    SceneObject& doomed = engine.CreateObject("doomed");
    Runner& dying = doomed.Add<Runner>();
    engine.Frame(1.0 / 60);
    // 100 frames is far more than this test runs, so neither routine can finish by itself and hide
    // a stop that failed.
    RoutineHandle handle = kept.StartRoutine(kept.CountFrames(100));
    RoutineHandle other = dying.StartRoutine(dying.CountFrames(100));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(kept.steps, 1);
    kept.StopRoutine(handle);
    EXPECT_FALSE(engine.Routines().IsRunning(handle));
    engine.DestroyNow(doomed);
    EXPECT_FALSE(engine.Routines().IsRunning(other));
    for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60);
    EXPECT_EQ(kept.steps, 1);
    // A count of zero shows that stopped routines are removed, not merely passed over.
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Routine, GameTimeWaitsStopAtTimeScaleZeroAndRealTimeWaitsDoNot) {
    Engine engine(1);
    Runner& runner = engine.CreateObject("runner").Add<Runner>();
    engine.Frame(1.0 / 60);
    runner.StartRoutine(runner.WaitGame(0.5));
    runner.StartRoutine(runner.WaitReal(0.5));
    runner.InvokeRepeating(
        "tick", [&runner] { ++runner.ticks; }, 0.1f, 0.1f);
    engine.GetTime().SetTimeScale(0);
    // 60 frames make one second of real time, past the 0.5 s real wait, while game time stands
    // still.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
    EXPECT_EQ(runner.journal, std::vector<std::string>{"real wait over"});
    EXPECT_EQ(runner.ticks, 0);
    engine.GetTime().SetTimeScale(1);
    // 30 frames add 0.5 s of game time: the ticks fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s, which
    // makes five. The last tick and the end of the game wait are both due on the final frame.
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
    EXPECT_EQ(runner.journal, (std::vector<std::string>{"real wait over", "game wait over"}));
    EXPECT_EQ(runner.ticks, 5);
}

TEST(Routine, WaitOfSixFramesAtSixtyFramesASecondEndsOnTheSixthFrame) {
    // Summed float frame times must not push a 0.1 s wait a frame late.
    Engine engine(1);
    Runner& runner = engine.CreateObject("runner").Add<Runner>();
    engine.Frame(1.0 / 60);
    runner.StartRoutine(runner.WaitGame(0.1f));
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
    EXPECT_TRUE(runner.journal.empty());
    engine.Frame(1.0f / 60);
    EXPECT_EQ(runner.journal, std::vector<std::string>{"game wait over"});
}

TEST(Routine, RepeatingCallCancelledFromItselfStops) {
    Engine engine(1);
    Runner& runner = engine.CreateObject("runner").Add<Runner>();
    runner.InvokeRepeating(
        "tick",
        [&runner] {
            // The third call cancels the repetition while its own function is still running, so
            // the engine must cope with an entry that goes away during its call.
            if (++runner.ticks == 3) runner.CancelInvoke("tick");
        },
        0, 1.0f / 60);
    for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);
    EXPECT_EQ(runner.ticks, 3);
    EXPECT_FALSE(runner.IsInvoking("tick"));
}

}  // namespace
}  // namespace verdel::platform
