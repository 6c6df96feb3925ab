// Draws the scene with an SDL renderer: builds its triangles (SceneMesher) when the scene changed, tells the
// objects whose renderers came on the screen, keeps the texture atlas uploaded, and keeps the drawn scene in
// a texture that is drawn again only where bodies changed (SceneCache says where), so a frame where only
// widgets changed costs one copy of it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/SceneCache.hpp"
#include "platform/SceneMesher.hpp"

namespace verdel::platform {

class Engine;
struct LifeFlag;
class SdlWindow;

class SdlScenePainter {
public:
    // Without `keepPicture` (or where the renderer cannot draw into textures) the scene is drawn whole every
    // time.
    SdlScenePainter(const SdlWindow& window, bool keepPicture);
    ~SdlScenePainter();
    SdlScenePainter(const SdlScenePainter&) = delete;
    SdlScenePainter& operator=(const SdlScenePainter&) = delete;

    // Brings the kept picture up to date with the scene of this revision (the engine's current one).
    void Prepare(Engine& engine, std::uint64_t sceneRevision);
    // Draws the prepared scene into the window's back buffer, inside the renderer's clip rectangle.
    void Show();

    // The renderer lost every texture: the atlas and the picture are made again.
    void TexturesLost();
    // The renderer lost what its target textures held: the picture is drawn again whole.
    void TargetsLost() { cache_.Invalidate(); }

private:
    void Build(Engine& engine, std::uint64_t sceneRevision);
    // Tells the objects whose renderers are on the screen now and were not in the last built frame.
    void NotifyBecameVisible(Engine& engine);
    void UploadAtlas();
    void ConvertVertices();
    // Makes the picture's texture match the drawable; false when there can be none (draw straight then).
    bool EnsurePicture(int width, int height);
    void Redraw(const SceneCache::Redraw& redraw);
    void FillBackground(const SDL_Rect* area);
    // Draws the scene's triangles; with an area, only those of the bodies that reach into it (the rest would
    // be clipped away anyway).
    void DrawTriangles(const SDL_Rect* area = nullptr);

    const SdlWindow& window_;
    SDL_Renderer* renderer_;
    bool keepPicture_;

    SceneMesher mesher_;
    bool built_ = false;
    std::uint64_t builtScene_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> subset_;  // indices of the triangles that reach into one area
    std::unordered_map<const Renderer*, std::shared_ptr<LifeFlag>> visible_;  // in the last built frame

    SDL_Texture* atlas_ = nullptr;
    std::uint64_t atlasRevision_ = 0;
    int atlasWidth_ = 0, atlasHeight_ = 0;

    SDL_Texture* picture_ = nullptr;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    SceneCache cache_;
};

}  // namespace verdel::platform
