#include "PeriodicAction.hpp"

#include <algorithm>

namespace verdel {

void PeriodicAction::OnCreated() {
    settings_.runRatio = std::clamp(settings_.runRatio, 0.0f, 1.0f);
    inAction_ = false;
    running_ = settings_.autoStart;
    runDuration_ = settings_.runRatio * settings_.period;
}

void PeriodicAction::OnStart() {
    // A cycle of no length has no on-phase to begin or end, and an engine call repeated at an interval of 0
    // would fire only once: nothing is scheduled, and the action never fires.
    if (!(settings_.period > 0)) return;
    InvokeRepeating(
        "TriggerAction", [this] { TriggerAction(); }, 0.0f, settings_.period);
}

void PeriodicAction::TriggerAction() {
    if (!running_ || !(settings_.runRatio > 0)) return;
    inAction_ = true;
    ActionStart.Invoke();
    // At a ratio of 1 the action stays on for good: no end is scheduled.
    if (settings_.runRatio < 1) StartRoutine(DelayedStopAction(runDuration_));
}

platform::Routine PeriodicAction::DelayedStopAction(float delay) {
    // Real time: a paused game (time scale 0) still ends an on-phase that has begun.
    co_await platform::WaitRealSeconds{delay};
    ActionEnd.Invoke();
    inAction_ = false;
}

}  // namespace verdel
