#include "SceneMesher.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BoxCollider.hpp"
#include "Camera.hpp"
#include "Engine.hpp"
#include "Renderer.hpp"
#include "StateHash.hpp"

namespace verdel::platform {

namespace {

// The box's corners: bit 0 of the index picks +x, bit 1 +y, bit 2 +z.
constexpr int kBoxFaces[6][4] = {
    {0, 1, 3, 2},  // -z, the front as the camera sees a tile
    {4, 6, 7, 5},  // +z
    {0, 2, 6, 4},  // -x
    {1, 5, 7, 3},  // +x
    {0, 4, 5, 1},  // -y
    {2, 3, 7, 6},  // +y
};
// Indexed by the same face number as kBoxFaces, so the two tables must keep the same order.
constexpr Vec3 kBoxNormals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};

// How far (in pixels) a corner may stray from a rectangle's edge for the face to count as upright: what
// the rounding of the projection leaves of a face parallel to the screen, far below what a painter shows.
constexpr float kUprightSlack = 0.01f;

bool Near(float a, float b) { return std::fabs(a - b) <= kUprightSlack; }

// Whether the corners, in their order around the face, make an axis-aligned rectangle; `rightWayUp` when
// they go top-left, top-right, bottom-right, bottom-left on the screen.
bool Upright(const Vec2 (&s)[4], bool& rightWayUp) {
    const bool acrossFirst =
        Near(s[0].y, s[1].y) && Near(s[1].x, s[2].x) && Near(s[2].y, s[3].y) && Near(s[3].x, s[0].x);
    const bool downFirst =
        Near(s[0].x, s[1].x) && Near(s[1].y, s[2].y) && Near(s[2].x, s[3].x) && Near(s[3].y, s[0].y);
    rightWayUp = acrossFirst && s[0].x < s[1].x && s[0].y < s[3].y;
    return acrossFirst || downFirst;
}

// Whether the face has two opposite sides parallel to an edge of the screen (vertical ones unless `across`);
// fills in where they are.
bool Strip(const Vec2 (&s)[4], bool across, MeshFace& face) {
    const auto coordinate = [across](Vec2 p) { return across ? p.y : p.x; };
    const auto other = [across](Vec2 p) { return across ? p.x : p.y; };
    for (int first : {0, 1}) {
        // Sides first-(first+1) and (first+2)-(first+3) parallel to the axis.
        const Vec2 a = s[first], b = s[first + 1], c = s[(first + 2) % 4], d = s[(first + 3) % 4];
        if (!Near(coordinate(a), coordinate(b)) || !Near(coordinate(c), coordinate(d))) continue;
        const bool abFirst = coordinate(a) <= coordinate(c);
        const Vec2 p0 = abFirst ? a : c, p1 = abFirst ? b : d, q0 = abFirst ? c : a, q1 = abFirst ? d : b;
        face.strip = true;
        face.across = across;
        face.at[0] = coordinate(p0);
        face.at[1] = coordinate(q0);
        face.from[0] = std::min(other(p0), other(p1));
        face.to[0] = std::max(other(p0), other(p1));
        face.from[1] = std::min(other(q0), other(q1));
        face.to[1] = std::max(other(q0), other(q1));
        return true;
    }
    return false;
}

bool Contains(const PixelRect& outer, float minX, float minY, float maxX, float maxY) {
    return outer.x <= minX && outer.y <= minY && outer.x + outer.width >= maxX &&
           outer.y + outer.height >= maxY;
}

// Zero counts as positive, so a flat scale does not wipe out a normal's component.
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

// Brightness of a face with this outward world normal under the fixed light.
float Shade(Vec3 normal) {
    // Dividing by front makes a face turned to -z reach exactly 1. For a face turned to +y the
    // vector's length cancels out: diffuse is 0.55 / 1, and the shade is 0.42 + 0.58 * 0.55 =
    // 0.739. Faces turned away from the light stay at 0.42.
    static const Vec3 towards = Normalized(SceneMesher::kTowardsLight);
    static const float front = Dot(Vec3{0, 0, -1}, towards);
    const float diffuse = std::max(0.0f, Dot(normal, towards)) / front;
    return std::min(1.0f, SceneMesher::kAmbient + (1 - SceneMesher::kAmbient) * diffuse);
}

// The glow a material adds to every face of it (none without the emission keyword).
Color GlowOf(const Material& material) {
    return material.IsKeywordEnabled("_EMISSION") ? material.GetColor("_EmissionColor") : Color{0, 0, 0, 0};
}

// The colour of a face of this shade, with the material's glow added.
Color Lit(Color base, Color glow, float shade) {
    return {base.r * shade + glow.r, base.g * shade + glow.g, base.b * shade + glow.b, base.a};
}

// Read once per renderer, so the corners of a box share one set of world values. Apply scales
// first, then rotates, then moves.
struct WorldTransform {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Vec3 Apply(Vec3 local) const { return position + rotation.Rotate(Scale(scale, local)); }
    // The world direction of a local face normal (its orientation only; mirrored by negative scales).
    Vec3 Facing(Vec3 localNormal) const {
        return rotation.Rotate(
            {localNormal.x * Sign(scale.x), localNormal.y * Sign(scale.y), localNormal.z * Sign(scale.z)});
    }
};

WorldTransform TransformOf(const SceneObject& object) {
    return {object.WorldPosition(), object.WorldRotation(), object.WorldScale()};
}

// Whether the object's world transform changed after the engine's transform version `version`: its own
// transform or parent, or an ancestor's, changed since.
bool MovedSince(const SceneObject& object, std::uint64_t version) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (o->TransformStamp() > version) return true;
    return false;
}

