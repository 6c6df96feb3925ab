/*
 * Keeps a queue of steps per finger and of held states per key, filled by the event methods and
 * drained by Fill, one entry per queue and call. Each finger has two states: downQueued is how it
 * stands after all waiting steps and decides what new events may add, while `down` is what Fill
 * has reported so far. A finger is forgotten once it is up and its queue is empty.
 */
#include "platform/sdl/SdlInputQueue.hpp"

namespace verdel::platform {

void SdlInputQueue::Down(int fingerId, Vec2 point) {
    Finger& finger = fingers_[fingerId];
    // A press without a release (the release went to another window): the old touch ends first.
    if (finger.downQueued)
        finger.steps.push_back(
            {StepKind::End, finger.steps.empty() ? finger.position : finger.steps.back().point});
    finger.steps.push_back({StepKind::Begin, point});
    finger.downQueued = true;
}

void SdlInputQueue::Move(int fingerId, Vec2 point) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end() || !it->second.downQueued) return;
    Finger& finger = it->second;
    // Only a waiting Move is overwritten. Begin at 10, Move to 12, Move to 20 leaves Begin at 10
    // and Move to 20, so the press keeps its own point.
    if (!finger.steps.empty() && finger.steps.back().kind == StepKind::Move)
        finger.steps.back().point = point;
    else
        finger.steps.push_back({StepKind::Move, point});
}

void SdlInputQueue::Up(int fingerId, Vec2 point) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end() || !it->second.downQueued) return;
    it->second.steps.push_back({StepKind::End, point});
    // Later moves are dropped from here on, though `down` stays true until Fill reports the End.
    it->second.downQueued = false;
}

void SdlInputQueue::CancelAll() {
    for (auto& [id, finger] : fingers_) {
        // A finger already released keeps its waiting End, so a finished click still counts.
        if (!finger.downQueued) continue;
        finger.steps.push_back(
            {StepKind::Cancel, finger.steps.empty() ? finger.position : finger.steps.back().point});
        finger.downQueued = false;
    }
}

void SdlInputQueue::Key(platform::Key key, bool held) {
    if (key >= Key::Count) return;
    auto& queue = keys_[static_cast<int>(key)];
    // Compares with the last waiting change only; an empty queue accepts either state.
    if (!queue.empty() && queue.back() == held) return;  // auto-repeat, or the same change twice
    queue.push_back(held);
}

// Meant to be called once per frame, as each call uses up a step.
void SdlInputQueue::Fill(Input& input) {
    std::vector<Touch> touches;
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& finger = it->second;
        if (!finger.steps.empty()) {
            const Step step = finger.steps.front();
            finger.steps.pop_front();
            finger.position = step.point;
            TouchPhase phase = TouchPhase::Moved;
            switch (step.kind) {
                case StepKind::Begin:
                    phase = TouchPhase::Began;
                    finger.down = true;
                    break;
                case StepKind::Move:
                    phase = TouchPhase::Moved;
                    break;
                case StepKind::End:
                    phase = TouchPhase::Ended;
                    finger.down = false;
                    break;
                case StepKind::Cancel:
                    phase = TouchPhase::Canceled;
                    finger.down = false;
                    break;
            }
            touches.push_back({it->first, phase, step.point});
        } else if (finger.down) {
            touches.push_back({it->first, TouchPhase::Stationary, finger.position});
        }
        // Waiting steps keep a lifted finger: after Begin, End, Begin, End the second pair is
        // still to be reported when the first End has been.
        if (!finger.down && !finger.downQueued && finger.steps.empty())
            it = fingers_.erase(it);
        else
            ++it;
    }
    input.SetTouches(std::move(touches));
    for (int key = 0; key < static_cast<int>(Key::Count); ++key) {
        auto& queue = keys_[key];
        if (queue.empty()) continue;
        // The qualified name is needed because the member function Key hides the type.
        input.SetKeyHeld(static_cast<platform::Key>(key), queue.front());
        queue.pop_front();
    }
}

bool SdlInputQueue::Busy() const {
    // A resting finger keeps its entry and so counts as busy; a held key with no waiting change
    // does not.
    if (!fingers_.empty()) return true;
    for (const auto& queue : keys_)
        if (!queue.empty()) return true;
    return false;
}

}  // namespace verdel::platform
