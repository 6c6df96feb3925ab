#include "platform/sdl/SdlScenePainter.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/Engine.hpp"
#include "platform/Renderer.hpp"
#include "platform/StateHash.hpp"
#include "platform/sdl/SdlRects.hpp"
#include "platform/sdl/SdlWindow.hpp"

namespace verdel::platform {

namespace {

bool Reaches(const PixelRect& b, const SDL_Rect& area) {
    return !(b.x > static_cast<float>(area.x + area.w) || b.x + b.width < static_cast<float>(area.x) ||
             b.y > static_cast<float>(area.y + area.h) || b.y + b.height < static_cast<float>(area.y));
}

// A picture copy larger than this many windows is drawn as triangles instead: only a sliver of it could
// show, and the copy would cost more than the stretching.
constexpr long long kLargestCopyInWindows = 4;
// Picture copies no face of the last build draws that are kept (the most recently drawn).
constexpr std::size_t kSpareCopies = 32;
// A side face more lines across than this is drawn as its two triangles.
constexpr int kLongestStrip = 24;

}  // namespace

std::size_t SdlScenePainter::CopyKeyHash::operator()(const CopyKey& key) const {
    return static_cast<std::size_t>(StateHash()
                                        .Add(key.picture)
                                        .Add(key.revision)
                                        .Add(key.width)
                                        .Add(key.height)
                                        .Add(static_cast<std::uint64_t>(key.rgba))
                                        .Add(static_cast<std::uint64_t>(key.backdrop))
                                        .Value());
}

std::size_t SdlScenePainter::PieceKeyHash::operator()(const PieceKey& key) const {
    return static_cast<std::size_t>(
        StateHash().Add(key.picture).Add(key.revision).Add(key.atlasRevision).Add(key.level).Value());
}

SdlScenePainter::CopyKey SdlScenePainter::KeyOf(const MeshFace& face, const MeshVertex& corner,
                                                const SDL_Rect& size) {
    const std::uint32_t backdrop =
        face.onBackdrop ? 1u << 24 | static_cast<std::uint32_t>(face.backdrop[0]) << 16 |
                              static_cast<std::uint32_t>(face.backdrop[1]) << 8 | face.backdrop[2]
                        : 0u;
    return {face.picture.get(),
            face.picture->Revision(),
            size.w,
            size.h,
            PackRgba(corner.r, corner.g, corner.b, corner.a),
            backdrop};
}

SdlScenePainter::SdlScenePainter(const SdlWindow& window, const Settings& settings)
    : window_(window),
      renderer_(window.Renderer()),
      keepPicture_(settings.keepPicture && window.DrawsIntoTextures()),
      // The software renderer draws into the window's surface, which keeps its pixels between frames.
      intoWindow_(settings.keepPicture && window.IsSoftware()),
      drawPictures_(settings.drawPictures && window.IsSoftware()),
      filler_(window.Renderer()) {
    mesher_.SetMaxAtlasSize(window.MaxTextureSide());
    // Drawing upright faces as copies of their pictures, the renderer draws the few other textured faces
    // from pieces cut out of the atlas: the atlas is only their layout, and its pixels (several megabytes,
    // and as many again in the renderer's texture) are never made.
    if (drawPictures_) mesher_.Atlas().SetMakesPixels(false);
}

SdlScenePainter::~SdlScenePainter() {
    DropCopies();
    DropPieces(true);
    if (atlas_) SDL_DestroyTexture(atlas_);
    if (picture_) SDL_DestroyTexture(picture_);
}

SceneCache::Redraw SdlScenePainter::Prepare(Engine& engine, std::uint64_t sceneRevision) {
    if (!built_ || builtScene_ != sceneRevision) Build(engine, sceneRevision);
    const SdlWindow::Size size = window_.DrawableSize();
    windowWidth_ = size.width;
    windowHeight_ = size.height;
    const SceneCache::Picture drawnWith{
        .width = size.width,
        .height = size.height,
        .atlasRevision = drawPictures_ ? mesher_.Atlas().Revision() : atlasRevision_,
        .background = mesher_.Background()};
    if (intoWindow_) return cache_.Plan(mesher_.Bodies(), sceneRevision, drawnWith);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!EnsurePicture(size.width, size.height)) {
        cache_.Invalidate();
        return {};
    }
    Redraw(cache_.Plan(mesher_.Bodies(), sceneRevision, drawnWith));
    return {};
}

void SdlScenePainter::Show(const SDL_Rect* area) {
    if (intoWindow_) {
        FillBackground(area);
        DrawFaces(area);
        return;
    }
    if (picture_) {
        SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
        return;
    }
    FillBackground(nullptr);
    DrawFaces();
}

