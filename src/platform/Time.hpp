// The two clocks of the engine: game time, scaled by the time scale (which may be 0), and real time,
// which nothing slows. Also the local date and time, from a clock that tests can replace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace verdel::platform {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Clock comparisons allow this much (seconds) for the rounding of summed frame times, so a wait of 0.1 s at
// 60 frames a second ends in its sixth frame, not the seventh.
inline constexpr double kClockTolerance = 1e-5;

class Time {
public:
    // Game time: seconds since start-up, advanced by each frame's real duration times the time scale.
    double GameTime() const { return gameTime_; }
    float DeltaTime() const { return deltaTime_; }
    // Real time since start-up, not affected by the time scale.
    double RealTimeSinceStartup() const { return realTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    std::uint64_t FrameCount() const { return frameCount_; }

    // The local date and time; the system clock unless a test installed its own.
    LocalDateTime Now() const;
    void SetLocalClock(std::function<LocalDateTime()> clock) { localClock_ = std::move(clock); }

    // Called by the engine at the start of each frame.
    void BeginFrame(double realDeltaSeconds);

private:
    double gameTime_ = 0;
    double realTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
    std::function<LocalDateTime()> localClock_;
};

}  // namespace verdel::platform
