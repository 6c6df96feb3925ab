/*
 * Paints the scene in two steps: Prepare rebuilds the triangles if the revision changed and
 * refreshes the kept picture, then Show puts the result into the window. A build runs the mesher,
 * notifies newly visible objects, uploads the atlas and converts the vertices, which later draws
 * reuse. With a kept picture, Redraw repaints it whole or area by area as the cache plans, and
 * Show copies it. Without one, Show draws the background and all triangles itself.
 */
#include "platform/sdl/SdlScenePainter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/Renderer.hpp"
#include "platform/sdl/SdlWindow.hpp"

namespace verdel::platform {

namespace {}  // namespace

SdlScenePainter::SdlScenePainter(const SdlWindow& window, bool keepPicture)
    : window_(window), renderer_(window.Renderer()), keepPicture_(keepPicture && window.DrawsIntoTextures()) {
    // Keeps the atlas within the size the renderer can create as one texture.
    mesher_.SetMaxAtlasSize(window.MaxTextureSide());
}

// The renderer must still exist here, since the textures belong to it.
SdlScenePainter::~SdlScenePainter() {
    if (atlas_) SDL_DestroyTexture(atlas_);
    if (picture_) SDL_DestroyTexture(picture_);
}

void SdlScenePainter::Prepare(Engine& engine, std::uint64_t sceneRevision) {
    if (!built_ || builtScene_ != sceneRevision) Build(engine, sceneRevision);
    const SdlWindow::Size size = window_.DrawableSize();
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!EnsurePicture(size.width, size.height)) {
        // Nothing was painted, so the cache must not take its last plan as what a later picture
        // holds.
        cache_.Invalidate();
        return;
    }
    // Size, atlas revision and background go along with the bodies because they can alter the
    // picture while the bodies stay the same.
    Redraw(cache_.Plan(mesher_.Bodies(), sceneRevision,
                       {.width = size.width,
                        .height = size.height,
                        .atlasRevision = atlasRevision_,
                        .background = mesher_.Background()}));
}

void SdlScenePainter::Show() {
    if (picture_) {
        SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
        return;
    }
    FillBackground(nullptr);
    DrawTriangles();
}

void SdlScenePainter::TexturesLost() {
    if (atlas_) SDL_DestroyTexture(atlas_);
    // With no texture, UploadAtlas cannot take its early return and creates a new one.
    atlas_ = nullptr;
    atlasRevision_ = 0;
    mesher_.Atlas().Forget();  // its pixels went with the upload: make them again
    built_ = false;            // ... at the next build, which uploads them
    cache_.Invalidate();
}

void SdlScenePainter::Build(Engine& engine, std::uint64_t sceneRevision) {
    mesher_.Build(engine);
    NotifyBecameVisible(engine);
    UploadAtlas();
    ConvertVertices();
    built_ = true;
    // The revision passed in, not one read after the notifications: if a notified object raises
    // the scene's revision, the next Prepare sees a difference and builds again.
    builtScene_ = sceneRevision;
}

// Works in two passes, first comparing and storing the new set, then notifying, so that code run
// by a notification meets a finished visible_. An object is listed once per newly drawn renderer,
// so one with two of them is notified twice.
void SdlScenePainter::NotifyBecameVisible(Engine& engine) {
    std::unordered_map<const Renderer*, std::shared_ptr<LifeFlag>> now;
    std::vector<SceneObject*> newly;
    for (const Renderer* renderer : mesher_.DrawnRenderers()) {
        // Holding the shared flag keeps its address from being reused, which makes the comparison
        // with a later renderer's flag reliable. The renderer pointer from an earlier build serves
        // as a key and is not dereferenced.
        now.emplace(renderer, renderer->Life());
        const auto before = visible_.find(renderer);
        // The same address may be a new renderer: its life flag tells them apart.
        if (before == visible_.end() || before->second != renderer->Life())
            newly.push_back(&renderer->Owner());
    }
    visible_ = std::move(now);
    for (SceneObject* object : newly)
        if (object->IsAlive()) engine.NotifyBecameVisible(*object);
}

