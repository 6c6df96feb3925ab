// A perspective camera: it looks along its object's local +z axis with local +y up, and maps between the
// scene and the screen (pixels, origin at the top-left corner, y down; the viewport is the engine's Screen).
#pragma once

#include "Component.hpp"
#include "Math.hpp"
#include "Physics.hpp"

namespace verdel::platform {

class Camera : public ComponentOf<Camera> {
public:
    struct Settings {
        float fieldOfViewDeg = 60;  // vertical; the horizontal field follows the screen's aspect
        float nearClip = 0.3f;
        float farClip = 1000;
        Color background{};
        bool isMain = false;
        // Moves the image off the view axis, in units of half the screen (x right, y up): an off-axis view
        // that looks at a scene from the side without turning the camera.
        Vec2 lensShift{};
    };
    Camera() = default;
    explicit Camera(Settings settings) : settings_(settings) {}

    // The first enabled camera on an active object, in creation order, that is marked main; else nullptr.
    static Camera* Main(Engine& engine);

    const Settings& GetSettings() const { return settings_; }
    float FieldOfView() const { return settings_.fieldOfViewDeg; }
    void SetFieldOfView(float degrees) { settings_.fieldOfViewDeg = degrees; }
    void SetClipPlanes(float nearClip, float farClip) {
        settings_.nearClip = nearClip;
        settings_.farClip = farClip;
    }
    Color Background() const { return settings_.background; }
    void SetBackground(Color color) { settings_.background = color; }
    Vec2 LensShift() const { return settings_.lensShift; }
    void SetLensShift(Vec2 shift) { settings_.lensShift = shift; }
    bool IsMain() const { return settings_.isMain; }
    void SetMain(bool isMain) { settings_.isMain = isMain; }
    // Screen width over height.
    float Aspect() const;

    // The ray from the near plane through a screen point (pixels), with a unit direction.
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    // x, y: the screen point in pixels; z: the distance along the view axis (negative behind the camera).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The inverse: a screen point in pixels and a distance along the view axis, to the world.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    // World to view space: x right, y up, z forward (the camera's position and rotation; scale is ignored).
    Mat4 ViewMatrix() const;
    // View to clip space: x and y in [-1, 1] with y up, z from -1 at the near plane to 1 at the far plane,
    // w = the view-space z.
    Mat4 ProjectionMatrix() const;

protected:
    void OnEnterScene() override;
    void OnLeaveScene() override;

private:
    Settings settings_;
};

}  // namespace verdel::platform
