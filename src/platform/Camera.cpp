/*
 * Converts points between the screen and the world for a perspective camera, and lists the camera
 * with the engine while it is in the scene. The conversions go through a -1 to 1 range across the
 * screen and through view space, with the owner's position and rotation linking view space to the
 * world. ProjectionMatrix uses the same field of view, aspect and lens shift terms, so a change to
 * them must be made there and in the three point conversions alike.
 */
#include "Camera.hpp"

#include <algorithm>

#include <cmath>

#include "Engine.hpp"

namespace verdel::platform {

namespace {

// Points on the camera's plane have no screen position; they are treated as this close in front or behind.
constexpr float kMinViewDepth = 1e-6f;

}  // namespace

// Disabled and inactive cameras stay in the list, so they are tested at each call and a switch of
// cameras shows at the next one.
Camera* Camera::Main(Engine& engine) {
    for (Camera* camera : engine.Cameras())
        if (camera->IsMain() && camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

void Camera::OnEnterScene() { GetEngine().Cameras().push_back(this); }

void Camera::OnLeaveScene() { std::erase(GetEngine().Cameras(), this); }

float Camera::Aspect() const {
    const Screen& screen = GetEngine().GetScreen();
    return static_cast<float>(screen.Width()) / static_cast<float>(screen.Height());
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    const Screen& screen = GetEngine().GetScreen();
    const float tanHalf = std::tan(DegreesToRadians(settings_.fieldOfViewDeg) / 2);
    // With a 200 by 100 screen, a 90 degree field and no lens shift, pixel (150, 25) gives 0.5 for
    // both values and the view direction (1, 0.5, 1).
    const float ndcX =
        2.0f * screenPoint.x / static_cast<float>(screen.Width()) - 1.0f - settings_.lensShift.x;
    const float ndcY =
        1.0f - 2.0f * screenPoint.y / static_cast<float>(screen.Height()) - settings_.lensShift.y;
    // The direction to the pixel on the plane one unit in front of the camera.
    const Vec3 view{ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f};
    const SceneObject& object = Owner();
    const Vec3 world = object.WorldRotation().Rotate(view);
    // The direction still has a view depth of 1 here, so scaling it by nearClip lands on the near
    // plane; a unit vector would fall short of it away from the view axis.
    return {object.WorldPosition() + world * settings_.nearClip, Normalized(world)};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Screen& screen = GetEngine().GetScreen();
    const SceneObject& object = Owner();
    const Vec3 view = object.WorldRotation().Inverse().Rotate(world - object.WorldPosition());
    const float tanHalf = std::tan(DegreesToRadians(settings_.fieldOfViewDeg) / 2);
    // Avoids a division by zero and keeps the sign, so the point stays on its side of the camera;
    // the z returned is the unclamped one.
    const float depth = std::fabs(view.z) < kMinViewDepth ? std::copysign(kMinViewDepth, view.z) : view.z;
    const float ndcX = view.x / (depth * tanHalf * Aspect()) + settings_.lensShift.x;
    const float ndcY = view.y / (depth * tanHalf) + settings_.lensShift.y;
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(screen.Width()),
            (1.0f - ndcY) * 0.5f * static_cast<float>(screen.Height()), view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Screen& viewport = GetEngine().GetScreen();
    const float tanHalf = std::tan(DegreesToRadians(settings_.fieldOfViewDeg) / 2);
    const float ndcX = 2.0f * screen.x / static_cast<float>(viewport.Width()) - 1.0f - settings_.lensShift.x;
    const float ndcY = 1.0f - 2.0f * screen.y / static_cast<float>(viewport.Height()) - settings_.lensShift.y;
    // Scaling by the depth undoes the perspective divide; a depth of 0 gives the camera's own
    // position for any pixel.
    const Vec3 view{ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
    const SceneObject& object = Owner();
    return object.WorldPosition() + object.WorldRotation().Rotate(view);
}

Mat4 Camera::ViewMatrix() const {
    const SceneObject& object = Owner();
    const Quat inverse = object.WorldRotation().Inverse();
    const Vec3 columns[3] = {inverse.Rotate({1, 0, 0}), inverse.Rotate({0, 1, 0}), inverse.Rotate({0, 0, 1})};
    // Rotating (p - c) equals rotating p and subtracting the rotated c, so the camera's position
    // must be rotated before it becomes the last column.
    const Vec3 translation = -inverse.Rotate(object.WorldPosition());
    Mat4 view;
    for (int col = 0; col < 3; ++col) {
        view.at(0, col) = columns[col].x;
        view.at(1, col) = columns[col].y;
        view.at(2, col) = columns[col].z;
    }
    view.at(0, 3) = translation.x;
    view.at(1, 3) = translation.y;
    view.at(2, 3) = translation.z;
    return view;
}

Mat4 Camera::ProjectionMatrix() const {
    const float focal = 1.0f / std::tan(DegreesToRadians(settings_.fieldOfViewDeg) / 2);
    const float nearClip = settings_.nearClip;
    const float farClip = settings_.farClip;
    Mat4 projection;
    projection.at(0, 0) = focal / Aspect();
    projection.at(1, 1) = focal;
    projection.at(0, 2) = settings_.lensShift.x;  // clip w is the view depth, so this shifts by lensShift
    projection.at(1, 2) = settings_.lensShift.y;
    // With near 1 and far 3 these two terms are 2 and -3: depth 1 gives -1 / 1 = -1, and depth 3
    // gives 3 / 3 = 1. The planes must differ.
    projection.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    projection.at(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
    projection.at(3, 2) = 1.0f;
    projection.at(3, 3) = 0.0f;
    return projection;
}

}  // namespace verdel::platform
