// When the engine wants its next frame (Engine::SecondsUntilNextWork): at once after a frame that changed
// something, else when its next timed work is due, so a window's loop can sleep until then.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/InputQueue.hpp"

namespace verdel::platform {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kNever = std::numeric_limits<double>::infinity();

class Worker : public ComponentOf<Worker> {
public:
    bool done = false;
    bool noticed = false;
    std::function<void(Worker&)> onNextFrame;  // runs once, in the next frame's frame calls

    Routine Lay(int steps, double interval) {
        for (int i = 0; i < steps; ++i) co_await WaitSeconds{interval};
        done = true;
    }
    Routine WaitReal(double seconds) { co_await WaitRealSeconds{seconds}; }
    Routine AwaitDone() {
        co_await WaitUntil{[this] { return done; }};
        noticed = true;
    }
    Routine SkipAFrame() { co_await NextFrame{}; }

protected:
    void OnFrame() override {
        if (!onNextFrame) return;
        auto action = std::move(onNextFrame);
        onNextFrame = nullptr;
        action(*this);
    }
};

class ScriptedTouches : public InputSource {
public:
    void Poll(Engine& engine) override { queue.Fill(engine.GetInput()); }
    InputQueue queue;
};

struct Bench {
    Engine engine{1};
    Worker& worker = engine.CreateObject("worker").Add<Worker>();
    ScriptedTouches touches;
    Bench() {
        engine.SetInputSource(&touches);
        engine.Frame(kFrame);  // the worker starts
    }
};

TEST(NextWork, AfterAQuietFrameItIsTheTimeUntilTheNextTimerAndConditionsDoNotCount) {
    struct Case {
        std::string name;
        std::function<void(Worker&)> setUp;  // at 1/60 s; then a quiet frame at 0.1 s
        double expected;
    };
    const std::vector<Case> cases = {
        {"nothing waits", [](Worker&) {}, kNever},
        {"a game-time wait of 0.5 s", [](Worker& w) { w.StartRoutine(w.Lay(1, 0.5)); }, 0.5 - 0.1 + kFrame},
        {"the same with a condition that does not hold",
         [](Worker& w) {
             w.StartRoutine(w.Lay(1, 0.5));
             w.StartRoutine(w.AwaitDone());
         },
         0.5 - 0.1 + kFrame},
        {"a condition alone", [](Worker& w) { w.StartRoutine(w.AwaitDone()); }, kNever},
        {"a real-time wait while the time scale is 0",
         [](Worker& w) {
             w.GetEngine().GetTime().SetTimeScale(0);
             w.StartRoutine(w.Lay(1, 0.2));
             w.StartRoutine(w.WaitReal(0.5));
         },
         0.5 - 0.1 + kFrame},
        {"a repeating call",
         [](Worker& w) {
             w.InvokeRepeating(
                 "tick", [] {}, 0.3f, 1);
         },
         0.3 - 0.1 + kFrame},
        {"a routine waiting for the next frame", [](Worker& w) { w.StartRoutine(w.SkipAFrame()); }, 0},
    };
    for (const Case& c : cases) {
        Bench bench;
        c.setUp(bench.worker);
        EXPECT_EQ(bench.engine.SecondsUntilNextWork(), 0) << c.name << ": code ran since the last frame";
        // A frame call that changes nothing.
        bench.engine.Frame(0.1 - kFrame);
        const double wait = bench.engine.SecondsUntilNextWork();
        if (std::isinf(c.expected))
            EXPECT_TRUE(std::isinf(wait)) << c.name << ": " << wait;
        else
            EXPECT_NEAR(wait, c.expected, 1e-5) << c.name;
    }
}

TEST(NextWork, AQuietRepeatingCallWakesNobodyUntilItsQuietEndsButStillFiresOnItsGrid) {
    Bench bench;
    int fired = 0;
    bench.worker.InvokeRepeating(
        "check", [&] { ++fired; }, 1, 1);
    bench.worker.QuietInvoke("check", 3.5);
    bench.engine.Frame(kFrame);  // a frame that changes nothing
    // Its times at 1, 2 and 3 s find nothing to do: the next wake is its time at 4 s.
    const double now = bench.engine.GetTime().GameTime();
    EXPECT_NEAR(bench.engine.SecondsUntilNextWork(), 4 + kFrame - now, 1e-5);
    // A frame that runs anyway past its time fires it, and asks for no frame after it.
    bench.engine.Frame(1.5 - now);
    EXPECT_EQ(fired, 1);
    EXPECT_GT(bench.engine.SecondsUntilNextWork(), 2);
    // Frames that skip its times fire it once, not once for each time missed.
    bench.engine.Frame(1.9);
    EXPECT_EQ(fired, 2);
    bench.engine.Frame(kFrame);
    EXPECT_EQ(fired, 2);
    // Once its quiet is over it wakes the loop as any repeating call, and asks for a frame after firing.
    bench.engine.Frame(1.0);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(bench.engine.SecondsUntilNextWork(), 0);
    bench.engine.Frame(kFrame);
    EXPECT_NEAR(bench.engine.SecondsUntilNextWork(), 5 + kFrame - bench.engine.GetTime().GameTime(), 1e-5);
}

TEST(NextWork, AFrameThatChangedSomethingAsksForTheNextOneAtOnce) {
    struct Case {
        std::string name;
        std::function<void(Bench&)> setUp;  // then a frame 0.25 s later makes the change
    };
    const std::vector<Case> cases = {
        // A routine finishing its laying is what a controller's frame call must see promptly.
        {"a timed wait ends", [](Bench& b) { b.worker.StartRoutine(b.worker.Lay(1, 0.2)); }},
        {"a repeating call fires",
         [](Bench& b) {
             b.worker.InvokeRepeating(
                 "tick", [] {}, 0.2f, 10);
         }},
        {"a key goes down", [](Bench& b) { b.touches.queue.ScriptKey(Key::Escape, true); }},
        {"a frame call makes an object",
         [](Bench& b) { b.worker.onNextFrame = [](Worker& w) { w.GetEngine().CreateObject("made"); }; }},
        {"a frame call moves an object",
         [](Bench& b) { b.worker.onNextFrame = [](Worker& w) {
                            w.Owner().SetLocalPosition({1, 2, 3});
                        }; }},
        {"a frame call hides an object",
         [](Bench& b) {
             SceneObject& shown = b.engine.CreateObject("shown");
             b.worker.onNextFrame = [&shown](Worker&) { shown.SetActive(false); };
         }},
        {"a frame call destroys an object",
         [](Bench& b) {
             SceneObject& doomed = b.engine.CreateObject("doomed");
             b.worker.onNextFrame = [&doomed](Worker& w) { w.GetEngine().Destroy(doomed); };
         }},
    };
    for (const Case& c : cases) {
        Bench bench;
        bench.worker.StartRoutine(bench.worker.AwaitDone());  // polled only in the frames that come
        bench.engine.Frame(kFrame);
        ASSERT_TRUE(std::isinf(bench.engine.SecondsUntilNextWork())) << c.name;
        c.setUp(bench);
        bench.engine.Frame(0.25);
        EXPECT_EQ(bench.engine.SecondsUntilNextWork(), 0) << c.name;
        // What the change set off settles within a frame or two (here, the condition's routine resumes when
        // it comes after the one that ended the laying); then the loop may sleep again.
        int settling = 0;
        while (bench.engine.SecondsUntilNextWork() == 0 && settling < 3) {
            bench.engine.Frame(kFrame);
            ++settling;
        }
        EXPECT_GT(bench.engine.SecondsUntilNextWork(), 0.5) << c.name;
    }
}

}  // namespace
}  // namespace verdel::platform
