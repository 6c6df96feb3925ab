// A box that ray casts can hit, given in its object's own space, so it follows the object's world position,
// rotation and scale. It takes part in ray casts while it is in the scene.
#pragma once

#include <cstdint>

#include "Component.hpp"
#include "Math.hpp"

namespace verdel::platform {

class Physics;

class BoxCollider : public ComponentOf<BoxCollider> {
public:
    struct Settings {
        Vec3 center{};
        Vec3 size{1, 1, 1};
        int layer = 0;  // 0 to 31; see Physics::DefaultLayers
    };
    BoxCollider() = default;
    explicit BoxCollider(Settings settings) : settings_(settings) {}
    // A copy is not yet in any scene.
    BoxCollider(const BoxCollider& other) : ComponentOf(other), settings_(other.settings_) {}

    Vec3 Center() const { return settings_.center; }
    void SetCenter(Vec3 center);
    Vec3 Size() const { return settings_.size; }
    void SetSize(Vec3 size);
    int Layer() const { return settings_.layer; }
    void SetLayer(int layer) { settings_.layer = layer; }

protected:
    void OnEnterScene() override;
    void OnLeaveScene() override;

private:
    friend class Physics;
    Settings settings_;
    Physics* physics_ = nullptr;               // while in the scene
    std::uint32_t physicsSlot_ = 0xffffffffu;  // where the physics keeps its bounds
};

}  // namespace verdel::platform
