// The engine: owns the scene, the templates and the services (clocks, random source, input, preferences,
// application), and runs frames. Tests create a fresh Engine; nothing here is global.
//
// Order within one frame (Frame()):
//   1. input       the input source fills in touches and keys; touches that screen widgets take (a
//                  button press, a panel) are handled by them and left out of the scene's touch list;
//                  the widget under the mouse pointer is found (a button there shows its hovered look)
//   2. starts      components created since the last step are started
//   3. frame calls OnFrame of every started, enabled component on an active object, in creation order
//   4. routines    timed routines whose wait is over are resumed, in starting order
//   5. repeating   repeating calls that are due fire (none while the time scale is 0); then the audio mixer
//                  advances by the frame's real duration (unless an audio device drives it)
//   6. destroy     objects destroyed "at the end of the frame" go; scene loads take place
//   7. commit      the preferences store writes the frame's changes
//   8. draw        the pointer takes its shape (a hand over a button that can be pressed, else what the
//                  scene asked for in this frame), then the presenter draws the frame
// Between any two calls into component code (steps 3 to 5, and within each), components created in the
// meantime are started first, so code that runs next always sees them started.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Application.hpp"
#include "AudioMixer.hpp"
#include "Component.hpp"
#include "Input.hpp"
#include "Physics.hpp"
#include "Random.hpp"
#include "RoutineScheduler.hpp"
#include "SceneObject.hpp"
#include "Time.hpp"
#include "WidgetInput.hpp"

namespace verdel::platform {

class PreferencesStore;
class Camera;
class RectLayout;
class Renderer;

// Fills in the input before a frame (a window's event pump, or a script in tests).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(Engine& engine) = 0;
};

// Draws a frame (a window; nothing in the headless backend).
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void Present(Engine& engine) = 0;
};

// Extra per-frame work of engine services (the audio mixer, for instance), run after the routines.
using FrameService = std::function<void(Engine&)>;

class Engine {
public:
    explicit Engine(std::optional<std::uint64_t> seed = std::nullopt);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return time_; }
    Random& GetRandom() { return random_; }
    Input& GetInput() { return input_; }
    Application& GetApplication() { return application_; }
    Screen& GetScreen() { return screen_; }
    // Which widget has which touch, and which one the mouse pointer is over.
    const WidgetInput& GetWidgetInput() const { return widgetInput_; }
    // Ray casts against the box colliders in the scene.
    Physics& GetPhysics() { return physics_; }
    // Counts changes to any scene object's position, rotation, scale or parent; services that cache world
    // transforms (ray casts) compare it to know when to refresh.
    std::uint64_t TransformVersion() const { return transformVersion_; }
    // Counts changes to what the scene is made of: objects made, destroyed, activated, deactivated or put
    // under another parent (templates' objects too); components added, enabled or disabled; renderers shown
    // or hidden. Services that keep what they found by walking the scene (the mesher's bodies) walk it again
    // only when it changed.
    std::uint64_t SceneVersion() const { return sceneVersion_; }
    // The voices that play; AudioSource components play through it.
    AudioMixer& GetAudio() { return audio_; }
    // The cameras in the scene, in the order they entered it (cameras keep this list themselves).
    std::vector<Camera*>& Cameras() { return cameras_; }
    // The screen widgets' layouts in the scene (the layouts keep this list themselves).
    std::vector<RectLayout*>& Layouts() { return layouts_; }
    // RectLayout::InDrawOrder's last answer, kept while the scene version stays what it was then.
    struct KeptWidgetOrder {
        std::vector<RectLayout*> widgets;
        std::uint64_t sceneVersion = 0;
        bool known = false;
    };
    KeptWidgetOrder& WidgetOrder() { return widgetOrder_; }
    // The widgets whose look changed in place (a text, a colour, a picture, a button's state), in the order
    // their components noted it, while the scene stays as it was: a painter works out those looks again
    // instead of every widget's. The log starts afresh, and its generation moves, at the first note after
    // the scene changed and once it is long; a reader that finds another generation, or another scene
    // version, than it last read looks at every widget again. The objects are the scene's as it is while
    // the scene version stays the log's (an object destroyed changes it).
    struct WidgetChangeLog {
        std::uint64_t generation = 0;
        std::uint64_t sceneVersion = 0;
        std::vector<const SceneObject*> objects;
    };
    const WidgetChangeLog& WidgetChanges() const { return widgetChanges_; }
    void NoteWidgetChanged(const SceneObject& object);
    // The renderers in the scene, in the order they entered it (renderers keep this list themselves).
    std::vector<Renderer*>& Renderers() { return renderers_; }
    RoutineScheduler& Routines() { return routines_; }
    // The preferences store; an in-memory one unless a backend installed a database.
    PreferencesStore& Preferences() { return *preferences_; }
    void SetPreferences(std::unique_ptr<PreferencesStore> store);

    void SetInputSource(InputSource* source) { inputSource_ = source; }
    void SetPresenter(Presenter* presenter) { presenter_ = presenter; }
    void AddFrameService(FrameService service) { frameServices_.push_back(std::move(service)); }

    // Objects.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // An object outside the scene, to be copied; it and its components get no lifecycle calls.
    SceneObject& CreateTemplate(std::string name);
    // Deep copy of an object tree with its components. Links that point inside the copied tree are
    // re-pointed to the copies; links to anything else are kept. The copy is made a child of `parent`
    // (nullptr: a scene root); with `keepWorld` it keeps the original's world rotation and scale.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                             bool keepWorld = true);
    template <class T>
    T& Instantiate(const T& component, SceneObject* parent = nullptr, bool keepWorld = true) {
        SceneObject& copy = Instantiate(component.Owner(), parent, keepWorld);
        return *static_cast<T*>(&copy.ComponentAt(IndexOf(component)));
    }
    // Destroys at the end of the frame.
    void Destroy(SceneObject& object);
    // Destroys now: every link to the object, its children and their components reads as absent at once,
    // and its colliders leave ray casts in the same step. (The memory goes at the end of the frame, so code
    // of the destroyed object that is still running stays safe.)
    void DestroyNow(SceneObject& object);
    void KeepAcrossLoads(SceneObject& object);
    // Replaces the scene: every object not kept across loads is destroyed, then `build` makes the new one.
    // Outside a frame it happens now; inside one, at the end of the frame.
    void LoadScene(std::function<void(Engine&)> build);

    std::size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(std::size_t index) const { return *roots_[index]; }
    SceneObject* FindRoot(std::string_view name) const;
    // Runs one frame that lasted `realDeltaSeconds` of real time.
    void Frame(double realDeltaSeconds);
    // Seconds of real time, from the start of the last frame, until the engine has work to do; a window's
    // loop sleeps this long (or until an event) when nothing moves on the screen. 0 means "run the next frame
    // now": there is a component to start, a routine waiting for the next frame, an object to destroy or a
    // scene to load, or the last frame (or code since) changed something: it started components, resumed
    // routines, fired repeating calls, took input, or made, moved or destroyed objects. Code in the next
    // frame may react to such a change, and routines waiting on a condition see it only then. Otherwise
    // it is the time until the next timed routine or repeating call is due (infinity when none is).
    double SecondsUntilNextWork() const;
    // Starts every component created and not yet started (whose object is active).
    void FlushStarts();
    // Tells the object's components that one of its renderers became visible.
    void NotifyBecameVisible(SceneObject& object);
    bool InFrame() const { return inFrame_; }

