#include "SceneRevision.hpp"

#include <algorithm>

#include "Engine.hpp"
#include "Material.hpp"
#include "Renderer.hpp"
#include "SceneMesher.hpp"

namespace verdel::platform {

std::uint64_t SceneRevision::Walk(Engine& engine) {
    sceneVersion_ = engine.SceneVersion();
    transformVersion_ = engine.TransformVersion();
    materials_ = Material::AnyChange();
    width_ = engine.GetScreen().Width();
    height_ = engine.GetScreen().Height();
    cameras_ = SceneMesher::CamerasRevision(engine);
    pictures_.clear();
    for (const Renderer* renderer : engine.Renderers())
        if (renderer->IsAlive())
            if (const TexturePtr& picture = renderer->GetMaterial().MainTexture())
                pictures_.emplace_back(picture.get(), picture->revision);
    std::sort(pictures_.begin(), pictures_.end());
    pictures_.erase(std::unique(pictures_.begin(), pictures_.end()), pictures_.end());
    known_ = true;
    revision_ = SceneMesher::Revision(engine);
    return revision_;
}

std::uint64_t SceneRevision::Of(Engine& engine) {
    if (!known_ || engine.SceneVersion() != sceneVersion_ || engine.TransformVersion() != transformVersion_ ||
        Material::AnyChange() != materials_ || engine.GetScreen().Width() != width_ ||
        engine.GetScreen().Height() != height_ || SceneMesher::CamerasRevision(engine) != cameras_)
        return Walk(engine);
    for (const auto& [picture, revision] : pictures_)
        if (picture->revision != revision) return Walk(engine);
    return revision_;
}

}  // namespace verdel::platform
