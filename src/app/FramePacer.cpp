#include "FramePacer.hpp"

#include <algorithm>
#include <cmath>

namespace verdel::app {

using BoardStatus = LayoutBoardManager::BoardStatusValues;

FramePacer::Outlook FramePacer::Observe(const platform::Engine& engine, const LayoutBoardManager* board,
                                        bool drew, bool moving) {
    Outlook outlook{.untilWork = engine.SecondsUntilNextWork(), .drew = drew, .moving = moving};
    if (board &&
        (board->BoardStatus() == BoardStatus::Loaded || board->BoardStatus() == BoardStatus::Playing)) {
        // The label shows the board's clock rounded to whole seconds (half away from zero): its text
        // changes at every half second, 0.5, 1.5, ...; wake just after the next one.
        const double elapsed = board->TimeLapsed();
        const double nextChange = std::floor(elapsed + 0.5 + 1e-3) + 0.5;
        outlook.untilTimer = std::min(outlook.untilTimer, nextChange - elapsed + 0.002);
    }
    return outlook;
}

double FramePacer::SecondsToNextFrame(const Outlook& outlook) {
    const bool changed = outlook.drew || outlook.untilWork <= 0;
    // After a change the next frame comes at once: what one component changed, the others see (and the
    // window shows) in that frame, not at the next timer a second later. A run of changing frames is held
    // to the display's pace, so code that changes something in every frame cannot make the loop spin.
    if (changed && !cameAtOnce_) {
        cameAtOnce_ = true;
        return 0;
    }
    cameAtOnce_ = false;
    // A hidden window shows no clock: only the engine's own work wakes it.
    const double untilTimer = outlook.hidden ? kLongestSleepSeconds : outlook.untilTimer;
    double next = changed || outlook.moving ? kFrameSeconds : std::min(kLongestSleepSeconds, untilTimer);
    // Timed work (the next tile of the laying, a hint's end) is due exactly then, not at the next frame slot.
    if (outlook.untilWork > 0) next = std::min(next, outlook.untilWork);
    return std::max(0.0, next);
}

}  // namespace verdel::app
