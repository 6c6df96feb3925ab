/*
 * Checks the camera's mapping between world and screen in both directions. The fixture sets a 540
 * x 960 screen and puts a camera at z = -10 that looks along +z with a vertical field of view of
 * 60 degrees and clip planes at 0.3 and 1000. The tests then turn, move or resize it and compare
 * pixels, rays and matrices with each other or with values worked out by hand. Pixel y grows
 * downwards, and a screen point's z is its distance along the view axis, negative behind the
 * camera. The last test covers how the main camera is chosen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Camera.hpp"
#include "platform/Engine.hpp"

namespace verdel::platform {
namespace {

// Multiplying by this turns degrees into radians, and dividing by it turns radians into degrees.
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Both vectors are normalised first, so only their directions count and callers may pass offsets
// of any length.
float AngleBetween(Vec3 a, Vec3 b) { return std::acos(Dot(Normalized(a), Normalized(b))) / kDegrees; }

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        engine.GetScreen().SetSize(540, 960);
        cameraObject.SetLocalPosition({0, 0, -10});
    }

    // The order of these members matters: the camera is added to its object, and the object is
    // created by the engine.
    Engine engine{1};
    SceneObject& cameraObject = engine.CreateObject("camera");
    Camera& camera = cameraObject.Add<Camera>(Camera::Settings{60, 0.3f, 1000, {}, true});
};

TEST_F(CameraTest, TheScreenCentreIsTheViewAxis) {
    Ray ray = camera.ScreenPointToRay({270, 480});
    EXPECT_NEAR(Length(ray.direction - Vec3{0, 0, 1}), 0, 1e-5f);
    EXPECT_NEAR(Length(ray.origin - Vec3{0, 0, -9.7f}), 0, 1e-5f);  // on the near plane
    const Vec3 screen = camera.WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(screen.x, 270, 1e-3f);
    EXPECT_NEAR(screen.y, 480, 1e-3f);
    // Depth is measured from the camera itself and not from the near plane: 5 - (-10) = 15.
    EXPECT_NEAR(screen.z, 15, 1e-4f);

    // Turned a quarter to the right, the camera looks along +x.
    cameraObject.SetLocalRotation(Quat::FromAxisAngle({0, 1, 0}, 90));
    ray = camera.ScreenPointToRay({270, 480});
    EXPECT_NEAR(Length(ray.direction - Vec3{1, 0, 0}), 0, 1e-5f);
    EXPECT_NEAR(camera.WorldToScreenPoint({-10, 0, -10}).z, -10, 1e-4f);  // now behind it
}

TEST_F(CameraTest, RightIsTheRightHalfAndUpIsTheUpperHalf) {
    const Vec3 right = camera.WorldToScreenPoint({1, 0, 0});
    EXPECT_GT(right.x, 270);
    EXPECT_NEAR(right.y, 480, 1e-3f);
    const Vec3 up = camera.WorldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(up.x, 270, 1e-3f);
    // The upper half has the smaller y values, since pixel rows are counted from the top.
    EXPECT_LT(up.y, 480);
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -20}).z, 0);  // behind the camera

    // Turned to look along +x, its right is -z (y stays up).
    cameraObject.SetLocalRotation(Quat::FromAxisAngle({0, 1, 0}, 90));
    // Seen from (0, 0, -10), this point lies 5 ahead along +x and 1 towards -z, which is now the
    // camera's right.
    EXPECT_GT(camera.WorldToScreenPoint({5, 0, -11}).x, 270);
    EXPECT_LT(camera.WorldToScreenPoint({5, 1, -10}).y, 480);
}

TEST_F(CameraTest, APointOnAScreenRayProjectsBackOntoItsPixel) {
    cameraObject.SetLocalPosition({3, -2, -15});
    cameraObject.SetLocalRotation(Quat::FromEuler(20, -35, 10));
    // The centre and two opposite corners cover the extremes; the other two pixels are off both
    // axes, where a swapped or mirrored coordinate would show.
    const Vec2 pixels[] = {{270, 480}, {0, 0}, {540, 960}, {100, 700}, {530, 12}};
    for (const Vec2 pixel : pixels) {
        const Ray ray = camera.ScreenPointToRay(pixel);
        // Distance 0 is the ray's origin, which lies on the near plane.
        for (const float distance : {0.0f, 1.0f, 7.5f, 100.0f}) {
            SCOPED_TRACE(testing::Message() << "pixel " << pixel.x << ", " << pixel.y << " at " << distance);
            const Vec3 screen = camera.WorldToScreenPoint(ray.origin + ray.direction * distance);
            EXPECT_NEAR(screen.x, pixel.x, 0.02f);
            EXPECT_NEAR(screen.y, pixel.y, 0.02f);
            // The way back needs the depth in screen.z as well as the pixel, because a pixel alone
            // only fixes a ray.
            const Vec3 back = camera.ScreenToWorldPoint(screen);
            EXPECT_NEAR(Length(back - (ray.origin + ray.direction * distance)), 0, 1e-3f);
        }
    }
}

TEST_F(CameraTest, KeepsTheVerticalFieldOfViewWhateverTheAspect) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{540, 960}, Case{960, 540}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        engine.GetScreen().SetSize(c.width, c.height);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // The middle of the top and bottom edges is half of 60 degrees off the axis, for portrait
        // and landscape alike.
        EXPECT_NEAR(AngleBetween(camera.ScreenPointToRay({w / 2, 0}).direction, {0, 0, 1}), 30, 1e-3f);
        EXPECT_NEAR(AngleBetween(camera.ScreenPointToRay({w / 2, h}).direction, {0, 0, 1}), 30, 1e-3f);
        // The width follows from the aspect through the tangent, not the angle: 540 x 960 gives
        // about 18.0 degrees to each side, 960 x 540 about 45.7.
        const float halfWidth = std::atan(std::tan(30 * kDegrees) * w / h) / kDegrees;
        EXPECT_NEAR(AngleBetween(camera.ScreenPointToRay({w, h / 2}).direction, {0, 0, 1}), halfWidth, 1e-3f);
    }
}

TEST_F(CameraTest, MatricesAgreeWithTheScreenMapping) {
    cameraObject.SetLocalRotation(Quat::FromEuler(10, 25, 0));
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Ray ray = camera.ScreenPointToRay({100, 300});
    struct Case {
        float distance;  // along the view axis
        float ndcDepth;  // expected clip depth
    };
    // The near plane must land on clip depth -1 and the far plane on 1.
    for (const Case c : {Case{0.3f, -1}, Case{1000, 1}}) {
        SCOPED_TRACE(c.distance);
        const Vec3 world = camera.ScreenToWorldPoint({100, 300, c.distance});
        // The arc cosine is steep near 1, where a rounding error of 6e-8 already reads as about
        // 0.02 degrees, so this tolerance is wider than the others for angles.
        EXPECT_NEAR(AngleBetween(world - cameraObject.WorldPosition(), ray.direction), 0, 0.05f);
        float w = 0;
        const Vec3 ndc = viewProjection.TransformPoint(world, &w);
        // The w before the perspective division equals the distance along the view axis. The
        // tolerance scales with it, since the two cases differ by a factor of over 3000.
        EXPECT_NEAR(w, c.distance, 1e-2f * c.distance);
        EXPECT_NEAR((ndc.x + 1) / 2 * 540, 100, 0.05f);
        // Clip space has y pointing up and pixels have it pointing down, hence 1 - y here against
        // x + 1 above.
        EXPECT_NEAR((1 - ndc.y) / 2 * 960, 300, 0.05f);
        EXPECT_NEAR(ndc.z, c.ndcDepth, 1e-3f);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledActiveCameraMarkedMain) {
    engine.CreateObject("side").Add<Camera>();  // not marked main
    SceneObject& second = engine.CreateObject("second");
    second.Add<Camera>(Camera::Settings{.isMain = true});
    EXPECT_EQ(Camera::Main(engine), &camera);
    camera.SetEnabled(false);
    EXPECT_EQ(&Camera::Main(engine)->Owner(), &second);
    // The first object's camera is still enabled and active at this point, but it is not marked
    // main, so the result is null and not a fallback.
    second.SetActive(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);
}

}  // namespace
}  // namespace verdel::platform
