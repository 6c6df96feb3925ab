// Owns the started routines and resumes each once per frame when its wait is over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Object.hpp"
#include "Routine.hpp"

namespace verdel::platform {

class Engine;
class Component;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine owned by `owner` and runs it at once up to its first wait (or its end).
    RoutineHandle Start(const Component& owner, Routine routine);
    // Stops a routine; it never resumes. Stopping a routine that has ended does nothing.
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // One pass: resumes, in starting order, every routine whose wait is over. Routines of destroyed
    // components are dropped without being resumed.
    void RunPass();

    // Seconds of real time, from the start of the current frame, until some routine is due to resume on a
    // clock: 0 when one waits for the next frame, infinity when none waits on a clock or a frame. Routines
    // waiting on a condition do not count: a condition changes only when code runs, and after a frame that
    // ran some the engine asks for the next frame at once (Engine::SecondsUntilNextWork), which polls it.
    double SecondsUntilNextResume() const;
    // How many times a routine was resumed (started or woken) so far: the engine's measure of whether code
    // ran in a frame.
    std::uint64_t Resumptions() const { return resumptions_; }

    // Used by the waits to read the clocks.
    double GameTime() const;
    double RealTime() const;
    std::uint64_t FrameCount() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        Routine::Handle handle;
        const Component* owner = nullptr;
        std::shared_ptr<LifeFlag> ownerLife;
        bool stopped = false;
        bool running = false;
    };
    bool IsReady(const Entry& entry) const;
    void Resume(Entry& entry);
    void DropFinished();

    Engine& engine_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    std::uint64_t resumptions_ = 0;
    int passDepth_ = 0;
};

}  // namespace verdel::platform
