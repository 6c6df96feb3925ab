// Draws the scene with an SDL renderer: builds its triangles (SceneMesher) when the scene changed, tells the
// objects whose renderers came on the screen, keeps the texture atlas uploaded where it draws from it, and
// draws the scene again only where bodies changed (SceneCache says where).
//
// With SDL's software renderer, whose window keeps its pixels between frames, the scene is drawn straight
// into the window and the backend hands the changed areas on to the display; faces that lie upright on the
// screen are drawn as rectangle fills and as copies of their pictures made once at their size and colour,
// the thin side faces line by line, and only the rest as triangles: a turned picture from a small texture
// of its copy cut out of the atlas, so the whole atlas is never made nor uploaded. With any other renderer
// the drawn scene is kept in a texture and every face is a triangle textured from the atlas.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/PictureScaler.hpp"
#include "platform/SceneCache.hpp"
#include "platform/SceneMesher.hpp"
#include "platform/sdl/SdlBackdropFill.hpp"

namespace verdel::platform {

class Engine;
class SdlWindow;

class SdlScenePainter {
public:
    struct Settings {
        // Keep what was drawn and draw again only where the scene changed; without it (or where the renderer
        // can neither keep its window's pixels nor draw into textures) the scene is drawn whole every time.
        bool keepPicture = true;
        // With the software renderer, draw upright faces as rectangles and picture copies; without it every
        // face is drawn as triangles, as the accelerated renderers draw them.
        bool drawPictures = true;
    };

    SdlScenePainter(const SdlWindow& window, const Settings& settings);
    ~SdlScenePainter();
    SdlScenePainter(const SdlScenePainter&) = delete;
    SdlScenePainter& operator=(const SdlScenePainter&) = delete;

    // Whether the scene is drawn straight into the window, which keeps it between frames.
    bool DrawsIntoWindow() const { return intoWindow_; }

    // Brings the scene up to date with this revision (the engine's current one). Drawing into the window:
    // returns what of the window the scene must be drawn again in (the caller draws it with Show). Otherwise
    // the kept picture is brought up to date and nothing is returned.
    SceneCache::Redraw Prepare(Engine& engine, std::uint64_t sceneRevision);
    // Draws the prepared scene into the window's back buffer: drawing into the window, only in `area` (the
    // whole scene without one); otherwise the kept picture, or the whole scene, inside the clip rectangle.
    void Show(const SDL_Rect* area = nullptr);

    // The prepared scene's background colour, in bytes, and the screen areas its bodies may draw in (a
    // pixel more on every side), with the bounds of them all: anywhere else it shows only the background.
    SDL_Color Background() const;
    const std::vector<SDL_Rect>& BodyAreas() const { return bodyAreas_; }
    const SDL_Rect& BodyBounds() const { return bodyBounds_; }

    // The renderer lost every texture: the atlas, the picture copies and the picture are made again.
    void TexturesLost();
    // Draws with this renderer from now on (the last one's textures must have gone with TexturesLost).
    void UseRenderer(SDL_Renderer* renderer) {
        renderer_ = renderer;
        filler_.UseRenderer(renderer);
    }
    // The renderer lost what its target textures (or its window) held: the scene is drawn again whole.
    void TargetsLost() { cache_.Invalidate(); }

private:
    // A picture copy as drawn on the screen: the picture, its size there and its colour.
    struct CopyKey {
        const Texture* picture = nullptr;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        std::uint32_t rgba = 0;
        std::uint32_t backdrop = 0;  // 0xRRGGBB | 1 << 24 where the picture is made over a colour
        friend bool operator==(const CopyKey&, const CopyKey&) = default;
    };
    struct CopyKeyHash {
        std::size_t operator()(const CopyKey& key) const;
    };
    // A copy of a picture cut out of the atlas, for the few faces the software renderer draws as textured
    // triangles (a turned tile, the shrinking pair): it never makes the atlas's texture.
    struct PieceKey {
        const Texture* picture = nullptr;
        std::uint64_t revision = 0;
        std::uint64_t atlasRevision = 0;
        int level = 0;
        friend bool operator==(const PieceKey&, const PieceKey&) = default;
    };
    struct PieceKeyHash {
        std::size_t operator()(const PieceKey& key) const;
    };
    struct KeptPiece {
        SDL_Texture* texture = nullptr;  // null: it could not be made (the face is drawn untextured)
        TexturePtr keep;                 // the picture, so its address stays its own
        std::uint64_t lastWanted = 0;    // the last build a face of which draws it
    };
    struct KeptCopy {
        SDL_Texture* texture = nullptr;  // null: it could not be made (the face is drawn as triangles)
        TexturePtr keep;                 // the picture, so its address stays its own
        std::uint64_t lastWanted = 0;    // the last build a face of which draws it
    };

