#include "HeadlessBackend.hpp"

namespace verdel::platform {

void HeadlessBackend::TouchAt(Vec2 screenPoint) {
    // Both steps are queued at once but play back one per frame, so a tap needs two frames to
    // reach its end.
    BeginTouch(0, screenPoint);
    EndTouch(0, screenPoint);
}

void HeadlessBackend::BeginTouch(int fingerId, Vec2 screenPoint) {
    queue_.Script(fingerId, TouchPhase::Began, screenPoint);
}
void HeadlessBackend::MoveTouch(int fingerId, Vec2 screenPoint) {
    queue_.Script(fingerId, TouchPhase::Moved, screenPoint);
}
void HeadlessBackend::EndTouch(int fingerId, Vec2 screenPoint) {
    queue_.Script(fingerId, TouchPhase::Ended, screenPoint);
}

void HeadlessBackend::PressKey(Key key) { queue_.ScriptKey(key, true); }
void HeadlessBackend::ReleaseKey(Key key) { queue_.ScriptKey(key, false); }

void HeadlessBackend::MovePointer(Vec2 screenPoint) { queue_.Hover(screenPoint); }
void HeadlessBackend::PointerLeaves() { queue_.PointerLeft(); }

void HeadlessBackend::Poll(Engine& engine) { queue_.Fill(engine.GetInput()); }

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
    // Catches a condition that the last frame made true; with maxFrames 0 it is the only check.
    return done();
}

}  // namespace verdel::platform