SDL_Color SdlScenePainter::Background() const {
    const Color background = mesher_.Background();
    return {ColorByte(background.r), ColorByte(background.g), ColorByte(background.b), 255};
}

void SdlScenePainter::TexturesLost() {
    if (atlas_) SDL_DestroyTexture(atlas_);
    atlas_ = nullptr;
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ = nullptr;
    atlasRevision_ = 0;
    DropCopies();
    DropPieces(true);
    mesher_.Atlas().Forget();  // its pixels went with the upload: make them again
    built_ = false;            // ... at the next build, which uploads them
    cache_.Invalidate();
}

void SdlScenePainter::Build(Engine& engine, std::uint64_t sceneRevision) {
    mesher_.Build(engine);
    bodyAreas_.clear();
    bodyBounds_ = {0, 0, 0, 0};
    for (const MeshBody& body : mesher_.Bodies()) {
        if (body.indexCount <= 0) continue;
        bodyAreas_.push_back(ReachOf(body.bounds));
        Unite(bodyBounds_, bodyAreas_.back());
    }
    NotifyBecameVisible(engine);
    if (!drawPictures_) UploadAtlas();
    ConvertVertices();
    if (drawPictures_) KeepWantedCopies();
    built_ = true;
    builtScene_ = sceneRevision;
}

void SdlScenePainter::NotifyBecameVisible(Engine& engine) {
    // Gathered first, then told: a notice may change the scene.
    newlyVisible_.clear();
    for (const Renderer* renderer : mesher_.NewlyDrawn()) newlyVisible_.push_back(&renderer->Owner());
    for (SceneObject* object : newlyVisible_)
        if (object->IsAlive()) engine.NotifyBecameVisible(*object);
}

void SdlScenePainter::UploadAtlas() {
    const Texture& pixels = mesher_.Atlas().Pixels();
    if (atlas_ && atlasRevision_ == mesher_.Atlas().Revision()) return;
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
    if (pixels.pixels.size() != static_cast<std::size_t>(pixels.width) * pixels.height) return;
    SDL_UpdateTexture(atlas_, nullptr, pixels.pixels.data(), pixels.width * 4);
    atlasRevision_ = mesher_.Atlas().Revision();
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
        DrawFaces();
    }
    for (const SceneCache::Area& area : redraw.areas) {
        const SDL_Rect rect{area.x, area.y, area.width, area.height};
        SDL_RenderSetClipRect(renderer_, &rect);
        FillBackground(&rect);
        DrawFaces(&rect);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlScenePainter::FillBackground(const SDL_Rect* area) {
    const SDL_Color background = Background();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    // A fill, not a clear: a clear would ignore the clip rectangle.
    SDL_RenderFillRect(renderer_, area);
}

void SdlScenePainter::DrawFaces(const SDL_Rect* area) {
    if (vertices_.empty() || mesher_.Indices().empty()) return;
    const std::vector<int>& indices = mesher_.Indices();
    const std::vector<MeshFace>& faces = mesher_.Faces();
    const std::vector<MeshVertex>& corners = mesher_.Vertices();
    subset_.clear();
    filler_.BlendInto(window_.DrawnPixels());
    // Far to near as built: a run of faces that are not upright rectangles goes in one call.
    for (const MeshBody& body : mesher_.Bodies()) {
        if (area && !Reaches(body.bounds, *area)) continue;
        if (!drawPictures_) {
            subset_.insert(subset_.end(), indices.begin() + static_cast<std::ptrdiff_t>(body.firstIndex),
                           indices.begin() + static_cast<std::ptrdiff_t>(body.firstIndex + body.indexCount));
            continue;
        }
        for (std::size_t f = body.firstFace; f < body.firstFace + body.faceCount; ++f) {
            if (faces[f].covered) continue;
            if (faces[f].upright || faces[f].strip) {
                FlushTriangles();
                if (faces[f].upright ? DrawUpright(faces[f], corners[4 * f])
                                     : DrawStrip(faces[f], corners[4 * f]))
                    continue;
            }
            if (faces[f].picture) {
                FlushTriangles();
                if (DrawPiece(f)) continue;
            }
            subset_.insert(subset_.end(), indices.begin() + static_cast<std::ptrdiff_t>(6 * f),
                           indices.begin() + static_cast<std::ptrdiff_t>(6 * f + 6));
        }
    }
    FlushTriangles();
}

void SdlScenePainter::FlushTriangles() {
    if (subset_.empty()) return;
    // Drawing pictures, the triangles gathered are untextured (textured ones are drawn from their pieces):
    // their corners' colours blended as the atlas's white area would have given them.
    SDL_Texture* texture = drawPictures_ ? nullptr : atlas_;
    if (!texture) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       subset_.data(), static_cast<int>(subset_.size()));
    subset_.clear();
}

