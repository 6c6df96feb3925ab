/*
 * Owns the started coroutines and resumes each one when the wait it recorded is over. A co_await
 * stores its wait in the promise, RunPass polls those waits, and Resume runs a ready routine to
 * its next suspension. Stopped or finished entries stay in the list until no pass is running, so
 * routines may start and stop others while they run.
 */
#include "RoutineScheduler.hpp"

#include <algorithm>
#include <limits>

#include "Component.hpp"
#include "Engine.hpp"

namespace verdel::platform {

namespace {
// Frame times are sums of floats; a wait of 0.1 s at 60 frames a second must not end a frame late.
}  // namespace

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
    // The deadline is absolute, taken from the clock at the moment the wait begins.
    wait = {RoutineWait::Kind::GameTime, scheduler->GameTime() + w.seconds, scheduler->FrameCount(), {}};
    return {this, false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = {RoutineWait::Kind::RealTime, scheduler->RealTime() + w.seconds, scheduler->FrameCount(), {}};
    return {this, false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    // An empty condition or one that already holds continues at once, without suspending or
    // touching the stored wait.
    if (!w.condition || w.condition()) return {this, true};
    wait = {RoutineWait::Kind::Condition, 0, scheduler->FrameCount(), std::move(w.condition)};
    return {this, false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    wait = {RoutineWait::Kind::Frame, 0, scheduler->FrameCount(), {}};
    return {this, false};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_)
        if (entry->handle) entry->handle.destroy();
}

double RoutineScheduler::GameTime() const { return engine_.GetTime().GameTime(); }
double RoutineScheduler::RealTime() const { return engine_.GetTime().RealTimeSinceStartup(); }
std::uint64_t RoutineScheduler::FrameCount() const { return engine_.GetTime().FrameCount(); }

RoutineHandle RoutineScheduler::Start(const Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    // Must be set before the first resume, because the waits read the clocks through it.
    handle.promise().scheduler = this;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = handle;
    entry->owner = &owner;
    entry->ownerLife = owner.Life();
    // The entry lives on the heap, so this reference survives the list growing while the routine
    // starts others.
    Entry& started = *entry;
    entries_.push_back(std::move(entry));
    const RoutineHandle result{started.id};
    // The body runs up to its first wait before Start returns.
    Resume(started);
    if (passDepth_ == 0) DropFinished();
    return result;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& entry : entries_) {
        if (entry->id != handle.id || entry->stopped) continue;
        entry->stopped = true;
        // A coroutine may be destroyed only while suspended. One that stops itself is just marked
        // here, and Resume destroys it once it suspends.
        if (!entry->running && entry->handle) {
            entry->handle.destroy();
            entry->handle = {};
        }
    }
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    // The life flag is compared too, since a later component may reuse a destroyed owner's
    // address.
    for (auto& entry : entries_)
        if (entry->owner == &owner && entry->ownerLife == owner.Life()) Stop({entry->id});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry->id == handle.id && !entry->stopped && entry->handle && entry->ownerLife->alive;
    });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) {
        return !entry->stopped && entry->handle && entry->ownerLife->alive;
    }));
}

// Gives real seconds: 2 s of game time left at scale 0.5 counts as 4. Conditions and paused game
// waits add nothing, so the result is infinity when no timed or frame wait remains.
double RoutineScheduler::SecondsUntilNextResume() const {
    double soonest = std::numeric_limits<double>::infinity();
    const double scale = engine_.GetTime().TimeScale();
    for (const auto& entry : entries_) {
        if (entry->stopped || !entry->handle || !entry->ownerLife->alive) continue;
        const RoutineWait& wait = entry->handle.promise().wait;
        switch (wait.kind) {
            case RoutineWait::Kind::Frame:
                return 0;
            case RoutineWait::Kind::Condition:
                break;
            case RoutineWait::Kind::GameTime:
                if (scale > 0) soonest = std::min(soonest, std::max(0.0, (wait.until - GameTime()) / scale));
                break;
            case RoutineWait::Kind::RealTime:
                soonest = std::min(soonest, std::max(0.0, wait.until - RealTime()));
                break;
        }
    }
    return soonest;
}

bool RoutineScheduler::IsReady(const Entry& entry) const {
    const RoutineWait& wait = entry.handle.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::Frame:
            return FrameCount() > wait.frame;
        case RoutineWait::Kind::GameTime:
            // The frame test makes even a zero-second wait last until a later frame.
            return FrameCount() > wait.frame && GameTime() + kClockTolerance >= wait.until;
        case RoutineWait::Kind::RealTime:
            return FrameCount() > wait.frame && RealTime() + kClockTolerance >= wait.until;
        case RoutineWait::Kind::Condition:
            return !wait.condition || wait.condition();
    }
    return true;
}

void RoutineScheduler::Resume(Entry& entry) {
    ++resumptions_;
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    // Copied out first because the promise is destroyed with the coroutine; it is rethrown only
    // after the entry is cleaned up and FlushStarts has run.
    std::exception_ptr error = entry.handle.promise().error;
    if (entry.handle.done() || entry.stopped) {
        entry.stopped = true;
        entry.handle.destroy();
        entry.handle = {};
    }
    engine_.FlushStarts();
    if (error) std::rethrow_exception(error);
}

void RoutineScheduler::RunPass() {
    ++passDepth_;
    // Routines started during the pass are appended beyond this count and wait for the next pass.
    // Nothing is erased while passDepth_ is above zero, so the indexes stay valid.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.stopped || !entry.handle) continue;
        if (!entry.ownerLife->alive) {
            // The owner is gone: the routine never resumes.
            entry.stopped = true;
            entry.handle.destroy();
            entry.handle = {};
            continue;
        }
        if (IsReady(entry)) Resume(entry);
    }
    --passDepth_;
    if (passDepth_ == 0) DropFinished();
}

void RoutineScheduler::DropFinished() {
    std::erase_if(entries_, [](const auto& entry) {
        // Also releases suspended routines whose owner has died. A running entry is kept, as its
        // Resume call still uses it.
        if (!entry->ownerLife->alive && entry->handle && !entry->running) {
            entry->handle.destroy();
            entry->handle = {};
        }
        return !entry->handle && !entry->running;
    });
}

}  // namespace verdel::platform
