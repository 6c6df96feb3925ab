// Fires an on/off cycle: at the beginning of every period (game time) it invokes ActionStart, and a share of
// the period later (real time) ActionEnd. What the two hooks do is configured with the scene.
#pragma once

#include "platform/Component.hpp"
#include "platform/EventHook.hpp"
#include "platform/Routine.hpp"

namespace verdel {

class PeriodicAction : public platform::ComponentOf<PeriodicAction> {
public:
    struct Settings {
        float period = 5.0f;    // seconds of game time from one cycle's beginning to the next
        float runRatio = 0.6f;  // share of the period the action stays on; clamped to [0, 1]
        bool autoStart = true;  // whether the cycles are enabled from the beginning
    };
    PeriodicAction() = default;
    explicit PeriodicAction(Settings settings) : settings_(settings) {}

    // Enables the cycles; nothing fires at once, the next cycle begins at its scheduled time.
    void Play() { running_ = true; }
    // Disables the cycles; an on-phase under way still ends with ActionEnd.
    void Stop() { running_ = false; }
    bool IsRunning() const { return running_; }
    bool IsInAction() const { return inAction_; }

    platform::EventHook ActionStart;  // at the beginning of each cycle
    platform::EventHook ActionEnd;    // when a cycle's on-phase ends

protected:
    void OnCreated() override;
    void OnStart() override;

private:
    void TriggerAction();
    platform::Routine DelayedStopAction(float delay);

    Settings settings_;
    float runDuration_ = 0;  // seconds of real time the action stays on
    bool running_ = true;
    bool inAction_ = false;
};

}  // namespace verdel