void SdlScenePainter::UploadAtlas() {
    const Texture& pixels = mesher_.Atlas().Pixels();
    if (atlas_ && atlasRevision_ == pixels.revision) return;
    // A texture's size is fixed at creation, so a resized atlas needs a new one; with equal size
    // the pixels are just replaced.
    if (atlas_ && (atlasWidth_ != pixels.width || atlasHeight_ != pixels.height)) {
        SDL_DestroyTexture(atlas_);
        atlas_ = nullptr;
    }
    if (!atlas_) {
        atlas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width,
                                   pixels.height);
        if (!atlas_) return;
        SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(atlas_, SDL_ScaleModeLinear);
        atlasWidth_ = pixels.width;
        atlasHeight_ = pixels.height;
    }
    // Pixels that do not fill the stated size, such as released ones, are not uploaded;
    // atlasRevision_ stays as it was, so the next build tries again.
    if (pixels.pixels.size() != static_cast<std::size_t>(pixels.width) * pixels.height) return;
    // The pitch is in bytes, four per pixel: a 1024-pixel row is 4096.
    SDL_UpdateTexture(atlas_, nullptr, pixels.pixels.data(), pixels.width * 4);
    atlasRevision_ = pixels.revision;
    // The renderer has its own copy now; the atlas can be several megabytes.
    mesher_.Atlas().ReleasePixels();
}

void SdlScenePainter::ConvertVertices() {
    // Order and count must stay those of the mesher, since its indices point into this array.
    vertices_.resize(mesher_.Vertices().size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const MeshVertex& v = mesher_.Vertices()[i];
        vertices_[i] = {{v.position.x, v.position.y}, {v.r, v.g, v.b, v.a}, {v.uv.x, v.uv.y}};
    }
}

bool SdlScenePainter::EnsurePicture(int width, int height) {
    if (!keepPicture_) return false;
    if (picture_ && pictureWidth_ == width && pictureHeight_ == height) return true;
    if (picture_) SDL_DestroyTexture(picture_);
    // The window's own pixel format, so copying the picture to the screen needs no conversion.
    Uint32 format = SDL_GetWindowPixelFormat(window_.Window());
    // A palette format cannot serve as a render target, hence the fallback.
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format))
        format = SDL_PIXELFORMAT_ARGB8888;
    picture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    // picture_ is null now, which sends Show down the direct path.
    if (!picture_) return false;  // e.g. larger than the renderer's textures can be
    // Copying replaces the window's pixels; blending would let the old frame through wherever the
    // picture's alpha is below 255.
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    pictureWidth_ = width;
    pictureHeight_ = height;
    return true;
}

void SdlScenePainter::Redraw(const SceneCache::Redraw& redraw) {
    if (!redraw.whole && redraw.areas.empty()) return;
    SDL_SetRenderTarget(renderer_, picture_);
    if (redraw.whole) {
        FillBackground(nullptr);
        DrawTriangles();
    }
    for (const SceneCache::Area& area : redraw.areas) {
        const SDL_Rect rect{area.x, area.y, area.width, area.height};
        // Triangles may reach beyond the area. Without the clip, translucent ones would be blended
        // a second time over neighbouring pixels that were not refilled.
        SDL_RenderSetClipRect(renderer_, &rect);
        FillBackground(&rect);
        DrawTriangles(&rect);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Back to the window, where Show and whatever follows expect to draw.
    SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlScenePainter::FillBackground(const SDL_Rect* area) {
    const Color background = mesher_.Background();
    // The fill has to overwrite what is there, not mix with it. A null area means the whole
    // target.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, ColorByte(background.r), ColorByte(background.g),
                           ColorByte(background.b), 255);
    // A fill, not a clear: a clear would ignore the clip rectangle.
    SDL_RenderFillRect(renderer_, area);
}

void SdlScenePainter::DrawTriangles(const SDL_Rect* area) {
    if (vertices_.empty() || mesher_.Indices().empty()) return;
    const std::vector<int>* indices = &mesher_.Indices();
    if (area) {
        subset_.clear();
        for (const MeshBody& body : mesher_.Bodies()) {
            const PixelRect& b = body.bounds;
            // Bodies that merely touch the edge are kept: for an area from x 100 with width 50, a
            // body starting at 150 is drawn and one at 151 skipped.
            if (b.x > static_cast<float>(area->x + area->w) || b.x + b.width < static_cast<float>(area->x) ||
                b.y > static_cast<float>(area->y + area->h) || b.y + b.height < static_cast<float>(area->y))
                continue;
            // Takes the body's own run of indices: first 12 and count 6 copies entries 12 to 17.
            subset_.insert(
                subset_.end(), mesher_.Indices().begin() + static_cast<std::ptrdiff_t>(body.firstIndex),
                mesher_.Indices().begin() + static_cast<std::ptrdiff_t>(body.firstIndex + body.indexCount));
        }
        if (subset_.empty()) return;
        indices = &subset_;
    }
    // The subset still holds indices into the full vertex list, so all vertices are passed in
    // either case.
    SDL_RenderGeometry(renderer_, atlas_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices->data(), static_cast<int>(indices->size()));
}

}  // namespace verdel::platform
