// Input waiting to be reported, one change per finger and per key and frame: a click whose press and
// release arrive between two frames still shows as Began in one frame and Ended in the next. Window events
// and test scripts both feed it; Fill hands each frame its share. Fingers are reported in id order (the
// mouse is finger 0).
#pragma once

#include <array>
#include <deque>
#include <map>
#include <optional>

#include "Input.hpp"

namespace verdel::platform {

class InputQueue {
public:
    // Script steps, played one per frame in the order given. A step that does not fit (a begin of a finger
    // that is down after the waiting steps, a move or end of one that is up) or whose point is not a number
    // is dropped; returns whether it was queued.
    bool Script(int fingerId, TouchPhase phase, Vec2 point);
    void ScriptKey(Key key, bool held);

    // Window events. A press of a finger that is still down ends the old touch first (its release went
    // elsewhere); moves between two frames are merged into one; a release of a finger that is up and
    // repeated key changes (auto-repeat) are ignored.
    void Down(int fingerId, Vec2 point);
    void Move(int fingerId, Vec2 point);
    void Up(int fingerId, Vec2 point);
    // Every finger that is down is let go without a click (the window lost the mouse or the touches).
    void CancelAll();
    void Key(Key key, bool held);
    // The mouse pointer moved over the window (button down or not), or left it.
    void Hover(Vec2 point);
    void PointerLeft();

    // The touches of the frame that is starting (one step per finger; Stationary for a finger that is down
    // with nothing new), and the keys' held state for it.
    void Fill(Input& input);
    // True when a finger is down or steps are waiting, i.e. the next frames have input to report.
    bool Busy() const;

private:
    struct Step {
        TouchPhase phase;
        Vec2 point;
    };
    struct Finger {
        std::deque<Step> steps;
        bool down = false;        // as reported so far
        bool downQueued = false;  // after the waiting steps
        Vec2 position{};
        Vec2 LastPoint() const { return steps.empty() ? position : steps.back().point; }
    };
    std::map<int, Finger> fingers_;
    std::array<std::deque<bool>, static_cast<int>(Key::Count)> keys_;
    int keyChanges_ = 0;  // waiting in keys_, all keys together: an idle frame looks at no key's queue
    std::optional<Vec2> pointer_;
};

}  // namespace verdel::platform
