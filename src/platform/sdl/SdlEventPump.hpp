// The window's events, turned into the engine's input: the left mouse button is touch 0, fingers are touches
// 1 and up (the lowest free id, in drawable pixels), Escape and the back key are Key::Escape. What concerns
// the window as a whole (closing, sizes, lost textures) is handed to the caller as a WindowChange.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "platform/InputQueue.hpp"

namespace verdel::platform {

class SdlWindow;
class SdlX11Wait;

class SdlEventPump {
public:
    enum class WindowChange {
        QuitAsked,     // the window was closed, or the session ends
        SizeChanged,   // the drawable size may differ now
        Minimised,     // nothing can be seen
        Restored,      // shown again (restored, maximised, shown); its size may differ
        Exposed,       // the system lost what the window showed
        TexturesLost,  // the renderer lost every texture (and what its targets held)
        TargetsLost,   // the renderer lost what its target textures held
    };
    using ChangeHandler = std::function<void(WindowChange)>;

    explicit SdlEventPump(const SdlWindow& window);
    ~SdlEventPump();

    // Handles the events Wait kept and every event SDL has waiting.
    void Pump(const ChangeHandler& onChange);
    // Hands this frame's touches and keys to the engine's input (one step per finger and key).
    void Fill(Input& input) { input_.Fill(input); }
    // Sleeps until an event arrives or the time-out passes; the event is kept for the next Pump. True when an
    // event or input is waiting. Never spins.
    bool Wait(double timeoutSeconds);
    // Puts an event into SDL's queue from any thread, waking a Wait.
    static bool PushFromAnyThread(SDL_Event event);

private:
    void Handle(const SDL_Event& event, const ChangeHandler& onChange);
    void HandleWindow(const SDL_WindowEvent& event, const ChangeHandler& onChange);
    void HandleFinger(const SDL_TouchFingerEvent& event, Uint32 type);
    // Our id for SDL's finger: the one it has, or (when `allocate`) the lowest free one from 1 on; -1 else.
    int FingerId(SDL_FingerID finger, bool allocate);
    // A press held while the window lost focus is let go without a click.
    void LetGoOfEverything();
    // Whether this frame's pump is to be SDL's own, which reads the window's connection: when it may have
    // something to read, after anything came lately (SDL finishes some changes a while after the event, a
    // focus change for one) and every few seconds (its own timed work: keeping the screen saver off).
    bool PumpsConnection() const;

    const SdlWindow& window_;
    std::unique_ptr<SdlX11Wait> x11_;  // the X connection waited on directly; null under other drivers
    std::uint64_t connectionPumped_ = 0, connectionEvents_ = 0;  // SDL_GetTicks64 of the last of each
    bool sleptItsTime_ = false;  // the last Wait slept until its time-out, and no Pump came since
    InputQueue input_;
    std::deque<SDL_Event> waiting_;  // taken by Wait, handled by the next Pump
    std::map<SDL_FingerID, int> fingers_;
    bool mouseDown_ = false;
};

}  // namespace verdel::platform
