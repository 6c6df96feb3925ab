// A component: behaviour attached to a scene object. The engine calls its lifecycle steps: created (when it
// is added to, or copied into, a live object), started (before its first frame), every frame (while its
// object is active), destroyed, and became visible.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "Object.hpp"
#include "Ref.hpp"
#include "Routine.hpp"

namespace verdel::platform {

class Engine;
class SceneObject;

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& Owner() const { return *owner_; }
    Engine& GetEngine() const;
    // Enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) {
        if (enabled == enabled_) return;  // called every frame by some components: no call when unchanged
        enabled_ = enabled;
        NoteSceneChanged();
    }

    // The first component of kind T on this component's object.
    template <class T>
    T* GetComponent() const;

    // Timed routines owned by this component; they stop when its object is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls `call` after `firstDelay` seconds of game time, then every `interval` seconds (interval <= 0:
    // once). Never fires while the time scale is 0. `name` identifies the call for CancelInvoke.
    void InvokeRepeating(std::string name, std::function<void()> call, float firstDelay, float interval);
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;
    // Tells the engine that the repeating call `name` expects to find nothing to do for the next
    // `realSeconds` of real time (a check whose answer is known until then). It still fires on its grid
    // whenever frames run, but it wakes no sleeping loop, and asks for no frame after it, before then.
    void QuietInvoke(std::string_view name, double realSeconds);

    // Deep copy with a fresh identity and no owner; the copy's links still point at the originals' targets
    // until the engine re-points them.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Hands every link the component holds to the visitor (for re-pointing links in copies).
    virtual void VisitLinks(LinkVisitor&) {}

protected:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

    // Lifecycle steps, overridden by components that need them.
    virtual void OnCreated() {}
    virtual void OnStart() {}
    // Components that do not override it are called once and then left out of the frame calls.
    virtual void OnFrame() { wantsFrame_ = false; }
    virtual void OnDestroyed() {}
    virtual void OnBecameVisible() {}
    // Tells the engine that what the scene is made of changed (Engine::SceneVersion), for a component of an
    // object in the scene.
    void NoteSceneChanged();
    // Tells the engine that how its object looks as a widget changed (Engine::WidgetChanges), for a
    // component of an object in the scene.
    void NoteLookChanged();
    // Sets a setting the widget's look depends on, telling the engine when that changes it (components set
    // their labels and colours every frame: setting what is there notes nothing).
    template <class T>
    void ChangeLook(T& setting, T value) {
        if (setting == value) return;
        setting = std::move(value);
        NoteLookChanged();
    }
    // Engine-side registration of services (colliders, cameras, audio sources) while in the scene.
    virtual void OnEnterScene() {}
    virtual void OnLeaveScene() {}

private:
    friend class Engine;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool inScene_ = false;
    bool startQueued_ = false;
    bool wantsFrame_ = true;
    static constexpr std::size_t kNotInRegistry = ~std::size_t{0};
    std::size_t registryIndex_ = kNotInRegistry;  // in the engine's list of frame calls
};

// Gives a component class its Clone(): `class Tile : public ComponentOf<Tile> { ... };`.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    using Base::Base;
};

}  // namespace verdel::platform
