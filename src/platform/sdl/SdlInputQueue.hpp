// Turns the window's input events into frame-sized steps: each finger (the mouse is finger 0) and each key
// reports at most one change per frame, so a click whose press and release arrive between two frames still
// shows as Began in one frame and Ended in the next. Moves between two frames are merged into the last one.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <vector>

#include "platform/Input.hpp"

namespace verdel::platform {

class SdlInputQueue {
public:
    void Down(int fingerId, Vec2 point);
    void Move(int fingerId, Vec2 point);
    void Up(int fingerId, Vec2 point);
    // Every finger that is down is let go without a click (the window lost the mouse or the touches).
    void CancelAll();
    void Key(Key key, bool held);

    // The touches of the frame that is starting (one step per finger; Stationary for a finger that is down
    // with nothing new), and the keys' held state for it.
    void Fill(Input& input);
    // True when a finger is down or steps are waiting, i.e. the next frames have input to report.
    bool Busy() const;

private:
    enum class StepKind { Begin, Move, End, Cancel };
    struct Step {
        StepKind kind;
        Vec2 point;
    };
    struct Finger {
        std::deque<Step> steps;
        bool down = false;        // as reported so far
        bool downQueued = false;  // after the waiting steps
        Vec2 position{};
    };
    std::map<int, Finger> fingers_;
    std::array<std::deque<bool>, static_cast<int>(Key::Count)> keys_;
};

}  // namespace verdel::platform