bool SameMatrix(const Mat4& a, const Mat4& b) { return std::equal(a.m, a.m + 16, b.m); }

constexpr int kQuadCorners[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

SceneMesher::SceneMesher() = default;
SceneMesher::~SceneMesher() = default;

std::uint64_t SceneMesher::Revision(Engine& engine,
                                    std::vector<std::pair<const Texture*, std::uint64_t>>* pictures) {
    StateHash hash;
    hash.Add(engine.TransformVersion()).Add(engine.GetScreen().Width()).Add(engine.GetScreen().Height());
    // From the engine's lists of renderers and cameras: a walk of the whole scene would cost more than the
    // frame it decides about.
    for (const Renderer* renderer : engine.Renderers()) {
        const SceneObject& object = renderer->Owner();
        if (!renderer->IsAlive() || !object.ActiveInHierarchy()) continue;
        const Material& material = renderer->GetMaterial();
        hash.Add(renderer).Add(renderer->Enabled()).Add(renderer->Visible()).Add(material.Revision());
        if (const TexturePtr& texture = material.MainTexture()) {
            hash.Add(texture.get()).Add(texture->Revision());
            if (pictures) pictures->emplace_back(texture.get(), texture->Revision());
        }
    }
    return hash.Add(CamerasRevision(engine)).Value();
}

std::uint64_t SceneMesher::CamerasRevision(Engine& engine) {
    StateHash hash;
    for (const Camera* camera : engine.Cameras()) {
        if (!camera->IsActiveAndEnabled()) continue;
        const Camera::Settings& s = camera->GetSettings();
        hash.Add(camera).Add(s.fieldOfViewDeg).Add(s.nearClip).Add(s.farClip);
        hash.Add(s.background).Add(s.isMain).Add(s.lensShift);
    }
    return hash.Value();
}

int SceneMesher::BodyOf(const SceneObject& object) {
    auto [it, added] = bodyIndex_.try_emplace(&object, static_cast<int>(collected_.size()));
    if (added) {
        BodyInfo& body = collected_.emplace_back();
        body.object = &object;
        body.life = object.Life();
    }
    return it->second;
}

void SceneMesher::Collect(const SceneObject& object, int colliderBody) {
    if (!object.IsAlive() || !object.ActiveSelf()) return;
    if (object.Get<BoxCollider>()) colliderBody = BodyOf(object);
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const auto* renderer = dynamic_cast<const Renderer*>(&object.ComponentAt(i));
        if (!renderer || !renderer->IsAlive() || !renderer->Enabled() || !renderer->Visible()) continue;
        const int body = colliderBody >= 0 && !renderer->OwnDepth() ? colliderBody : BodyOf(object);
        (renderer->Shape() == MeshShape::Box ? collected_[body].boxes : collected_[body].quads)
            .push_back(renderer);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), colliderBody);
}

void SceneMesher::Walk(Engine& engine) {
    previous_.swap(collected_);
    collected_.clear();
    previousIndex_.swap(bodyIndex_);
    bodyIndex_.clear();
    for (std::size_t i = 0; i < engine.RootCount(); ++i) Collect(engine.Root(i), -1);
    // What was drawn, told apart by life flags: the same address may now be another renderer.
    lastDrawn_.clear();
    for (const BodyInfo& body : previous_) {
        if (!body.placed || body.faceCount == 0 || !body.onScreen) continue;
        for (const Renderer* renderer : body.drawn) {
            const auto box = std::find(body.boxes.begin(), body.boxes.end(), renderer);
            const std::size_t i =
                box != body.boxes.end()
                    ? static_cast<std::size_t>(box - body.boxes.begin())
                    : body.boxes.size() +
                          static_cast<std::size_t>(std::find(body.quads.begin(), body.quads.end(), renderer) -
                                                   body.quads.begin());
            if (i < body.inputs.size()) lastDrawn_.emplace(renderer, body.inputs[i].life);
        }
    }
    // A body keeps what was made of it while it is the same object with the same renderers, in order.
    for (BodyInfo& body : collected_) {
        const auto it = previousIndex_.find(body.object);
        if (it == previousIndex_.end()) continue;
        BodyInfo& before = previous_[static_cast<std::size_t>(it->second)];
        if (before.life != body.life || before.boxes != body.boxes || before.quads != body.quads ||
            before.inputs.size() != body.boxes.size() + body.quads.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < before.inputs.size() && same; ++i) {
            const Renderer* renderer =
                i < body.boxes.size() ? body.boxes[i] : body.quads[i - body.boxes.size()];
            same = before.inputs[i].life == renderer->Life();
        }
        if (!same) continue;
        body.inputs = std::move(before.inputs);
        body.placed = before.placed;
        body.firstFace = before.firstFace;
        body.faceCount = before.faceCount;
        body.mesh = before.mesh;
        body.onScreen = before.onScreen;
        body.drawn = std::move(before.drawn);
    }
    previous_.clear();
    previousIndex_.clear();
    walked_ = true;
    walkedAt_ = engine.SceneVersion();
}

