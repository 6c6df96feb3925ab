#include "SceneRevision.hpp"

#include <algorithm>

#include "Engine.hpp"
#include "Material.hpp"
#include "SceneMesher.hpp"
#include "Texture.hpp"

namespace verdel::platform {

std::uint64_t SceneRevision::Walk(Engine& engine, std::uint64_t cameras) {
    sceneVersion_ = engine.SceneVersion();
    transformVersion_ = engine.TransformVersion();
    materials_ = Material::AnyChange();
    width_ = engine.GetScreen().Width();
    height_ = engine.GetScreen().Height();
    cameras_ = cameras;
    pictures_.clear();
    picturesChecked_ = Texture::LastEdit();
    revision_ = SceneMesher::Revision(engine, &pictures_);
    // Many renderers show the same picture: each is looked at once.
    std::sort(pictures_.begin(), pictures_.end());
    pictures_.erase(std::unique(pictures_.begin(), pictures_.end()), pictures_.end());
    known_ = true;
    return revision_;
}

std::uint64_t SceneRevision::Of(Engine& engine) {
    const std::uint64_t cameras = SceneMesher::CamerasRevision(engine);
    if (!known_ || engine.SceneVersion() != sceneVersion_ || engine.TransformVersion() != transformVersion_ ||
        Material::AnyChange() != materials_ || engine.GetScreen().Width() != width_ ||
        engine.GetScreen().Height() != height_ || cameras != cameras_)
        return Walk(engine, cameras);
    // No picture edited since they were looked at: none of them changed (each picture, scattered over the
    // memory, would be a cache miss of its own in an idle frame).
    const std::uint64_t edits = Texture::LastEdit();
    if (edits == picturesChecked_) return revision_;
    for (const auto& [picture, revision] : pictures_)
        if (picture->Revision() != revision) return Walk(engine, cameras);
    picturesChecked_ = edits;
    return revision_;
}

}  // namespace verdel::platform
