#include "BoxCollider.hpp"

#include "Engine.hpp"
#include "Physics.hpp"

namespace verdel::platform {

void BoxCollider::SetCenter(Vec3 center) {
    settings_.center = center;
    if (physics_) physics_->BoxChanged(*this);
}

void BoxCollider::SetSize(Vec3 size) {
    settings_.size = size;
    if (physics_) physics_->BoxChanged(*this);
}

void BoxCollider::OnEnterScene() {
    physics_ = &GetEngine().GetPhysics();
    physics_->Add(*this);
}

void BoxCollider::OnLeaveScene() {
    if (physics_) physics_->Remove(*this);
    physics_ = nullptr;
}

}  // namespace verdel::platform
