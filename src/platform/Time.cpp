/*
 * Advances both clocks from one frame duration and takes the date from the installed clock or the
 * system.
 */
#include "Time.hpp"

#include <ctime>

namespace verdel::platform {

LocalDateTime Time::Now() const {
    if (localClock_) return localClock_();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900, months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void Time::BeginFrame(double realDeltaSeconds) {
    // A negative duration counts as zero, so neither clock runs backwards.
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realDeltaSeconds);
    deltaTime_ = static_cast<float>(realDeltaSeconds * timeScale_);
    realTime_ += realDeltaSeconds;
    gameTime_ += realDeltaSeconds * timeScale_;
}

}  // namespace verdel::platform