bool SceneMesher::InputsChanged(BodyInfo& body, bool moved, bool& pictures) const {
    const std::size_t count = body.boxes.size() + body.quads.size();
    bool changed = !body.placed || body.inputs.size() != count;
    body.inputs.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const bool isQuad = i >= body.boxes.size();
        const Renderer& renderer = isQuad ? *body.quads[i - body.boxes.size()] : *body.boxes[i];
        RendererInput& input = body.inputs[i];
        const Material& material = renderer.GetMaterial();
        const Texture* texture = material.MainTexture().get();
        const std::uint64_t textureRevision = texture ? texture->Revision() : 0;
        if (input.texture != texture || input.textureRevision != textureRevision) {
            input.texture = texture;
            input.textureRevision = textureRevision;
            pictures = pictures || isQuad;
            changed = true;
        }
        if (input.material != material.Revision()) {
            input.material = material.Revision();
            changed = true;
        }
        if (input.life != renderer.Life()) {
            input.life = renderer.Life();
            changed = true;
        }
        if (!changed && moved) changed = MovedSince(renderer.Owner(), builtAt_);
    }
    return changed;
}

void SceneMesher::EnsureAtlas(const Application& application) {
    textures_.clear();
    bool complete = true;
    for (int b : order_)
        for (const Renderer* quad : collected_[b].quads) {
            const TexturePtr& texture = quad->GetMaterial().MainTexture();
            if (!texture || std::find(textures_.begin(), textures_.end(), texture) != textures_.end())
                continue;
            textures_.push_back(texture);
            complete = complete && atlas_.Holds(*texture);
        }
    // Pictures that stopped being drawn stay in the atlas until it is rebuilt for a new one.
    if (complete) return;
    atlasFull_ = !atlas_.Rebuild(textures_, maxAtlasSize_);
    if (atlasFull_) {
        if (!toldAtlasFull_)
            application.Report("scene pictures do not fit one " + std::to_string(maxAtlasSize_) +
                               " texel texture; some draw untextured");
        toldAtlasFull_ = true;
    }
}

struct SceneMesher::Projection {
    Mat4 view;
    Mat4 viewProjection;
    float nearClip, farClip;
    Vec3 eye;
    float width, height;

    Projection(const Camera& camera, const Screen& screen)
        : view(camera.ViewMatrix()),
          viewProjection(camera.ProjectionMatrix() * view),
          nearClip(camera.GetSettings().nearClip),
          farClip(camera.GetSettings().farClip),
          eye(camera.Owner().WorldPosition()),
          width(static_cast<float>(screen.Width())),
          height(static_cast<float>(screen.Height())) {}

    // The same view: every face comes out where it did.
    friend bool operator==(const Projection& a, const Projection& b) {
        return SameMatrix(a.view, b.view) && SameMatrix(a.viewProjection, b.viewProjection) &&
               a.nearClip == b.nearClip && a.farClip == b.farClip && a.eye == b.eye && a.width == b.width &&
               a.height == b.height;
    }

    // Projects a world point; false when it lies on or behind the camera's plane.
    bool Project(Vec3 corner, Vec2& screen) const {
        float w = 0;
        const Vec3 ndc = viewProjection.TransformPoint(corner, &w);
        if (!(w > nearClip * 0.5f)) return false;
        screen = {(ndc.x + 1) * 0.5f * width, (1 - ndc.y) * 0.5f * height};
        return true;
    }
    bool Project(const Vec3 (&corners)[4], Vec2 (&screen)[4]) const {
        for (int i = 0; i < 4; ++i)
            if (!Project(corners[i], screen[i])) return false;
        return true;
    }
    // The face's outward world normal, or false when it is degenerate or turned away from the camera.
    bool Facing(const Vec3 (&corners)[4], Vec3 orientation, Vec3& normal) const {
        normal = Cross(corners[1] - corners[0], corners[3] - corners[0]);
        const float length = Length(normal);
        if (!(length > 1e-12f)) return false;
        normal = normal / length;
        if (Dot(normal, orientation) < 0) normal = -normal;
        const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
        return Dot(normal, centre - eye) < 0;
    }
    // Whether the rectangle reaches onto the screen.
    bool OnScreen(float minX, float minY, float maxX, float maxY) const {
        return maxX >= 0 && minX <= width && maxY >= 0 && minY <= height;
    }
};

