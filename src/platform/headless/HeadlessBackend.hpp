// The input of a run without a window: a script of touches and keys that is played back one frame at a
// time, and helpers that run frames. Tests and scripted runs drive the game through it.
#pragma once

#include <functional>

#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/InputQueue.hpp"
#include "platform/Math.hpp"

namespace verdel::platform {

class HeadlessBackend final : public InputSource {
public:
    static constexpr double DefaultFrameSeconds = 1.0 / 60;

    // A tap with finger 0: it begins at the point in the next frame, shows Ended there the frame after,
    // and is gone after that.
    void TouchAt(Vec2 screenPoint);
    // Multi-finger scripts. Each finger plays back one step per frame, in the order given; a finger that is
    // down with no step in a frame shows Stationary. A step that does not fit (a move or end of a finger
    // that is not down, a begin of one that is) and a point that is not a number are not reported.
    void BeginTouch(int fingerId, Vec2 screenPoint);
    void MoveTouch(int fingerId, Vec2 screenPoint);
    void EndTouch(int fingerId, Vec2 screenPoint);
    // Held from the next frame on / released from the next frame on; one change per key and frame.
    void PressKey(Key key);
    void ReleaseKey(Key key);
    // The mouse pointer over the screen from the next frame on, without a button; or off the screen.
    void MovePointer(Vec2 screenPoint);
    void PointerLeaves();

    // Fills in the engine's input for the frame that is starting.
    void Poll(Engine& engine) override;

    // Install this backend as the engine's input source and run frames of `dt` real seconds.
    void RunFrames(Engine& engine, int frames, double dt = DefaultFrameSeconds);
    // Runs frames until `done` holds (checked before each frame) or `maxFrames` ran; true if it held.
    bool RunUntil(Engine& engine, const std::function<bool()>& done, int maxFrames,
                  double dt = DefaultFrameSeconds);

private:
    InputQueue queue_;
};

}  // namespace verdel::platform
