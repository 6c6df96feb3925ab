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
        // The label shows whole seconds of the board's clock: wake just after the next one.
        const double elapsed = board->TimeLapsed();
        outlook.untilTimer = std::min(outlook.untilTimer, std::ceil(elapsed + 1e-3) - elapsed + 0.002);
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
    double next = changed || outlook.moving ? kFrameSeconds : std::min(kMaxSleepSeconds, outlook.untilTimer);
    // Timed work (the next tile of the laying, a hint's end) is due exactly then, not at the next frame slot.
    if (outlook.untilWork > 0) next = std::min(next, outlook.untilWork);
    return std::max(0.0, next);
}

}  // namespace verdel::app