void SceneMesher::Build(Engine& engine) {
    const Camera* camera = Camera::Main(engine);
    background_ = camera ? camera->Background() : Color{0, 0, 0, 1};
    background_.a = 1;
    if (!camera) {
        Clear();
        return;
    }
    newlyDrawn_.clear();
    const bool walked = !walked_ || engine.SceneVersion() != walkedAt_;
    walkedNow_ = walked;
    if (walked) Walk(engine);
    const Projection projection(*camera, engine.GetScreen());
    const bool viewChanged = !lastView_ || !(projection == *lastView_);
    const bool moved = engine.TransformVersion() != builtAt_;
    if (walked || moved || viewChanged) FarToNear(projection);
    // The atlas is looked at again when a picture may have come or changed, or it lost its pictures.
    bool pictures = walked || atlasFull_ || atlas_.HoldsNone();
    for (int b : order_) {
        BodyInfo& body = collected_[static_cast<std::size_t>(b)];
        if (!body.placed && !body.quads.empty()) pictures = true;
        body.remake = InputsChanged(body, moved, pictures) || viewChanged;
    }
    if (pictures) EnsureAtlas(engine.GetApplication());
    if (atlas_.Revision() != atlasAt_)
        for (int b : order_) collected_[static_cast<std::size_t>(b)].remake = true;
    const std::size_t keptFaces = faces_.size();
    for (int b : order_) {
        BodyInfo& body = collected_[static_cast<std::size_t>(b)];
        if (body.remake) EmitBody(body, projection);
    }
    Place(keptFaces, projection.width, projection.height);
    for (BodyInfo& body : collected_)
        if (!body.inView) body.placed = false;
    GatherDrawn(walked);
    builtAt_ = engine.TransformVersion();
    if (lastView_)
        *lastView_ = projection;
    else
        lastView_ = std::make_unique<Projection>(projection);
    atlasAt_ = atlas_.Revision();
}

void SceneMesher::Place(std::size_t keptFaces, float width, float height) {
    const HoleGrid grid = GridOver(width, height);
    const bool sameGrid = holesValid_ && grid.columns == grid_.columns && grid.rows == grid_.rows;
    if (PlaceKeepingOrder(keptFaces, sameGrid)) {
        if (sameGrid) {
            HoleAcrossWhereChanged();
        } else {
            ClearHolesAcross();
            MarkHolesAcross(grid);
        }
        return;
    }
    // The faces are moved as they were made, without the holes of other bodies' faces.
    ClearHolesAcross();
    spareVertices_.clear();
    spareIndices_.clear();
    spareFaces_.clear();
    for (int b : order_) {
        BodyInfo& body = collected_[static_cast<std::size_t>(b)];
        const std::size_t from = body.remake ? body.madeFirst : body.firstFace;
        const std::size_t count = body.remake ? body.madeCount : body.faceCount;
        const std::size_t first = spareFaces_.size();
        const auto faces = faces_.begin() + static_cast<std::ptrdiff_t>(from);
        const auto corners = vertices_.begin() + static_cast<std::ptrdiff_t>(4 * from);
        spareVertices_.insert(spareVertices_.end(), corners,
                              corners + static_cast<std::ptrdiff_t>(4 * count));
        spareFaces_.insert(spareFaces_.end(), std::make_move_iterator(faces),
                           std::make_move_iterator(faces + static_cast<std::ptrdiff_t>(count)));
        for (std::size_t f = first; f < first + count; ++f)
            for (int i : kQuadCorners) spareIndices_.push_back(static_cast<int>(4 * f) + i);
        body.placed = true;
        body.firstFace = first;
        body.faceCount = count;
    }
    vertices_.swap(spareVertices_);
    indices_.swap(spareIndices_);
    faces_.swap(spareFaces_);
    ListBodies();
    MarkHolesAcross(grid);
}

