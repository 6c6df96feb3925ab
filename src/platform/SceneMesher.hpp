// Turns the scene into 2D triangles through the main camera, on the CPU, for backends that draw with a 2D
// renderer: box and quad renderers become lit, coloured (and for quads textured) triangles in screen pixels,
// ordered far to near (painter's algorithm, no depth buffer), all sampling one texture atlas so a backend
// draws the whole scene in one call.
//
// Order: renderers are grouped into bodies, the nearest ancestor-or-self object with a BoxCollider (else, or
// for a renderer that asks for its own depth, the renderer's own object). Bodies draw by the view depth of
// their pivot, farthest first (rounded to 0.01 so a whole layer of tiles ties), then by lateral distance from
// the view axis (|x| + |y| in view space), farthest first, so the side faces of outer tiles end up under
// their inner neighbours. Within a body: its boxes' visible faces, then its quads, each in hierarchy order.
//
// The camera looks straight along the board's axis, so most faces (tile fronts, face plates and pictures,
// veils, shadows) lie parallel to the screen and come out as upright rectangles. Such faces are tagged, so a
// painter without fast triangles can draw them as rectangle fills and copies of pictures made at their size.
//
// Between builds each body keeps its faces and what they were made from (its renderers' materials and
// pictures, the transforms of their objects); a build makes again only the bodies whose inputs changed, all
// of them when the view, the screen's size or the atlas changed, and walks the scene for its bodies only
// when what the scene is made of changed (Engine::SceneVersion). The result is what building every body
// afresh gives.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Math.hpp"
#include "RectLayout.hpp"
#include "TextureAtlas.hpp"

namespace verdel::platform {

class Application;
class Camera;
class Engine;
struct LifeFlag;
class Renderer;
class SceneObject;

// One corner of a triangle: screen pixels (top-left origin, y down), 8-bit colour, atlas coordinates.
struct MeshVertex {
    Vec2 position;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    Vec2 uv;
    friend bool operator==(const MeshVertex&, const MeshVertex&) = default;
};

// One face as emitted: its corners are vertices [4 * i, 4 * i + 4) and its two triangles indices
// [6 * i, 6 * i + 6), all corners of one colour. An upright face covers exactly `rect` on the screen (an
// axis-aligned rectangle); an upright face with `picture` shows that picture the right way up, stretched to
// `rect` and multiplied by the corners' colour.
//
// A face that is not upright but has two sides parallel to the screen's edges (the side faces of boxes seen
// straight along their axis) is a `strip`: for `across` false its parallel sides are vertical, at x = `at[0]`
// and `at[1]` (at[0] < at[1]), running from y = `from[i]` to `to[i]`; for `across` true they are horizontal,
// at those y, running between those x. `covered` faces lie wholly under a later opaque upright face of their
// body and need not be drawn; an upright face with a `hole` has such a face (of its body, or for a
// see-through face of any body) over that part of it, which need not be drawn either (the rest of it is a
// ring around the hole).
struct MeshFace {
    bool upright = false;
    PixelRect rect;
    TexturePtr picture;
    bool strip = false, across = false;
    float at[2] = {0, 0}, from[2] = {0, 0}, to[2] = {0, 0};
    bool covered = false;
    bool hasHole = false;
    PixelRect hole;
    // A picture laid straight on an opaque solid face of its body (nothing drawn between them) that covers
    // all of it: the picture may be drawn opaque, made over this colour, and the face under it as a ring.
    bool onBackdrop = false;
    std::uint8_t backdrop[3] = {0, 0, 0};
    friend bool operator==(const MeshFace&, const MeshFace&) = default;
};

// The triangles of one body, for backends that redraw only what changed: `hash` covers its vertices.
struct MeshBody {
    const SceneObject* object = nullptr;
    std::uint64_t hash = 0;
    PixelRect bounds;  // of its triangles on the screen
    std::size_t firstIndex = 0, indexCount = 0;
    std::size_t firstFace = 0, faceCount = 0;
    friend bool operator==(const MeshBody&, const MeshBody&) = default;
};

class SceneMesher {
public:
    // The fixed light: the direction towards it (from the upper left, on the camera's side of the board),
    // and the share of light every face gets. Faces facing the camera straight on come out at full colour.
    static constexpr Vec3 kTowardsLight{-0.45f, 0.55f, -1.0f};
    static constexpr float kAmbient = 0.42f;

    SceneMesher();
    ~SceneMesher();
    SceneMesher(const SceneMesher&) = delete;
    SceneMesher& operator=(const SceneMesher&) = delete;