const TextureAtlas::Region* SdlScenePainter::RegionOf(std::size_t f, int& level) const {
    const std::vector<MeshVertex>& corners = mesher_.Vertices();
    Vec2 middle{0, 0};
    for (std::size_t v = 4 * f; v < 4 * f + 4; ++v) middle = middle + corners[v].uv * 0.25f;
    return mesher_.Atlas().RegionAt(*mesher_.Faces()[f].picture, middle, &level);
}

bool SdlScenePainter::DrawPiece(std::size_t f) {
    const MeshFace& face = mesher_.Faces()[f];
    int level = 0;
    const TextureAtlas::Region* region = RegionOf(f, level);
    if (!region) return false;
    auto [it, added] = pieces_.try_emplace(
        PieceKey{face.picture.get(), face.picture->Revision(), mesher_.Atlas().Revision(), level});
    KeptPiece& kept = it->second;
    kept.lastWanted = builds_;
    if (added) {
        kept.keep = face.picture;
        const Texture texels = mesher_.Atlas().CutOut(*face.picture, level);
        if (!texels.pixels.empty())
            kept.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             texels.width, texels.height);
        if (kept.texture) {
            SDL_UpdateTexture(kept.texture, nullptr, texels.pixels.data(), texels.width * 4);
            SDL_SetTextureBlendMode(kept.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(kept.texture, SDL_ScaleModeLinear);
        }
    }
    if (!kept.texture) return false;
    // The corners' atlas coordinates, moved onto the piece: the copy lies inside its padding there.
    const float padding = static_cast<float>(TextureAtlas::Padding());
    const float pieceWidth = static_cast<float>(region->width) + 2 * padding;
    const float pieceHeight = static_cast<float>(region->height) + 2 * padding;
    for (int k = 0; k < 4; ++k) {
        SDL_Vertex corner = vertices_[4 * f + static_cast<std::size_t>(k)];
        const float across = (corner.tex_coord.x - region->u0) / (region->u1 - region->u0);
        const float down = (corner.tex_coord.y - region->v0) / (region->v1 - region->v0);
        corner.tex_coord = {(padding + across * static_cast<float>(region->width)) / pieceWidth,
                            (padding + down * static_cast<float>(region->height)) / pieceHeight};
        pieceCorners_[k] = corner;
    }
    int order[6];
    for (int k = 0; k < 6; ++k)
        order[k] = mesher_.Indices()[6 * f + static_cast<std::size_t>(k)] - static_cast<int>(4 * f);
    SDL_RenderGeometry(renderer_, kept.texture, pieceCorners_, 4, order, 6);
    return true;
}

bool SdlScenePainter::DrawUpright(const MeshFace& face, const MeshVertex& corner) {
    const SDL_Rect rect = PixelsOf(face.rect);
    if (rect.w <= 0 || rect.h <= 0) return true;  // it covers no pixel's centre
    if (face.picture) {
        SDL_Texture* copy = CopyOf(face, corner, rect);
        if (!copy) {
            // Drawn as triangles after all: the plate under it left this part to it, so lay the plate's
            // colour first.
            if (face.onBackdrop) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, face.backdrop[0], face.backdrop[1], face.backdrop[2], 255);
                SDL_RenderFillRect(renderer_, &rect);
            }
            return false;
        }
        SDL_RenderCopy(renderer_, copy, nullptr, &rect);
        return true;
    }
    const SdlBackdropFill::Under nothingUnder;
    const SDL_Color color{corner.r, corner.g, corner.b, corner.a};
    if (!face.hasHole) {
        filler_.Fill(rect, color, nullptr, nothingUnder);
        return true;
    }
    // The ring around what a later face covers: the bands above and below it, and left and right of it.
    for (const SDL_Rect& band : RingAround(rect, PixelsOf(face.hole)))
        if (band.w > 0 && band.h > 0) filler_.Fill(band, color, nullptr, nothingUnder);
    return true;
}

bool SdlScenePainter::DrawStrip(const MeshFace& face, const MeshVertex& corner) {
    // Line by line along the parallel sides (each line from one side's span to the other's): worth it for
    // the thin sides of tiles, not for a wide face.
    const int first = static_cast<int>(std::floor(face.at[0])),
              end = static_cast<int>(std::floor(face.at[1]));
    if (end - first > kLongestStrip) return false;
    SDL_SetRenderDrawBlendMode(renderer_, corner.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, corner.r, corner.g, corner.b, corner.a);
    const float length = face.at[1] - face.at[0];
    lines_.clear();
    for (int line = first; line < end; ++line) {
        const float t = length > 0
                            ? std::clamp((static_cast<float>(line) + 0.5f - face.at[0]) / length, 0.0f, 1.0f)
                            : 0.0f;
        const int from = static_cast<int>(std::floor(face.from[0] + (face.from[1] - face.from[0]) * t));
        const int to = static_cast<int>(std::floor(face.to[0] + (face.to[1] - face.to[0]) * t));
        if (to <= from) continue;
        lines_.push_back(face.across ? SDL_Rect{from, line, to - from, 1}
                                     : SDL_Rect{line, from, 1, to - from});
    }
    if (!lines_.empty()) SDL_RenderFillRects(renderer_, lines_.data(), static_cast<int>(lines_.size()));
    return true;
}

