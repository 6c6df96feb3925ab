// Decides when the window's next frame starts: at once after a frame that changed something, exactly when
// the engine's next timed work is due, at the display's pace while something moves, and otherwise when the
// board's clock label shows its next second (never while the window is hidden), the loop sleeping in
// between; with none of these, until the next event.
#pragma once

#include "board/LayoutBoardManager.hpp"
#include "platform/Engine.hpp"

namespace verdel::app {

class FramePacer {
public:
    // The display's pace: frames while something moves come this far apart.
    static constexpr double kFrameSeconds = 1.0 / 60;
    // The longest sleep, when nothing is due: a bound only. Events (input, the window, the sound card's
    // opening, a stop signal: see SdlBackend::RouteStopSignalsToQuit) end the sleep when they come.
    static constexpr double kLongestSleepSeconds = 60.0;

    // What the frame that just ran leaves for the next one; times in seconds from that frame's start.
    struct Outlook {
        double untilWork = kLongestSleepSeconds;   // Engine::SecondsUntilNextWork: 0 after a change
        double untilTimer = kLongestSleepSeconds;  // the loop's own next moment (the clock label's change)
        bool drew = false;                         // the frame changed what is on the screen
        bool moving = false;                       // scripted touches or the demo are under way
        bool hidden = false;                       // the window is minimised or hidden: nothing of it is seen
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
