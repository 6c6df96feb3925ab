#include "Component.hpp"

#include <algorithm>

#include "Engine.hpp"

namespace verdel::platform {

Engine& Component::GetEngine() const { return owner_->GetEngine(); }

void Component::NoteSceneChanged() {
    if (owner_ && owner_->InScene()) ++GetEngine().sceneVersion_;
}

void Component::NoteLookChanged() {
    if (owner_ && owner_->InScene()) GetEngine().NoteWidgetChanged(*owner_);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && IsAlive() && owner_ && owner_->IsAlive() && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->InScene() || !IsAlive()) return {};
    return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (owner_) GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (owner_) GetEngine().Routines().StopAllOf(*this);
}

void Component::InvokeRepeating(std::string name, std::function<void()> call, float firstDelay,
                                float interval) {
    if (!owner_ || !owner_->InScene() || !call) return;
    Engine& engine = GetEngine();
    // Life() lets the engine see that the owner is gone without touching its pointer. At game time
    // 10, a delay of 2 and an interval of 3 make the call due at 12, 15 and so on.
    engine.invocations_.push_back(std::make_unique<Engine::Invocation>(Engine::Invocation{
        this, Life(), std::move(name), std::move(call), engine.time_.GameTime() + firstDelay, interval}));
}

void Component::CancelInvoke(std::string_view name) {
    if (!owner_) return;
    // An empty name cancels every call of this component. Records are only marked, because the
    // engine may be looping over them; its repeating-call pass erases them afterwards.
    for (auto& invocation : GetEngine().invocations_)
        if (invocation->owner == this && invocation->ownerLife == Life() &&
            (name.empty() || invocation->name == name))
            invocation->cancelled = true;
}

void Component::QuietInvoke(std::string_view name, double realSeconds) {
    if (!owner_) return;
    Engine& engine = GetEngine();
    const double until = engine.time_.RealTimeSinceStartup() + std::max(0.0, realSeconds);
    for (auto& invocation : engine.invocations_)
        if (invocation->owner == this && invocation->ownerLife == Life() && invocation->name == name)
            invocation->quietUntil = until;
}

bool Component::IsInvoking(std::string_view name) const {
    if (!owner_) return false;
    for (const auto& invocation : GetEngine().invocations_)
        if (invocation->owner == this && !invocation->cancelled && invocation->name == name) return true;
    return false;
}

}  // namespace verdel::platform
