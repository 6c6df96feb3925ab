// Owns the started routines and resumes each once per frame when its wait is over.
#pragma once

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

    // Seconds of real time until some routine is due to resume: 0 when one waits for the next frame or for a
    // condition (which must be polled), infinity when none waits.
    double SecondsUntilNextResume() const;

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
    int passDepth_ = 0;
};

}  // namespace verdel::platform