bool SceneMesher::PlaceKeepingOrder(std::size_t keptFaces, bool keepCells) {
    // The same bodies in the same order as in the last build, each where it was then.
    std::size_t at = 0, resized = 0;
    for (int b : order_) {
        const BodyInfo& body = collected_[static_cast<std::size_t>(b)];
        if (!body.placed || body.firstFace != at) return false;
        at += body.faceCount;
        if (body.remake && body.madeCount != body.faceCount) ++resized;
    }
    if (at != keptFaces || resized > kMostResized || holedAcross_.size() != keptFaces ||
        remadeFaces_.size() != keptFaces)
        return false;
    // The faces made again wait aside while the kept ones make room for them; their old faces leave the
    // grid of faces that cover others.
    made_.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(4 * keptFaces), vertices_.end());
    madeFaces_.assign(std::make_move_iterator(faces_.begin() + static_cast<std::ptrdiff_t>(keptFaces)),
                      std::make_move_iterator(faces_.end()));
    vertices_.resize(4 * keptFaces);
    faces_.resize(keptFaces);
    indices_.resize(6 * keptFaces);
    for (int b : order_) {
        const BodyInfo& body = collected_[static_cast<std::size_t>(b)];
        if (!body.remake) continue;
        for (std::size_t f = body.firstFace; f < body.firstFace + body.faceCount; ++f) {
            if (keepCells && Covers(f)) UpdateCells(f, false);
            holedAcross_[f] = 0;  // the new faces have none
        }
    }
    // Room for more faces, or fewer, from the last body to the first, so the places before stay.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const BodyInfo& body = collected_[static_cast<std::size_t>(*it)];
        if (!body.remake || body.madeCount == body.faceCount) continue;
        const std::size_t from = body.firstFace + std::min(body.madeCount, body.faceCount);
        const std::size_t by = body.madeCount > body.faceCount ? body.madeCount - body.faceCount
                                                               : body.faceCount - body.madeCount;
        const auto f = static_cast<std::ptrdiff_t>(from), n = static_cast<std::ptrdiff_t>(by);
        if (body.madeCount > body.faceCount) {
            vertices_.insert(vertices_.begin() + 4 * f, 4 * by, MeshVertex{});
            faces_.insert(faces_.begin() + f, by, MeshFace{});
            holedAcross_.insert(holedAcross_.begin() + f, by, 0);
            remadeFaces_.insert(remadeFaces_.begin() + f, by, 0);
        } else {
            vertices_.erase(vertices_.begin() + 4 * f, vertices_.begin() + 4 * (f + n));
            faces_.erase(faces_.begin() + f, faces_.begin() + f + n);
            holedAcross_.erase(holedAcross_.begin() + f, holedAcross_.begin() + f + n);
            remadeFaces_.erase(remadeFaces_.begin() + f, remadeFaces_.begin() + f + n);
        }
        if (keepCells) ShiftCells(body.firstFace + body.faceCount, body.madeCount > body.faceCount, by);
    }
    // Where each body lies now, and the faces made again in their places.
    at = 0;
    for (int b : order_) {
        BodyInfo& body = collected_[static_cast<std::size_t>(b)];
        body.firstFace = at;
        if (body.remake) {
            const std::size_t from = body.madeFirst - keptFaces;
            const auto corners = made_.begin() + static_cast<std::ptrdiff_t>(4 * from);
            std::copy(corners, corners + static_cast<std::ptrdiff_t>(4 * body.madeCount),
                      vertices_.begin() + static_cast<std::ptrdiff_t>(4 * at));
            const auto faces = madeFaces_.begin() + static_cast<std::ptrdiff_t>(from);
            std::move(faces, faces + static_cast<std::ptrdiff_t>(body.madeCount),
                      faces_.begin() + static_cast<std::ptrdiff_t>(at));
            body.faceCount = body.madeCount;
            for (std::size_t f = at; keepCells && f < at + body.faceCount; ++f) {
                if (Covers(f)) UpdateCells(f, true);
                remadeFaces_[f] = 1;
            }
        }
        at += body.faceCount;
    }
    // A face's indices depend on its place alone.
    indices_.resize(6 * at);
    for (std::size_t f = keptFaces; f < at; ++f)
        for (std::size_t i = 0; i < 6; ++i) indices_[6 * f + i] = static_cast<int>(4 * f) + kQuadCorners[i];
    ListBodies();
    return true;
}

void SceneMesher::ListBodies() {
    bodies_.clear();
    for (int b : order_) {
        const BodyInfo& body = collected_[static_cast<std::size_t>(b)];
        if (body.faceCount == 0) continue;
        MeshBody& mesh = bodies_.emplace_back(body.mesh);
        mesh.firstIndex = 6 * body.firstFace;
        mesh.indexCount = 6 * body.faceCount;
        mesh.firstFace = body.firstFace;
        mesh.faceCount = body.faceCount;
    }
}

void SceneMesher::GatherDrawn(bool walked) {
    drawn_.clear();
    for (int b : order_) {
        const BodyInfo& body = collected_[static_cast<std::size_t>(b)];
        if (body.faceCount > 0 && body.onScreen)
            drawn_.insert(drawn_.end(), body.drawn.begin(), body.drawn.end());
    }
    if (!walked) return;  // the bodies made again told theirs
    for (const Renderer* renderer : drawn_) {
        const auto before = lastDrawn_.find(renderer);
        if (before == lastDrawn_.end() || before->second != renderer->Life()) newlyDrawn_.push_back(renderer);
    }
    lastDrawn_.clear();
}

void SceneMesher::ClearHolesAcross() {
    for (std::size_t f = 0; f < holedAcross_.size(); ++f)
        if (holedAcross_[f]) {
            faces_[f].hasHole = false;
            faces_[f].hole = {};
        }
    holedAcross_.clear();
}

SceneMesher::HoleGrid SceneMesher::GridOver(float width, float height) {
    return {std::max(1, static_cast<int>(std::ceil(width / kHoleCell))),
            std::max(1, static_cast<int>(std::ceil(height / kHoleCell)))};
}

int SceneMesher::CellAt(float x, float y) const {
    return std::clamp(static_cast<int>(y / kHoleCell), 0, grid_.rows - 1) * grid_.columns +
           std::clamp(static_cast<int>(x / kHoleCell), 0, grid_.columns - 1);
}

bool SceneMesher::Covers(std::size_t f) const {
    const MeshFace& face = faces_[f];
    return face.upright && !face.picture && !face.covered && vertices_[4 * f].a == 255;
}

bool SceneMesher::MayHaveHoleAcross(std::size_t f) const {
    const MeshFace& face = faces_[f];
    return face.upright && !face.picture && !face.covered && (!face.hasHole || holedAcross_[f]) &&
           vertices_[4 * f].a != 255;
}