    // Changes whenever something that affects the scene's image changes: renderers (materials, their
    // textures, visibility), objects (activation, transforms, creation and destruction), the main camera's
    // settings and the screen size. Equal scenes give equal numbers. Walks the scene without allocating (but
    // for the list of pictures, when asked for one).
    // With `pictures`, also gives the pictures the hash took in, each with the revision it had.
    static std::uint64_t Revision(Engine& engine,
                                  std::vector<std::pair<const Texture*, std::uint64_t>>* pictures = nullptr);
    // The part of it that the cameras' settings make.
    static std::uint64_t CamerasRevision(Engine& engine);

    // Builds the triangles of the current scene; the atlas is rebuilt when the set of textures changed. Only
    // the bodies whose renderers, materials, pictures or transforms changed since the last build are made
    // again (all of them when the view, the screen size or the atlas changed); the result is the same, to
    // the bit, as building every body afresh.
    void Build(Engine& engine);

    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    const std::vector<MeshBody>& Bodies() const { return bodies_; }
    // Face i is the i-th quad of Vertices() and the i-th six of Indices().
    const std::vector<MeshFace>& Faces() const { return faces_; }
    // The renderers whose triangles were emitted and lie at least partly on the screen.
    const std::vector<const Renderer*>& DrawnRenderers() const { return drawn_; }
    // Those of them that were not drawn in the last build (a renderer made at a drawn one's address is new),
    // in the same order: the ones whose objects are told they became visible.
    const std::vector<const Renderer*>& NewlyDrawn() const { return newlyDrawn_; }
    // The main camera's background colour (opaque black without a main camera).
    Color Background() const { return background_; }
    const TextureAtlas& Atlas() const { return atlas_; }
    TextureAtlas& Atlas() { return atlas_; }
    // The largest atlas side the backend can use (its renderer's texture limit).
    void SetMaxAtlasSize(int texels) { maxAtlasSize_ = texels; }

private:
    // What a renderer's faces were made from, besides its transform and the view.
    struct RendererInput {
        std::shared_ptr<LifeFlag> life;  // held, so that a renderer made later at its address is another
        std::uint64_t material = 0;      // the material's revision
        const Texture* texture = nullptr;
        std::uint64_t textureRevision = 0;
    };
    struct BodyInfo {
        const SceneObject* object = nullptr;
        std::shared_ptr<LifeFlag> life;  // the object's
        float depth = 0;
        float lateral = 0;
        bool inView = false;  // its pivot lies between the near and far planes
        std::vector<const Renderer*> boxes, quads;
        // What is kept of it between builds: its renderers' inputs (boxes, then quads) as last made, and
        // where its faces lie in the last build's arrays (`placed`).
        std::vector<RendererInput> inputs;
        bool placed = false;
        std::size_t firstFace = 0, faceCount = 0;
        // Made again in this build: its faces at [madeFirst, madeFirst + madeCount) after the kept ones.
        bool remake = true;
        std::size_t madeFirst = 0, madeCount = 0;
        MeshBody mesh;  // its hash and bounds (the ranges are set where it is placed)
        bool onScreen = false;
        std::vector<const Renderer*> drawn;  // its renderers that emitted triangles
    };
    // The main camera's view for one build: world points to screen pixels, and which faces it sees.
    struct Projection;

