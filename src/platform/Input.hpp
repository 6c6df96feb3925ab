// What the player does this frame: the touches on the screen (the mouse is touch 0 on the desktop), the
// keys held (the device's back key is Escape) and the device's orientation. Backends fill it in before
// each frame; the game only reads it.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "Math.hpp"

namespace verdel::platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Screen positions are in pixels with the origin at the top-left corner, y growing downwards.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
};

// Escape is also the device's back key; F9 serves developer builds. Ctrl stands for either control key;
// the letters are the game's shortcuts.
enum class Key { Escape, F9, Left, Right, Up, Down, Enter, Space, H, U, Z, N, Q, F1, Ctrl, Count };

enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

class Input {
public:
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    bool GetKey(Key key) const { return held_[static_cast<int>(key)]; }
    // Held now and not in the previous frame.
    bool GetKeyDown(Key key) const {
        return held_[static_cast<int>(key)] && !heldBefore_[static_cast<int>(key)];
    }
    DeviceOrientation Orientation() const { return orientation_; }
    // Where the mouse pointer is over the window, whether a button is down or not; none while it is outside
    // the window and on devices without one (a touch screen).
    std::optional<Vec2> Pointer() const { return pointer_; }
    // Whether the player did anything this frame: a touch is on the screen, a key went down or up, or the
    // pointer moved.
    bool Active() const { return !touches_.empty() || held_ != heldBefore_ || pointer_ != pointerBefore_; }

    // For backends, before a frame.
    void BeginFrame() {
        heldBefore_ = held_;
        pointerBefore_ = pointer_;
    }
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void SetKeyHeld(Key key, bool held) { held_[static_cast<int>(key)] = held; }
    void SetOrientation(DeviceOrientation orientation) { orientation_ = orientation; }
    void SetPointer(std::optional<Vec2> pointer) { pointer_ = pointer; }

private:
    std::vector<Touch> touches_;
    std::array<bool, static_cast<int>(Key::Count)> held_{};
    std::array<bool, static_cast<int>(Key::Count)> heldBefore_{};
    DeviceOrientation orientation_ = DeviceOrientation::Unknown;
    std::optional<Vec2> pointer_;
    std::optional<Vec2> pointerBefore_;
};

}  // namespace verdel::platform
