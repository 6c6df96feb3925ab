#include "SceneObject.hpp"

#include "Engine.hpp"

namespace verdel::platform {

SceneObject::SceneObject(Engine& engine, std::string name, bool inScene)
    : Object(std::move(name)),
      engine_(&engine),
      transformVersion_(&engine.transformVersion_),
      inScene_(inScene) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::CreateChild(std::string name) {
    return engine_->CreateObject(std::move(name), this);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    if (parent && parent->inScene_ != inScene_) return;
    const Vec3 worldPosition = WorldPosition();
    const Quat worldRotation = WorldRotation();
    const Vec3 worldScale = WorldScale();
    std::unique_ptr<SceneObject> self = engine_->Detach(*this);
    TransformChanged();
    ++engine_->sceneVersion_;
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        (inScene_ ? engine_->roots_ : engine_->templates_).push_back(std::move(self));
    }
    if (keepWorld) KeepWorld(parent, worldPosition, worldRotation, worldScale);
}

void SceneObject::KeepWorld(const SceneObject* parent, Vec3 worldPosition, Quat worldRotation,
                            Vec3 worldScale) {
    localRotation_ = parent ? parent->WorldRotation().Inverse() * worldRotation : worldRotation;
    const Vec3 parentScale = parent ? parent->WorldScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent scaled by 3 becomes a local 2.
    localScale_ = {worldScale.x / parentScale.x, worldScale.y / parentScale.y, worldScale.z / parentScale.z};
    SetWorldPosition(worldPosition);
}

SceneObject* SceneObject::Find(std::string_view relativePath) const {
    const SceneObject* current = this;
    while (!relativePath.empty() && current) {
        const auto slash = relativePath.find('/');
        const std::string_view name = relativePath.substr(0, slash);
        relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
        // Empty names are skipped, so a//b finds the same as a/b. The first living child of a name
        // is taken, with no return to a later one of that name if the rest of the path fails.
        if (name.empty()) continue;
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->IsAlive() && child->Name() == name) {
                next = child.get();
                break;
            }
        current = next;
    }
    return current == this ? nullptr : const_cast<SceneObject*>(current);
}

bool SceneObject::ParentsActive() const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (!p->activeSelf_) return false;
    return true;
}

bool SceneObject::ActiveInHierarchy() const {
    // Kept until the engine's scene version moves (anything switched on or off, made or moved to another
    // parent): a frame asks it of every renderer and widget, and the walk up would touch all of their
    // ancestors each time.
    if (activeAt_ != engine_->sceneVersion_) {
        activeInHierarchy_ = activeSelf_ && ParentsActive();
        activeAt_ = engine_->sceneVersion_;
    }
    return activeInHierarchy_;
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    ++engine_->sceneVersion_;  // templates' too: their objects keep whether they are active
    if (inScene_) ++engine_->workDone_;
    if (active && inScene_ && ActiveInHierarchy()) engine_->Activated(*this);
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    const Vec3 p = localRotation_.Rotate(Scale(localScale_, local)) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    // Undoes the outermost parent first, then the move, rotation and scale. With scale 2 and
    // position 5, local 3 maps to 11, and back by (11 - 5) / 2.
    const Vec3 p = localRotation_.Inverse().Rotate((parent_ ? parent_->InverseTransformPoint(world) : world) -
                                                   localPosition_);
    return {p.x / localScale_.x, p.y / localScale_.y, p.z / localScale_.z};
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    found_.clear();
    if (inScene_) engine_->Register(added);
}

}  // namespace verdel::platform