    void Build(Engine& engine, std::uint64_t sceneRevision);
    // Tells the objects whose renderers are on the screen now and were not in the last built frame.
    void NotifyBecameVisible(Engine& engine);
    void UploadAtlas();
    void ConvertVertices();
    // Makes the picture's texture match the drawable; false when there can be none (draw straight then).
    bool EnsurePicture(int width, int height);
    void Redraw(const SceneCache::Redraw& redraw);
    void FillBackground(const SDL_Rect* area);
    // Draws the scene's faces; with an area, only those of the bodies that reach into it (the rest would
    // be clipped away anyway).
    void DrawFaces(const SDL_Rect* area = nullptr);
    // Draws the triangles gathered in `subset_` and starts a new gathering.
    void FlushTriangles();
    // Draws face `f` as its two triangles textured with its piece of the atlas; false when it has none.
    bool DrawPiece(std::size_t f);
    // The atlas's copy of the face's picture that its corners sample, and where it lies in the atlas.
    const TextureAtlas::Region* RegionOf(std::size_t f, int& level) const;
    // Draws an upright face as a fill or a picture copy; false when it must be drawn as triangles.
    bool DrawUpright(const MeshFace& face, const MeshVertex& corner);
    // Draws a strip face line by line; false when it must be drawn as triangles.
    bool DrawStrip(const MeshFace& face, const MeshVertex& corner);
    // The copy of a face's picture at `size`, made when first drawn; null when there can be none.
    SDL_Texture* CopyOf(const MeshFace& face, const MeshVertex& corner, const SDL_Rect& size);
    static CopyKey KeyOf(const MeshFace& face, const MeshVertex& corner, const SDL_Rect& size);
    // Marks the copies the faces of the new build draw, and lets go of the others but a few.
    void KeepWantedCopies();
    void DropCopies();
    void DropPieces(bool all);

    const SdlWindow& window_;
    SDL_Renderer* renderer_;
    bool keepPicture_;
    bool intoWindow_;
    bool drawPictures_;

    SceneMesher mesher_;
    bool built_ = false;
    std::uint64_t builtScene_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> subset_;          // indices of the triangles gathered for one draw
    std::vector<SDL_Rect> lines_;      // scratch: the lines of one strip
    std::vector<SDL_Rect> bodyAreas_;  // of the last build (see BodyAreas)
    SDL_Rect bodyBounds_{0, 0, 0, 0};
    SdlBackdropFill filler_;  // the see-through fills (shadows, veils), blended straight into the window
    std::vector<SceneObject*> newlyVisible_;  // scratch of NotifyBecameVisible

    SDL_Texture* atlas_ = nullptr;
    std::uint64_t atlasRevision_ = 0;
    int atlasWidth_ = 0, atlasHeight_ = 0;

    PictureScaler scaler_;
    std::unordered_map<CopyKey, KeptCopy, CopyKeyHash> copies_;
    std::uint64_t builds_ = 0;
    std::vector<std::uint64_t> spare_;  // scratch of KeepWantedCopies
    std::unordered_map<PieceKey, KeptPiece, PieceKeyHash> pieces_;
    SDL_Vertex pieceCorners_[4]{};

    int windowWidth_ = 0, windowHeight_ = 0;  // as last prepared
    SDL_Texture* picture_ = nullptr;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    SceneCache cache_;
};

}  // namespace verdel::platform