void SceneMesher::UpdateCells(std::size_t f, bool add) {
    const PixelRect& r = faces_[f].rect;
    const int first = CellAt(r.x, r.y), last = CellAt(r.x + r.width, r.y + r.height);
    const auto face = static_cast<std::uint32_t>(f);
    for (int row = first / grid_.columns; row <= last / grid_.columns; ++row)
        for (int column = first % grid_.columns; column <= last % grid_.columns; ++column) {
            const auto c = static_cast<std::size_t>(row * grid_.columns + column);
            std::vector<std::uint32_t>& list = cells_[c];
            // Kept in face order, as a walk over the faces lists them.
            if (add && (list.empty() || list.back() < face)) {
                list.push_back(face);
            } else {
                const auto at = std::lower_bound(list.begin(), list.end(), face);
                if (add)
                    list.insert(at, face);
                else if (at != list.end() && *at == face)
                    list.erase(at);
            }
            dirtyCells_[c] = 1;
        }
}

void SceneMesher::ShiftCells(std::size_t from, bool up, std::size_t by) {
    const auto first = static_cast<std::uint32_t>(from);
    for (std::vector<std::uint32_t>& list : cells_)
        for (auto it = std::lower_bound(list.begin(), list.end(), first); it != list.end(); ++it)
            *it = up ? *it + static_cast<std::uint32_t>(by) : *it - static_cast<std::uint32_t>(by);
}

void SceneMesher::HoleAcross(std::size_t f) {
    // A see-through rectangle (a shadow) under a later opaque one need not be drawn where that one covers it.
    MeshFace& face = faces_[f];
    const PixelRect& r = face.rect;
    for (std::uint32_t g : cells_[static_cast<std::size_t>(CellAt(r.x + r.width / 2, r.y + r.height / 2))]) {
        if (g <= f) continue;
        const PixelRect& o = faces_[g].rect;
        const float left = std::max(r.x, o.x), top = std::max(r.y, o.y);
        const float right = std::min(r.x + r.width, o.x + o.width),
                    bottom = std::min(r.y + r.height, o.y + o.height);
        if (right <= left || bottom <= top) continue;
        const PixelRect overlap{left, top, right - left, bottom - top};
        if (!face.hasHole || overlap.width * overlap.height > face.hole.width * face.hole.height) {
            face.hasHole = true;
            face.hole = overlap;
            holedAcross_[f] = 1;
        }
    }
}

void SceneMesher::MarkHolesAcross(HoleGrid grid) {
    // The opaque upright faces by the cells of a coarse grid over the screen they reach into.
    grid_ = grid;
    cells_.resize(static_cast<std::size_t>(grid.columns) * grid.rows);
    for (std::vector<std::uint32_t>& list : cells_) list.clear();
    dirtyCells_.assign(cells_.size(), 0);
    holedAcross_.assign(faces_.size(), 0);
    remadeFaces_.assign(faces_.size(), 0);
    for (std::size_t f = 0; f < faces_.size(); ++f)
        if (Covers(f)) UpdateCells(f, true);
    for (std::size_t f = 0; f < faces_.size(); ++f)
        if (MayHaveHoleAcross(f)) HoleAcross(f);
    dirtyCells_.assign(cells_.size(), 0);
    holesValid_ = true;
}

void SceneMesher::HoleAcrossWhereChanged() {
    // A face's hole comes from the faces over the middle of it: only faces made again, and faces whose
    // middle lies in a cell whose list changed, can have another.
    for (std::size_t f = 0; f < faces_.size(); ++f) {
        const PixelRect& r = faces_[f].rect;
        const std::size_t middle = static_cast<std::size_t>(CellAt(r.x + r.width / 2, r.y + r.height / 2));
        if (!(remadeFaces_[f] || dirtyCells_[middle]) || !MayHaveHoleAcross(f)) continue;
        if (holedAcross_[f]) {
            faces_[f].hasHole = false;
            faces_[f].hole = {};
            holedAcross_[f] = 0;
        }
        HoleAcross(f);
    }
    std::fill(dirtyCells_.begin(), dirtyCells_.end(), std::uint8_t{0});
    std::fill(remadeFaces_.begin(), remadeFaces_.end(), std::uint8_t{0});
}

void SceneMesher::Clear() {
    vertices_.clear();
    indices_.clear();
    bodies_.clear();
    faces_.clear();
    holedAcross_.clear();
    holesValid_ = false;
    drawn_.clear();
    newlyDrawn_.clear();
    collected_.clear();
    bodyIndex_.clear();
    order_.clear();
    walked_ = false;
    lastView_.reset();
}

