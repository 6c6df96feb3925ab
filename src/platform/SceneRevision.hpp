// The scene's revision (SceneMesher::Revision), worked out again only when something it depends on may have
// changed: the engine's scene version (objects and components made, destroyed, switched on or off or moved
// to another parent; renderers shown or hidden), its transform version, any material, or the screen's
// size. In between, only the cameras and, once any picture was edited, the pictures' own revisions are
// looked at. The whole walk touches
// every renderer of the scene, which costs an idle window more than the frame the revision decides about.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace verdel::platform {

class Engine;
struct Texture;

class SceneRevision {
public:
    // Equal to SceneMesher::Revision(engine).
    std::uint64_t Of(Engine& engine);
    // Forgets what it knew (another engine, for instance).
    void Forget() { known_ = false; }

private:
    std::uint64_t Walk(Engine& engine, std::uint64_t cameras);

    bool known_ = false;
    std::uint64_t sceneVersion_ = 0, transformVersion_ = 0, materials_ = 0, cameras_ = 0;
    int width_ = 0, height_ = 0;
    std::uint64_t revision_ = 0;
    // The pictures the walk took in, with their revisions then. They are looked at only while nothing above
    // changed, and so while the renderers holding them are there and still hold them.
    std::vector<std::pair<const Texture*, std::uint64_t>> pictures_;
    std::uint64_t picturesChecked_ = 0;  // Texture::LastEdit when they were last looked at
};

}  // namespace verdel::platform
