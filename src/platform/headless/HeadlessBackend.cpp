#include "HeadlessBackend.hpp"

#include <cmath>
#include <vector>

namespace verdel::platform {

void HeadlessBackend::TouchAt(Vec2 screenPoint) {
    BeginTouch(0, screenPoint);
    EndTouch(0, screenPoint);
}

void HeadlessBackend::BeginTouch(int fingerId, Vec2 screenPoint) {
    Script(fingerId, StepKind::Begin, screenPoint);
}
void HeadlessBackend::MoveTouch(int fingerId, Vec2 screenPoint) {
    Script(fingerId, StepKind::Move, screenPoint);
}
void HeadlessBackend::EndTouch(int fingerId, Vec2 screenPoint) {
    Script(fingerId, StepKind::End, screenPoint);
}

void HeadlessBackend::Script(int fingerId, StepKind kind, Vec2 point) {
    fingers_[fingerId].script.push_back({kind, point});
}

void HeadlessBackend::PressKey(Key key) {
    if (key < Key::Count) keyScript_[static_cast<int>(key)].push_back(true);
}

void HeadlessBackend::ReleaseKey(Key key) {
    if (key < Key::Count) keyScript_[static_cast<int>(key)].push_back(false);
}

void HeadlessBackend::Poll(Engine& engine) {
    std::vector<Touch> touches;
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        const int id = it->first;
        Finger& finger = it->second;
        bool reported = false;
        // Play this finger's next step that fits; steps that don't are dropped.
        while (!finger.script.empty() && !reported) {
            const Step step = finger.script.front();
            finger.script.pop_front();
            if (!std::isfinite(step.point.x) || !std::isfinite(step.point.y)) continue;
            if ((step.kind == StepKind::Begin) == finger.down) continue;
            finger.position = step.point;
            TouchPhase phase = TouchPhase::Moved;
            if (step.kind == StepKind::Begin) {
                phase = TouchPhase::Began;
                finger.down = true;
            } else if (step.kind == StepKind::End) {
                phase = TouchPhase::Ended;
                finger.down = false;
            }
            touches.push_back({id, phase, finger.position});
            reported = true;
        }
        if (!reported && finger.down) touches.push_back({id, TouchPhase::Stationary, finger.position});
        if (!finger.down && finger.script.empty())
            it = fingers_.erase(it);
        else
            ++it;
    }
    Input& input = engine.GetInput();
    input.SetTouches(std::move(touches));
    for (int key = 0; key < static_cast<int>(Key::Count); ++key) {
        auto& script = keyScript_[key];
        if (script.empty()) continue;
        input.SetKeyHeld(static_cast<Key>(key), script.front());
        script.pop_front();
    }
}

void HeadlessBackend::RunFrames(Engine& engine, int frames, double dt) {
    engine.SetInputSource(this);
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
}

bool HeadlessBackend::RunUntil(Engine& engine, const std::function<bool()>& done, int maxFrames, double dt) {
    engine.SetInputSource(this);
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine.Frame(dt);
    }
    return done();
}

}  // namespace verdel::platform