void SceneMesher::FarToNear(const Projection& projection) {
    order_.clear();
    for (int b = 0; b < static_cast<int>(collected_.size()); ++b) {
        BodyInfo& body = collected_[static_cast<std::size_t>(b)];
        const Vec3 pivot = projection.view.TransformPoint(body.object->WorldPosition());
        // Behind the near plane, or too far.
        body.inView = !(pivot.z < projection.nearClip || pivot.z > projection.farClip);
        if (!body.inView) continue;
        body.depth = std::round(pivot.z * 100.0f) / 100.0f;
        body.lateral = std::fabs(pivot.x) + std::fabs(pivot.y);
        order_.push_back(b);
    }
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
        const BodyInfo& x = collected_[static_cast<std::size_t>(a)];
        const BodyInfo& y = collected_[static_cast<std::size_t>(b)];
        if (x.depth != y.depth) return x.depth > y.depth;
        return x.lateral > y.lateral;
    });
}

void SceneMesher::EmitBody(BodyInfo& body, const Projection& projection) {
    bodyDrawn_.clear();
    const std::size_t firstFace = faces_.size();
    EmitBoxes(body, projection);
    EmitQuads(body, projection);
    const bool wasDrawn = body.placed && body.faceCount > 0 && body.onScreen;
    wasDrawn_.swap(body.drawn);
    body.madeFirst = firstFace;
    body.madeCount = faces_.size() - firstFace;
    body.drawn.assign(bodyDrawn_.begin(), bodyDrawn_.end());
    body.onScreen = false;
    if (body.madeCount > 0) FinishBody(body, firstFace, projection);
    // Without a walk the renderers are the ones last built, and only a body made again draws others.
    if (walkedNow_ || !body.onScreen || body.madeCount == 0) return;
    for (const Renderer* renderer : body.drawn)
        if (!wasDrawn || std::find(wasDrawn_.begin(), wasDrawn_.end(), renderer) == wasDrawn_.end())
            newlyDrawn_.push_back(renderer);
}

void SceneMesher::EmitFace(const Vec2 (&screen)[4], const Vec2 (&uv)[4], Color color,
                           const TexturePtr* picture) {
    const int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({screen[i], ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                             ColorByte(color.a), uv[i]});
    for (int i : kQuadCorners) indices_.push_back(first + i);
    MeshFace& face = faces_.emplace_back();
    if (picture) face.picture = *picture;  // turned or not: a backend may draw a turned one from its own copy
    bool rightWayUp = false;
    face.upright = Upright(screen, rightWayUp);
    if (picture && !rightWayUp) face.upright = false;  // a mirrored or turned picture stays triangles
    if (!face.upright) {
        if (!picture && !Strip(screen, false, face)) Strip(screen, true, face);
        return;
    }
    const float left = std::min({screen[0].x, screen[1].x, screen[2].x, screen[3].x});
    const float top = std::min({screen[0].y, screen[1].y, screen[2].y, screen[3].y});
    const float right = std::max({screen[0].x, screen[1].x, screen[2].x, screen[3].x});
    const float bottom = std::max({screen[0].y, screen[1].y, screen[2].y, screen[3].y});
    face.rect = {left, top, right - left, bottom - top};
}

void SceneMesher::EmitBoxes(const BodyInfo& body, const Projection& projection) {
    const Vec2 white = atlas_.WhiteUv();
    const Vec2 whiteUv[4] = {white, white, white, white};
    for (const Renderer* box : body.boxes) {
        const Material& material = box->GetMaterial();
        const Color base = material.GetColor("_Color");
        if (!(base.a > 0)) continue;
        const Color glow = GlowOf(material);
        const WorldTransform transform = TransformOf(box->Owner());
        const Vec3 half = box->Size() * 0.5f;
        // Each corner projected once for the three faces that share it.
        Vec3 corners[8];
        Vec2 projected[8];
        bool inFront[8];
        for (int c = 0; c < 8; ++c) {
            corners[c] = transform.Apply(
                {c & 1 ? half.x : -half.x, c & 2 ? half.y : -half.y, c & 4 ? half.z : -half.z});
            inFront[c] = projection.Project(corners[c], projected[c]);
        }
        const std::size_t before = indices_.size();
        for (int f = 0; f < 6; ++f) {
            const int(&at)[4] = kBoxFaces[f];
            const Vec3 face[4] = {corners[at[0]], corners[at[1]], corners[at[2]], corners[at[3]]};
            Vec3 normal;
            if (!(inFront[at[0]] && inFront[at[1]] && inFront[at[2]] && inFront[at[3]]) ||
                !projection.Facing(face, transform.Facing(kBoxNormals[f]), normal))
                continue;
            const Vec2 screen[4] = {projected[at[0]], projected[at[1]], projected[at[2]], projected[at[3]]};
            EmitFace(screen, whiteUv, Lit(base, glow, Shade(normal)));
        }
        if (indices_.size() != before) bodyDrawn_.push_back(box);
    }
}