    void Clear();
    // Walks the scene for its bodies and their renderers, keeping what was made of the bodies that are the
    // same as before (the same object with the same renderers).
    void Walk(Engine& engine);
    void Collect(const SceneObject& object, int colliderBody);
    int BodyOf(const SceneObject& object);
    // Puts the bodies in front of the camera in drawing order (far to near, outer to inner) in `order_`.
    void FarToNear(const Projection& projection);
    // Whether what the body is made from changed since it was last made (its transforms only looked at when
    // something in the scene moved); brings its inputs up to date. `pictures` is set when a picture changed.
    bool InputsChanged(BodyInfo& body, bool moved, bool& pictures) const;
    void EnsureAtlas(const Application& application);
    // Makes the body's faces after every face there is.
    void EmitBody(BodyInfo& body, const Projection& projection);
    void EmitBoxes(const BodyInfo& body, const Projection& projection);
    void EmitQuads(const BodyInfo& body, const Projection& projection);
    // With `picture`, the face shows it the right way up when it comes out upright.
    void EmitFace(const Vec2 (&screen)[4], const Vec2 (&uv)[4], Color color,
                  const TexturePtr* picture = nullptr);
    // Marks the faces from `firstFace` on (one body's) that a later opaque upright face of theirs hides.
    void MarkCovered(std::size_t firstFace);
    // The holes of see-through upright faces where a later opaque upright face of any body covers them,
    // found through a coarse grid of cells over the screen listing the opaque faces that reach into each.
    struct HoleGrid {
        int columns = 0, rows = 0;
    };
    static constexpr float kHoleCell = 64;
    static HoleGrid GridOver(float width, float height);
    int CellAt(float x, float y) const;
    // Whether the face may cover others (opaque, upright, solid), and whether it may have a hole they make.
    bool Covers(std::size_t face) const;
    bool MayHaveHoleAcross(std::size_t face) const;
    // Enters the face into the cells it reaches into, or takes it out; marks them changed.
    void UpdateCells(std::size_t face, bool add);
    // Moves the faces listed from `from` on up or down by `by` places, as the faces before them changed.
    void ShiftCells(std::size_t from, bool up, std::size_t by);
    // Gives the face, as the hole it need not draw, its largest overlap with a later opaque face listed in
    // the cell of its middle.
    void HoleAcross(std::size_t face);
    // Gives every see-through upright face its hole.
    void MarkHolesAcross(HoleGrid grid);
    // The same after a build that left every body in its place: only where faces were made again.
    void HoleAcrossWhereChanged();
    // Takes back the holes given across bodies, so that faces are as their bodies made them.
    void ClearHolesAcross();
    // Works out the body's hash, its bounds and whether it is drawn, from its faces made from `firstFace`.
    void FinishBody(BodyInfo& body, std::size_t firstFace, const Projection& projection);
    // Lays the bodies out in drawing order: the kept faces of the last build, `keptFaces` of them, and the
    // ones made again after them. Where every body keeps its place, only the remade ones are copied.
    void Place(std::size_t keptFaces, float width, float height);
    // Where the bodies are the same as in the last build, in the same order, and only a few of them have a
    // new number of faces: the kept faces stay (or move up or down) and the remade ones are copied into
    // place. With `keepCells`, the grid of MarkHolesAcross follows them.
    bool PlaceKeepingOrder(std::size_t keptFaces, bool keepCells);
    static constexpr std::size_t kMostResized = 4;
    // Lists the bodies with faces, where they lie, in bodies_.
    void ListBodies();
    // Lists the drawn renderers, and after a walk the newly drawn ones among them.
    void GatherDrawn(bool walked);

    TextureAtlas atlas_;
    int maxAtlasSize_ = 4096;
    bool toldAtlasFull_ = false;  // said once that the pictures do not fit
    bool atlasFull_ = false;      // the last rebuild left pictures out, so every build tries again
    std::vector<const Renderer*> drawn_;
    std::vector<const Renderer*> newlyDrawn_;
    // Scratch of a build after a walk: the renderers drawn in the last build, with their life flags.
    std::unordered_map<const Renderer*, std::shared_ptr<LifeFlag>> lastDrawn_;
    bool walkedNow_ = false;                  // this build walked the scene
    std::vector<const Renderer*> bodyDrawn_;  // scratch: one body's drawn renderers
    std::vector<const Renderer*> wasDrawn_;   // scratch: the same as last made
    std::vector<MeshVertex> vertices_;
    std::vector<int> indices_;
    std::vector<MeshBody> bodies_;
    std::vector<MeshFace> faces_;
    // The arrays the bodies are laid out into when their places change (swapped with the ones above).
    std::vector<MeshVertex> spareVertices_;
    std::vector<int> spareIndices_;
    std::vector<MeshFace> spareFaces_;
    // Scratch of PlaceKeepingOrder: the faces made again in this build.
    std::vector<MeshVertex> made_;
    std::vector<MeshFace> madeFaces_;
    // The holes across bodies as last found: the grid, the faces in each cell, and per face whether its
    // hole is one of them; the cells and faces that changed since.
    bool holesValid_ = false;
    HoleGrid grid_;
    std::vector<std::vector<std::uint32_t>> cells_;
    std::vector<std::uint8_t> holedAcross_;
    std::vector<std::uint8_t> dirtyCells_;
    std::vector<std::uint8_t> remadeFaces_;
    Color background_{0, 0, 0, 1};
    std::vector<BodyInfo> collected_;
    std::vector<BodyInfo> previous_;  // scratch of Walk: the bodies before it
    std::vector<int> order_;          // the bodies in view, in drawing order
    std::unordered_map<const SceneObject*, int> bodyIndex_;
    std::unordered_map<const SceneObject*, int> previousIndex_;  // scratch of Walk
    std::vector<TexturePtr> textures_;
    // What the last build was made with: the scene's and the transforms' versions, and the view.
    bool walked_ = false;
    std::uint64_t walkedAt_ = 0;
    std::uint64_t builtAt_ = 0;
    std::unique_ptr<Projection> lastView_;
    std::uint64_t atlasAt_ = 0;
};

}  // namespace verdel::platform