SDL_Texture* SdlScenePainter::CopyOf(const MeshFace& face, const MeshVertex& corner, const SDL_Rect& size) {
    if (static_cast<long long>(size.w) * size.h >
        kLargestCopyInWindows * std::max(1, windowWidth_) * std::max(1, windowHeight_))
        return nullptr;
    auto [it, added] = copies_.try_emplace(KeyOf(face, corner, size));
    KeptCopy& kept = it->second;
    kept.lastWanted = builds_;
    if (!added) return kept.texture;
    kept.keep = face.picture;
    const PictureScaler::Copy copy = scaler_.Make(face.picture, size.w, size.h, corner.r, corner.g, corner.b,
                                                  corner.a, face.onBackdrop ? face.backdrop : nullptr);
    if (copy.argb.empty()) return nullptr;
    kept.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size.w, size.h);
    if (!kept.texture) return nullptr;
    SDL_UpdateTexture(kept.texture, nullptr, copy.argb.data(), size.w * 4);
    SDL_SetTextureBlendMode(kept.texture, copy.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return kept.texture;
}

void SdlScenePainter::KeepWantedCopies() {
    ++builds_;
    const std::vector<MeshVertex>& corners = mesher_.Vertices();
    for (std::size_t f = 0; f < mesher_.Faces().size(); ++f) {
        const MeshFace& face = mesher_.Faces()[f];
        if (!face.upright || !face.picture) continue;
        const SDL_Rect size = PixelsOf(face.rect);
        const auto it = copies_.find(KeyOf(face, corners[4 * f], size));
        if (it != copies_.end()) it->second.lastWanted = builds_;
    }
    // A copy of a picture the atlas no longer holds (a head picture a new game replaced) cannot be drawn
    // again before the atlas is rebuilt for it: it goes, and so the picture can.
    std::erase_if(copies_, [&](const auto& entry) {
        const bool drop = entry.second.lastWanted != builds_ && !mesher_.Atlas().Holds(*entry.second.keep);
        if (drop && entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return drop;
    });
    // The few copies wanted last besides, so a tile that goes back to how it looked (a highlight taken off)
    // finds its copy; the rest go.
    spare_.clear();
    for (const auto& [key, kept] : copies_)
        if (kept.lastWanted != builds_) spare_.push_back(kept.lastWanted);
    if (spare_.size() > kSpareCopies) {
        std::nth_element(spare_.begin(), spare_.begin() + (kSpareCopies - 1), spare_.end(), std::greater<>());
        // Kept: every copy wanted after the 32nd most recent's build, and as many of that build's as fit.
        const std::uint64_t oldestKept = spare_[kSpareCopies - 1];
        std::size_t keptAtOldest =
            static_cast<std::size_t>(std::count(spare_.begin(), spare_.begin() + kSpareCopies, oldestKept));
        std::erase_if(copies_, [&](const auto& entry) {
            const std::uint64_t wanted = entry.second.lastWanted;
            const bool drop = wanted < oldestKept || (wanted == oldestKept && keptAtOldest == 0);
            if (wanted == oldestKept && !drop) --keptAtOldest;
            if (drop && entry.second.texture) SDL_DestroyTexture(entry.second.texture);
            return drop;
        });
    }
    // The pieces the new build's turned faces sample stay; the others go.
    for (std::size_t f = 0; f < mesher_.Faces().size(); ++f) {
        const MeshFace& face = mesher_.Faces()[f];
        if (face.upright || !face.picture) continue;
        int level = 0;
        if (!RegionOf(f, level)) continue;
        const auto it = pieces_.find(
            PieceKey{face.picture.get(), face.picture->Revision(), mesher_.Atlas().Revision(), level});
        if (it != pieces_.end()) it->second.lastWanted = builds_;
    }
    DropPieces(false);
    scaler_.DropUnheld();
}

void SdlScenePainter::DropPieces(bool all) {
    std::erase_if(pieces_, [&](const auto& entry) {
        const bool drop = all || entry.second.lastWanted != builds_;
        if (drop && entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return drop;
    });
}

void SdlScenePainter::DropCopies() {
    for (auto& [key, kept] : copies_)
        if (kept.texture) SDL_DestroyTexture(kept.texture);
    copies_.clear();
}

}  // namespace verdel::platform