void SceneMesher::EmitQuads(const BodyInfo& body, const Projection& projection) {
    const Vec2 white = atlas_.WhiteUv();
    const Vec2 whiteUv[4] = {white, white, white, white};
    for (const Renderer* quad : body.quads) {
        const Material& material = quad->GetMaterial();
        const TexturePtr& texture = material.MainTexture();
        // Without a colour a textured quad shows its picture as it is; an untextured one is black.
        const Color base = material.HasProperty("_Color") ? material.GetColor("_Color")
                                                          : (texture ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1});
        if (!(base.a > 0)) continue;
        const WorldTransform transform = TransformOf(quad->Owner());
        const float hx = quad->Size().x * 0.5f, hy = quad->Size().y * 0.5f;
        // Top-left, top-right, bottom-right, bottom-left as the camera sees the quad's front.
        const Vec3 corners[4] = {transform.Apply({-hx, hy, 0}), transform.Apply({hx, hy, 0}),
                                 transform.Apply({hx, -hy, 0}), transform.Apply({-hx, -hy, 0})};
        Vec3 normal;
        Vec2 screen[4];
        if (!projection.Facing(corners, transform.Facing({0, 0, -1}), normal) ||
            !projection.Project(corners, screen))
            continue;
        const TextureAtlas::Region* region = nullptr;
        if (texture) {
            const Vec2 top = screen[1] - screen[0], side = screen[3] - screen[0];
            region = atlas_.Find(*texture, std::hypot(top.x, top.y), std::hypot(side.x, side.y));
        }
        bodyDrawn_.push_back(quad);
        if (region) {
            const Vec2 uv[4] = {{region->u0, region->v0},
                                {region->u1, region->v0},
                                {region->u1, region->v1},
                                {region->u0, region->v1}};
            EmitFace(screen, uv, Lit(base, GlowOf(material), Shade(normal)), &texture);
        } else {
            EmitFace(screen, whiteUv, Lit(base, GlowOf(material), Shade(normal)));
        }
    }
}

void SceneMesher::MarkCovered(std::size_t firstFace) {
    for (std::size_t f = firstFace; f < faces_.size(); ++f) {
        float minX = vertices_[4 * f].position.x, maxX = minX, minY = vertices_[4 * f].position.y,
              maxY = minY;
        for (std::size_t v = 4 * f + 1; v < 4 * f + 4; ++v) {
            minX = std::min(minX, vertices_[v].position.x);
            maxX = std::max(maxX, vertices_[v].position.x);
            minY = std::min(minY, vertices_[v].position.y);
            maxY = std::max(maxY, vertices_[v].position.y);
        }
        // A face drawn as triangles may reach a pixel beyond its corners' bounds.
        if (!faces_[f].upright) {
            minX -= 1;
            minY -= 1;
            maxX += 1;
            maxY += 1;
        }
        MeshFace& face = faces_[f];
        for (std::size_t g = f + 1; g < faces_.size() && !face.covered; ++g) {
            const MeshFace& over = faces_[g];
            if (!over.upright || over.picture || vertices_[4 * g].a != 255) continue;
            face.covered = Contains(over.rect, minX, minY, maxX, maxY);
            // The largest opaque face over the inside of a solid rectangle.
            const PixelRect& r = over.rect;
            if (face.upright && !face.picture &&
                Contains(face.rect, r.x, r.y, r.x + r.width, r.y + r.height) &&
                (!face.hasHole || r.width * r.height > face.hole.width * face.hole.height)) {
                face.hasHole = true;
                face.hole = r;
            }
        }
    }
    for (std::size_t g = firstFace + 1; g < faces_.size(); ++g) {
        MeshFace& picture = faces_[g];
        MeshFace& under = faces_[g - 1];
        const PixelRect& r = picture.rect;
        if (!picture.upright || !picture.picture || !under.upright || under.picture || under.covered ||
            vertices_[4 * (g - 1)].a != 255 || !Contains(under.rect, r.x, r.y, r.x + r.width, r.y + r.height))
            continue;
        const MeshVertex& colour = vertices_[4 * (g - 1)];
        picture.onBackdrop = true;
        picture.backdrop[0] = colour.r;
        picture.backdrop[1] = colour.g;
        picture.backdrop[2] = colour.b;
        if (!under.hasHole || r.width * r.height > under.hole.width * under.hole.height) {
            under.hasHole = true;
            under.hole = r;
        }
    }
}

void SceneMesher::FinishBody(BodyInfo& body, std::size_t firstFace, const Projection& projection) {
    MarkCovered(firstFace);
    StateHash hash;
    const std::size_t firstVertex = 4 * firstFace;
    float minX = vertices_[firstVertex].position.x, maxX = minX;
    float minY = vertices_[firstVertex].position.y, maxY = minY;
    for (std::size_t v = firstVertex; v < vertices_.size(); ++v) {
        const MeshVertex& vertex = vertices_[v];
        hash.Add(vertex.position).Add(vertex.uv);
        hash.Add(static_cast<std::uint64_t>(vertex.r | vertex.g << 8 | vertex.b << 16 |
                                            static_cast<std::uint32_t>(vertex.a) << 24));
        minX = std::min(minX, vertex.position.x);
        maxX = std::max(maxX, vertex.position.x);
        minY = std::min(minY, vertex.position.y);
        maxY = std::max(maxY, vertex.position.y);
    }
    body.mesh = {.object = body.object,
                 .hash = hash.Add(atlas_.Revision()).Value(),
                 .bounds = {minX, minY, maxX - minX, maxY - minY}};
    body.onScreen = projection.OnScreen(minX, minY, maxX, maxY);
}

}  // namespace verdel::platform
