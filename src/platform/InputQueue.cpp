#include "InputQueue.hpp"

#include <cmath>
#include <vector>

namespace verdel::platform {

bool InputQueue::Script(int fingerId, TouchPhase phase, Vec2 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || phase == TouchPhase::Stationary) return false;
    Finger& finger = fingers_[fingerId];
    // A begin needs the finger up after its waiting steps and any other phase needs it down, so
    // equal values mean a misfit.
    if ((phase == TouchPhase::Began) == finger.downQueued) {
        // The lookup above may have just created this entry; left behind, it would make Busy
        // report input until the next Fill.
        if (!finger.down && finger.steps.empty()) fingers_.erase(fingerId);
        return false;
    }
    finger.steps.push_back({phase, point});
    finger.downQueued = phase == TouchPhase::Began || phase == TouchPhase::Moved;
    return true;
}

void InputQueue::ScriptKey(platform::Key key, bool held) {
    if (key >= Key::Count) return;
    keys_[static_cast<int>(key)].push_back(held);
    ++keyChanges_;
}

void InputQueue::Down(int fingerId, Vec2 point) {
    Finger& finger = fingers_[fingerId];
    if (finger.downQueued) finger.steps.push_back({TouchPhase::Ended, finger.LastPoint()});
    finger.steps.push_back({TouchPhase::Began, point});
    finger.downQueued = true;
}

void InputQueue::Move(int fingerId, Vec2 point) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end() || !it->second.downQueued) return;
    Finger& finger = it->second;
    // Only a trailing move is overwritten. A waiting Began keeps its own point, so the press is
    // reported where it happened.
    if (!finger.steps.empty() && finger.steps.back().phase == TouchPhase::Moved)
        finger.steps.back().point = point;
    else
        finger.steps.push_back({TouchPhase::Moved, point});
}

void InputQueue::Up(int fingerId, Vec2 point) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end() || !it->second.downQueued) return;
    it->second.steps.push_back({TouchPhase::Ended, point});
    it->second.downQueued = false;
}

void InputQueue::CancelAll() {
    for (auto& [id, finger] : fingers_) {
        if (!finger.downQueued) continue;
        finger.steps.push_back({TouchPhase::Canceled, finger.LastPoint()});
        finger.downQueued = false;
    }
}

void InputQueue::Key(platform::Key key, bool held) {
    if (key >= Key::Count) return;
    auto& queue = keys_[static_cast<int>(key)];
    if (!queue.empty() && queue.back() == held) return;  // auto-repeat, or the same change twice
    queue.push_back(held);
    ++keyChanges_;
}

void InputQueue::Hover(Vec2 point) {
    if (std::isfinite(point.x) && std::isfinite(point.y)) pointer_ = point;
}

void InputQueue::PointerLeft() { pointer_.reset(); }

void InputQueue::Fill(Input& input) {
    std::vector<Touch> touches;
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& finger = it->second;
        if (!finger.steps.empty()) {
            const Step step = finger.steps.front();
            finger.steps.pop_front();
            finger.position = step.point;
            finger.down = step.phase == TouchPhase::Began || step.phase == TouchPhase::Moved;
            touches.push_back({it->first, step.phase, step.point});
        } else if (finger.down) {
            touches.push_back({it->first, TouchPhase::Stationary, finger.position});
        }
        if (!finger.down && !finger.downQueued && finger.steps.empty())
            it = fingers_.erase(it);
        else
            ++it;
    }
    input.SetTouches(std::move(touches));
    input.SetPointer(pointer_);
    for (int key = 0; keyChanges_ > 0 && key < static_cast<int>(Key::Count); ++key) {
        auto& queue = keys_[key];
        if (queue.empty()) continue;
        input.SetKeyHeld(static_cast<platform::Key>(key), queue.front());
        queue.pop_front();
        --keyChanges_;
    }
}

bool InputQueue::Busy() const { return !fingers_.empty() || keyChanges_ > 0; }

}  // namespace verdel::platform
