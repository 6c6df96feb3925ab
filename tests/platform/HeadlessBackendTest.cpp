#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace verdel::platform {
namespace {

// Records the touches and the Escape key as components see them each frame.
class InputRecorder : public ComponentOf<InputRecorder> {
public:
    // Each list gains one entry per frame, so the index is the frame's number since the recorder
    // began, and its length is the number of frames run.
    std::vector<std::vector<Touch>> touches;
    std::vector<bool> escapeDown, escapeHeld;

protected:
    void OnFrame() override {
        const Input& input = GetEngine().GetInput();
        touches.push_back(input.Touches());
        escapeDown.push_back(input.GetKeyDown(Key::Escape));
        escapeHeld.push_back(input.GetKey(Key::Escape));
    }
};

// Positions are compared exactly, which works because the backend is expected to hand the scripted
// coordinates on unchanged.
MATCHER_P3(TouchIs, finger, phase, position, "") {
    return arg.fingerId == finger && arg.phase == phase && arg.position == position;
}

class HeadlessBackendTest : public ::testing::Test {
protected:
    Engine engine{1};
    HeadlessBackend backend;
    InputRecorder& recorder = engine.CreateObject("recorder").Add<InputRecorder>();
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(HeadlessBackendTest, ATapBeginsInOneFrameAndEndsInTheNext) {
    // One frame runs before the tap is scripted, so entry 0 is empty and the tap begins in entry
    // 1.
    backend.RunFrames(engine, 1);
    backend.TouchAt({120, 300});
    backend.RunFrames(engine, 3);

    ASSERT_EQ(recorder.touches.size(), 4u);
    EXPECT_THAT(recorder.touches[0], IsEmpty());
    EXPECT_THAT(recorder.touches[1], ElementsAre(TouchIs(0, TouchPhase::Began, Vec2{120, 300})));
    EXPECT_THAT(recorder.touches[2], ElementsAre(TouchIs(0, TouchPhase::Ended, Vec2{120, 300})));
    EXPECT_THAT(recorder.touches[3], IsEmpty());
}

TEST_F(HeadlessBackendTest, TapsScriptedTogetherFollowEachOther) {
    // Both taps use finger 0, so the second cannot begin until the first has ended. Two taps
    // therefore take four frames, and the fifth is empty.
    backend.TouchAt({1, 1});
    backend.TouchAt({2, 2});
    backend.RunFrames(engine, 5);

    ASSERT_EQ(recorder.touches.size(), 5u);
    EXPECT_THAT(recorder.touches[0], ElementsAre(TouchIs(0, TouchPhase::Began, Vec2{1, 1})));
    EXPECT_THAT(recorder.touches[1], ElementsAre(TouchIs(0, TouchPhase::Ended, Vec2{1, 1})));
    EXPECT_THAT(recorder.touches[2], ElementsAre(TouchIs(0, TouchPhase::Began, Vec2{2, 2})));
    EXPECT_THAT(recorder.touches[3], ElementsAre(TouchIs(0, TouchPhase::Ended, Vec2{2, 2})));
    EXPECT_THAT(recorder.touches[4], IsEmpty());
}

TEST_F(HeadlessBackendTest, FingersComeInFingerOrder) {
    // Each finger's steps are delivered one per frame, independently of the other finger, so both
    // begin in frame 0 and take their second step in frame 1. Within a frame they are listed by
    // finger number, although finger 3 was scripted first.
    backend.BeginTouch(3, {30, 30});
    backend.BeginTouch(1, {10, 10});
    backend.MoveTouch(3, {35, 40});
    backend.EndTouch(1, {12, 10});
    backend.RunFrames(engine, 4);

    ASSERT_EQ(recorder.touches.size(), 4u);
    EXPECT_THAT(recorder.touches[0], ElementsAre(TouchIs(1, TouchPhase::Began, Vec2{10, 10}),
                                                 TouchIs(3, TouchPhase::Began, Vec2{30, 30})));
    EXPECT_THAT(recorder.touches[1], ElementsAre(TouchIs(1, TouchPhase::Ended, Vec2{12, 10}),
                                                 TouchIs(3, TouchPhase::Moved, Vec2{35, 40})));
    // Finger 3 is never lifted, so it keeps being reported as stationary at its last position.
    EXPECT_THAT(recorder.touches[2], ElementsAre(TouchIs(3, TouchPhase::Stationary, Vec2{35, 40})));
    EXPECT_THAT(recorder.touches[3], ElementsAre(TouchIs(3, TouchPhase::Stationary, Vec2{35, 40})));
}

TEST_F(HeadlessBackendTest, PassesOffScreenPointsOnAndDropsWhatItCannotMap) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    backend.TouchAt({-20, 5000});  // off the screen: passed on as it is
    // A position that is not a number has no place on the screen, so finger 1 never appears in the
    // frames below.
    backend.BeginTouch(1, {nan, 4});
    backend.MoveTouch(2, {5, 5});  // finger 2 was never down
    backend.RunFrames(engine, 3);

    ASSERT_EQ(recorder.touches.size(), 3u);
    EXPECT_THAT(recorder.touches[0], ElementsAre(TouchIs(0, TouchPhase::Began, Vec2{-20, 5000})));
    EXPECT_THAT(recorder.touches[1], ElementsAre(TouchIs(0, TouchPhase::Ended, Vec2{-20, 5000})));
    EXPECT_THAT(recorder.touches[2], IsEmpty());
}

TEST_F(HeadlessBackendTest, KeysArePressedFromTheNextFrameOn) {
    backend.PressKey(Key::Escape);
    backend.RunFrames(engine, 2);
    backend.ReleaseKey(Key::Escape);
    backend.RunFrames(engine, 1);

    // The down flag holds only in the first frame of the press, while the held flag stays until
    // the frame that sees the release.
    EXPECT_EQ(recorder.escapeDown, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(recorder.escapeHeld, (std::vector<bool>{true, true, false}));
}

TEST_F(HeadlessBackendTest, ThePointerShowsFromTheNextFrameAndAMoveCountsAsActivity) {
    backend.MovePointer({30, 40});
    EXPECT_FALSE(engine.GetInput().Pointer());
    backend.RunFrames(engine, 1);
    EXPECT_EQ(engine.GetInput().Pointer(), (Vec2{30, 40}));
    EXPECT_TRUE(engine.GetInput().Active());
    EXPECT_TRUE(engine.GetInput().Touches().empty());
    backend.RunFrames(engine, 1);
    EXPECT_FALSE(engine.GetInput().Active());  // resting where it was
    backend.PointerLeaves();
    backend.RunFrames(engine, 1);
    EXPECT_FALSE(engine.GetInput().Pointer());
    EXPECT_TRUE(engine.GetInput().Active());
}

TEST_F(HeadlessBackendTest, RunUntilStopsWhenTheConditionHolds) {
    const auto threeFrames = [&] { return recorder.touches.size() == 3; };
    const auto never = [] { return false; };
    // The condition is met after three of the ten permitted frames, and no further frame may run.
    EXPECT_TRUE(backend.RunUntil(engine, threeFrames, 10));
    EXPECT_EQ(recorder.touches.size(), 3u);
    // With a condition that never holds, all four frames are used up, which makes 3 + 4 = 7 in
    // total, and the result is false.
    EXPECT_FALSE(backend.RunUntil(engine, never, 4));
    EXPECT_EQ(recorder.touches.size(), 7u);
}

}  // namespace
}  // namespace verdel::platform