private:
    friend class SceneObject;
    friend class Component;
    struct Invocation {
        Component* owner;
        std::shared_ptr<LifeFlag> ownerLife;
        std::string name;
        std::function<void()> call;
        double due;
        double interval;
        bool cancelled = false;
        double quietUntil = 0;  // real time before which the call expects to find nothing to do
    };

    // Counts what code did that can change what other code sees (see SecondsUntilNextWork).
    std::uint64_t WorkDone() const { return workDone_ + routines_.Resumptions() + transformVersion_; }
    void Register(Component& component);
    void EnterScene(SceneObject& object);
    void Created(Component& component);
    void Activated(SceneObject& object);
    void Kill(SceneObject& object);
    void RunRepeatingCalls();
    // When a repeating call next wants the loop awake: its next time on the grid, or, while it says it is
    // quiet, the first time on the grid after that.
    double NextWakingDue(const Invocation& invocation) const;
    void SettleCursor();
    // The components' frame calls, in the registry's order.
    void RunFrameCalls();
    static bool GetsFrameCall(const Component* component);
    void CallFrame(std::size_t place);
    void DestroyPending();
    std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(SceneObject& object);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    static std::size_t IndexOf(const Component& component);
    std::unique_ptr<SceneObject> CopyTree(const SceneObject& original, LinkRemapper& remapper);

    Time time_;
    Random random_;
    Input input_;
    Application application_;
    Screen screen_;
    std::uint64_t transformVersion_ = 0;
    Physics physics_{transformVersion_};
    AudioMixer audio_;
    WidgetInput widgetInput_;
    std::vector<Camera*> cameras_;
    std::vector<RectLayout*> layouts_;
    std::vector<Renderer*> renderers_;
    RoutineScheduler routines_;
    std::unique_ptr<PreferencesStore> preferences_;
    InputSource* inputSource_ = nullptr;
    Presenter* presenter_ = nullptr;
    std::vector<FrameService> frameServices_;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>> templates_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<Ref<SceneObject>> destroyAtEnd_;
    // Components in the scene that may still have a frame step, in creation order; null when destroyed or
    // found to have none.
    std::vector<Component*> registry_;
    // The places in the registry of the components that get a frame call, as a walk of it found them when
    // the scene version and the registry's changes (components added, let go, started, out of the calls)
    // were these: while neither moves, the same ones get it, and a frame does not look again at every
    // component that sleeps on a hidden panel.
    std::vector<std::size_t> calls_;
    std::uint64_t callsScene_ = ~std::uint64_t{0}, callsRegistry_ = ~std::uint64_t{0};
    std::uint64_t registryChanges_ = 0;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> dormant_;  // created or started while their object was inactive
    std::vector<std::unique_ptr<Invocation>> invocations_;
    std::function<void(Engine&)> pendingLoad_;
    std::vector<Ref<Component>> deferred_;  // created once the scene being loaded is complete
    bool deferCreation_ = false;
    std::uint64_t workDone_ = 0;          // starts, repeating calls, input, objects made and destroyed
    std::uint64_t workAtFrameStart_ = 0;  // WorkDone() when the last frame began
    bool inFrame_ = false;
    bool flushing_ = false;
    bool registryHasHoles_ = false;
    std::uint64_t sceneVersion_ = 0;
    KeptWidgetOrder widgetOrder_;
    WidgetChangeLog widgetChanges_;
};

}  // namespace verdel::platform
