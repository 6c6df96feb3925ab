// A scene object: a named node of the scene tree with an active flag, a transform and components.
// Objects live either in the scene or in the engine's template store, where they get no lifecycle calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Component.hpp"
#include "Math.hpp"
#include "Object.hpp"

namespace verdel::platform {

class Engine;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    Engine& GetEngine() const { return *engine_; }
    // True for objects of the scene (and objects kept across loads); false for templates.
    bool InScene() const { return inScene_; }

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(std::size_t index) const { return *children_[index]; }
    SceneObject& CreateChild(std::string name);
    // Moves this object under `parent` (nullptr: a root of its scene). With `keepWorld`, world position,
    // rotation and scale are kept; otherwise the local values are kept.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    // The descendant at a relative path of child names separated by '/', e.g. "Face/Engraving".
    SceneObject* Find(std::string_view relativePath) const;

    // Activation.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Transform, relative to the parent (local) or to the scene (world).
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        TransformChanged();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        TransformChanged();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        TransformChanged();
    }
    Vec3 WorldPosition() const {
        // Kept until anything in the scene moves: every change of a transform or a parent counts in the
        // engine's version, so an unchanged version means this object and its ancestors stayed put.
        if (worldPositionAt_ != *transformVersion_) {
            worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
            worldPositionAt_ = *transformVersion_;
        }
        return worldPosition_;
    }
    void SetWorldPosition(Vec3 p) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        TransformChanged();
    }
    // The engine's count of transform changes (Engine::TransformVersion) as it stood when this object's local
    // transform or parent last changed. The object's world transform changed after version V exactly when
    // its stamp, or an ancestor's, is above V.
    std::uint64_t TransformStamp() const { return transformStamp_; }
    Quat WorldRotation() const {
        return parent_ ? parent_->WorldRotation() * localRotation_ : localRotation_;
    }
    // World scale as a per-axis factor (exact while rotations keep axes aligned).
    Vec3 WorldScale() const { return parent_ ? Scale(parent_->WorldScale(), localScale_) : localScale_; }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 localDirection) const { return WorldRotation().Rotate(localDirection); }

    // Components.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // The first component of kind T (derived kinds included), or nullptr. The answer is remembered per kind
    // until a component is added or the one found is destroyed: widgets and tiles are asked after their
    // components many times a frame, and a dynamic_cast through each object's list cost more than the
    // drawing of an idle frame.
    template <class T>
    T* Get() const {
        const void* kind = &kComponentKind<T>;
        for (Found& found : found_) {
            if (found.kind != kind) continue;
            if (!found.component || found.component->IsAlive()) return static_cast<T*>(found.as);
            found = Look<T>();
            return static_cast<T*>(found.as);
        }
        found_.push_back(Look<T>());
        return static_cast<T*>(found_.back().as);
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> result;
        for (const auto& c : components_)
            if (auto* found = dynamic_cast<T*>(c.get()); found && found->IsAlive()) result.push_back(found);
        return result;
    }
    // The first component of kind T on this object or a descendant (depth first).
    template <class T>
    T* GetInChildren() const {
        if (T* own = Get<T>()) return own;
        for (const auto& child : children_)
            if (T* found = child->GetInChildren<T>()) return found;
        return nullptr;
    }
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t index) const { return *components_[index]; }

private:
    template <class T>
    static constexpr char kComponentKind = 0;  // its address stands for the kind T
    // A kind asked for, the component that answered (nullptr: none) and that component seen as the kind.
    struct Found {
        const void* kind;
        const Component* component;
        void* as;
    };
    template <class T>
    Found Look() const {
        for (const auto& c : components_)
            if (auto* as = dynamic_cast<T*>(c.get()); as && c->IsAlive())
                return {&kComponentKind<T>, c.get(), const_cast<std::remove_const_t<T>*>(as)};
        return {&kComponentKind<T>, nullptr, nullptr};
    }

    void TransformChanged() { transformStamp_ = ++*transformVersion_; }
    // Under `parent` (nullptr: none), sets the local transform that keeps the given world one.
    void KeepWorld(const SceneObject* parent, Vec3 worldPosition, Quat worldRotation, Vec3 worldScale);
    friend class Engine;
    SceneObject(Engine& engine, std::string name, bool inScene);
    void Attach(std::unique_ptr<Component> component);
    bool ParentsActive() const;

    Engine* engine_;
    std::uint64_t* transformVersion_;  // the engine's count of transform changes
    std::uint64_t transformStamp_ = 0;
    mutable std::uint64_t worldPositionAt_ = ~std::uint64_t{0};  // the version worldPosition_ is of; none yet
    mutable Vec3 worldPosition_{};
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Found> found_;  // Get's answers; emptied whenever a component is added
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    bool activeSelf_ = true;
    mutable std::uint64_t activeAt_ = ~std::uint64_t{0};  // the scene version activeInHierarchy_ was found at
    mutable bool activeInHierarchy_ = false;
    bool inScene_;
    bool keptAcrossLoads_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->Get<T>() : nullptr;
}

}  // namespace verdel::platform
