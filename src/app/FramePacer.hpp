// Decides when the window's next frame starts: at once after a frame that changed something, exactly when
// the engine's next timed work is due, at the display's pace while something moves, and otherwise at the
// next whole second of the board's clock (so its label ticks on time), the loop sleeping in between.
#pragma once

#include "board/LayoutBoardManager.hpp"
#include "platform/Engine.hpp"

namespace verdel::app {

class FramePacer {
public:
    // The display's pace: frames while something moves come this far apart.
    static constexpr double kFrameSeconds = 1.0 / 60;
    // The longest sleep: an idle window still looks at the clocks once a second.
    static constexpr double kMaxSleepSeconds = 1.0;

    // What the frame that just ran leaves for the next one; times in seconds from that frame's start.
    struct Outlook {
        double untilWork = kMaxSleepSeconds;   // Engine::SecondsUntilNextWork: 0 after a change
        double untilTimer = kMaxSleepSeconds;  // the loop's own next moment (the clock label's next second)
        bool drew = false;                     // the frame changed what is on the screen
        bool moving = false;                   // scripted touches or the demo are under way
    };
    // The outlook from the engine and the board (whose clock runs once it is dealt).
    static Outlook Observe(const platform::Engine& engine, const LayoutBoardManager* board, bool drew,
                           bool moving);

    // Seconds from the start of the frame that just ran to the start of the next one.
    double SecondsToNextFrame(const Outlook& outlook);

private:
    bool cameAtOnce_ = false;  // the frame that just ran came straight after a change
};

}  // namespace verdel::app
