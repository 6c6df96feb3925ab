#include "platform/sdl/SdlEventPump.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/sdl/SdlWindow.hpp"
#include "platform/sdl/SdlX11Wait.hpp"

namespace verdel::platform {

namespace {

// The keys the game reads; the back key of devices that have one counts as Escape.
std::optional<Key> GameKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_F9:
            return Key::F9;
        case SDLK_F1:
            return Key::F1;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_h:
            return Key::H;
        case SDLK_u:
            return Key::U;
        case SDLK_z:
            return Key::Z;
        case SDLK_n:
            return Key::N;
        case SDLK_q:
            return Key::Q;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Ctrl;
        default:
            return std::nullopt;
    }
}

// How long after the last event SDL's own pump goes on reading the connection, and how long it waits at
// most: past a focus change's settling (a fifth of a second), and well within the screen saver's time-out.
constexpr std::uint64_t kAfterEventsMs = 1500;
constexpr std::uint64_t kAtLeastEveryMs = 10000;

}  // namespace

SdlEventPump::SdlEventPump(const SdlWindow& window)
    : window_(window), x11_(SdlX11Wait::For(window.Window())) {}

SdlEventPump::~SdlEventPump() = default;

bool SdlEventPump::PumpsConnection() const {
    if (!x11_) return true;
    const std::uint64_t now = SDL_GetTicks64();
    // Just after a sleep that ran its time, the connection was found empty a moment ago.
    return now - connectionEvents_ < kAfterEventsMs || now - connectionPumped_ >= kAtLeastEveryMs ||
           (!sleptItsTime_ && x11_->MayHaveEvents());
}

void SdlEventPump::Pump(const ChangeHandler& onChange) {
    while (!waiting_.empty()) {
        const SDL_Event event = waiting_.front();
        waiting_.pop_front();
        Handle(event, onChange);
    }
    SDL_Event event;
    const bool pumps = PumpsConnection();
    const bool slept = sleptItsTime_;
    sleptItsTime_ = false;
    if (!pumps) {
        // Nothing can have come on the connection: only what other threads pushed into SDL's queue. After
        // a sleep that ran its time, nothing did that rings the wake-up (SDL's own threads' events, which
        // the game does not handle, wait for the next frame that looks).
        if (slept) return;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            Handle(event, onChange);
        return;
    }
    bool any = false;
    while (SDL_PollEvent(&event)) {
        Handle(event, onChange);
        any = true;
    }
    connectionPumped_ = SDL_GetTicks64();
    if (any) connectionEvents_ = connectionPumped_;
}

bool SdlEventPump::Wait(double timeoutSeconds) {
    if (!waiting_.empty() || input_.Busy()) return true;
    const int ms = std::isfinite(timeoutSeconds)
                       ? static_cast<int>(std::clamp(timeoutSeconds, 0.0, 3600.0) * 1000)
                       : 3600 * 1000;
    if (x11_) {
        // What is in SDL's queue already (pushed by this thread or another) is for the next Pump.
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
        const bool woken = x11_->Sleep(ms);
        sleptItsTime_ = !woken;
        return woken;
    }
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, ms)) return false;
    waiting_.push_back(event);
    return true;
}

bool SdlEventPump::PushFromAnyThread(SDL_Event event) {
    const bool pushed = SDL_PushEvent(&event) == 1;
    if (pushed) SdlX11Wait::Ring();
    return pushed;
}

void SdlEventPump::Handle(const SDL_Event& event, const ChangeHandler& onChange) {
    switch (event.type) {
        case SDL_QUIT:
            onChange(WindowChange::QuitAsked);
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(event.window, onChange);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            const Vec2 point =
                window_.ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
            if (mouseDown_)
                input_.Down(0, point);
            else
                input_.Up(0, point);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 point =
                window_.ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            input_.Hover(point);
            if (mouseDown_) input_.Move(0, point);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger, event.type);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat) break;
            if (const std::optional<Key> key = GameKey(event.key.keysym.sym))
                input_.Key(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_RENDER_DEVICE_RESET:
            onChange(WindowChange::TexturesLost);
            break;
        case SDL_RENDER_TARGETS_RESET:
            onChange(WindowChange::TargetsLost);
            break;
        default:
            break;
    }
}

void SdlEventPump::HandleWindow(const SDL_WindowEvent& event, const ChangeHandler& onChange) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            onChange(WindowChange::QuitAsked);
            break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            onChange(WindowChange::SizeChanged);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            onChange(WindowChange::Minimised);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            onChange(WindowChange::Restored);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            onChange(WindowChange::Exposed);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            LetGoOfEverything();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            input_.PointerLeft();
            break;
        default:
            break;
    }
}

void SdlEventPump::HandleFinger(const SDL_TouchFingerEvent& event, Uint32 type) {
    const int id = FingerId(event.fingerId, type == SDL_FINGERDOWN);
    // Motion or release of a finger without an id, such as one still on the glass after
    // LetGoOfEverything.
    if (id < 0) return;
    const SdlWindow::Size size = window_.DrawableSize();
    // SDL gives finger positions as fractions of the window: 0.5 at a width of 1920 is pixel 960.
    const Vec2 point{event.x * static_cast<float>(size.width), event.y * static_cast<float>(size.height)};
    if (type == SDL_FINGERDOWN) {
        input_.Down(id, point);
    } else if (type == SDL_FINGERMOTION) {
        input_.Move(id, point);
    } else {
        input_.Up(id, point);
        // Erased only after Up has used the id, which is then free for the next finger.
        fingers_.erase(event.fingerId);
    }
}

int SdlEventPump::FingerId(SDL_FingerID finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // With ids 1 and 3 taken, the search stops at 2.
    int id = 1;  // 0 is the mouse
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& entry) { return entry.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

void SdlEventPump::LetGoOfEverything() {
    input_.CancelAll();
    mouseDown_ = false;
    fingers_.clear();
}

}  // namespace verdel::platform
