// The smallest scene with every kind of face the painters draw: a camera ten units back, a red box left of
// the view axis (its front upright, its sides strips, its right side seen) and a quad right of it showing a
// picture, green on its left half and blue on its right.
#pragma once

#include <memory>

#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Renderer.hpp"

namespace verdel::testing {

struct BoxAndPicture {
    platform::Camera* camera = nullptr;
    platform::Renderer* box = nullptr;
};

inline BoxAndPicture MakeBoxAndPicture(platform::Engine& engine) {
    using namespace platform;
    BoxAndPicture scene;
    SceneObject& eye = engine.CreateObject("Camera");
    eye.SetLocalPosition({0, 0, -10});
    scene.camera = &eye.Add<Camera>(Camera::Settings{.fieldOfViewDeg = 40,
                                                     .nearClip = 1,
                                                     .farClip = 100,
                                                     .background = {0.1f, 0.1f, 0.1f, 1},
                                                     .isMain = true});
    SceneObject& box = engine.CreateObject("Box");
    box.SetLocalPosition({-1.2f, 0, 0});
    Material boxLook("Box");
    boxLook.WithColor("_Color", {0.9f, 0.1f, 0.1f, 1});
    scene.box = &box.Add<Renderer>(
        Renderer::Settings{.shape = MeshShape::Box, .size = {1.5f, 1.5f, 1.5f}, .material = boxLook});
    auto picture = std::make_shared<Texture>("picture", 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture->At(x, y) = x < 8 ? PackRgba(0, 200, 0) : PackRgba(0, 0, 220);
    SceneObject& quad = engine.CreateObject("Quad");
    quad.SetLocalPosition({1.2f, 0, 0});
    Material quadLook("Quad");
    quadLook.WithColor("_Color", {1, 1, 1, 1}).WithMainTexture(picture);
    quad.Add<Renderer>(
        Renderer::Settings{.shape = MeshShape::Quad, .size = {1.5f, 1.5f, 0}, .material = quadLook});
    return scene;
}

}  // namespace verdel::testing
