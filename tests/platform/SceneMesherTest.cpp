// The scene as 2D triangles: culling and shading of boxes, painter's order of tiles, invisible quads, the
// texture atlas, and the revision number that tells a backend whether to draw again.
#include "platform/SceneMesher.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/BoxCollider.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Random.hpp"
#include "platform/Renderer.hpp"
#include "platform/SceneRevision.hpp"

namespace verdel::platform {
namespace {

class SceneMesherTest : public ::testing::Test {
protected:
    SceneMesherTest() {
        engine.GetScreen().SetSize(540, 960);
        SceneObject& eye = engine.CreateObject("Camera");
        eye.SetLocalPosition({0, 0, -20});
        camera = &eye.Add<Camera>(Camera::Settings{.fieldOfViewDeg = 30,
                                                   .nearClip = 1,
                                                   .farClip = 100,
                                                   .background = {0.1f, 0.2f, 0.3f, 1},
                                                   .isMain = true});
        engine.FlushStarts();
    }

    Renderer& Box(const char* name, Vec3 position, Color color, SceneObject* parent = nullptr) {
        SceneObject& object = engine.CreateObject(name, parent);
        object.SetLocalPosition(position);
        Material material(name);
        material.WithColor("_Color", color);
        return object.Add<Renderer>(
            Renderer::Settings{.shape = MeshShape::Box, .size = {1, 1, 1}, .material = material});
    }
    // A tile as the game builds one: a root with a collider, a box body and a face quad in front of it.
    SceneObject& Tile(const char* name, Vec3 position) {
        SceneObject& tile = engine.CreateObject(name);
        tile.SetLocalPosition(position);
        tile.Add<BoxCollider>();
        Box("Base", {}, {0.2f, 0.5f, 0.3f, 1}, &tile);
        SceneObject& face = tile.CreateChild("Face");
        face.SetLocalPosition({0, 0, -0.51f});
        Material material("Face");
        material.WithColor("_Color", {1, 1, 1, 1});
        face.Add<Renderer>(
            Renderer::Settings{.shape = MeshShape::Quad, .size = {0.8f, 0.8f, 0}, .material = material});
        return tile;
    }
    // The see-through shadow a tile casts on the layer below, drawn at its own depth.
    SceneObject& Shadow(SceneObject& tile) {
        SceneObject& shadow = tile.CreateChild("Shadow");
        shadow.SetLocalPosition({0.2f, -0.2f, 0.49f});
        Material material("Shadow");
        material.WithColor("_Color", {0, 0, 0, 0.4f});
        shadow.Add<Renderer>(Renderer::Settings{.shape = MeshShape::Quad,
                                                .size = {1, 1, 0},
                                                .material = material,
                                                .visible = true,
                                                .ownDepth = true});
        return shadow;
    }
    const SceneMesher& Build() {
        mesher.Build(engine);
        return mesher;
    }

    Engine engine{1};
    Camera* camera = nullptr;
    SceneMesher mesher;
};

TEST_F(SceneMesherTest, ABoxShowsItsFrontAndOnlyTheSidesTurnedToTheCamera) {
    Box("Centre", {0, 0, 0}, {0.8f, 0.4f, 0.2f, 1});
    ASSERT_EQ(Build().Vertices().size(), 4u);  // straight ahead: the sides are edge-on
    ASSERT_EQ(mesher.Indices().size(), 6u);
    // The front faces the camera straight on: full colour, and its corners where the camera puts them.
    const MeshVertex& corner = mesher.Vertices()[0];
    EXPECT_EQ(corner.r, 204);
    EXPECT_EQ(corner.g, 102);
    EXPECT_EQ(corner.b, 51);
    const Vec3 expected = camera->WorldToScreenPoint({-0.5f, -0.5f, -0.5f});
    EXPECT_NEAR(corner.position.x, expected.x, 0.01);
    EXPECT_NEAR(corner.position.y, expected.y, 0.01);
    EXPECT_EQ(mesher.Background(), (Color{0.1f, 0.2f, 0.3f, 1}));

    // Up and to the right of the view axis: the front, the left side and the bottom, each shaded its own way
    // and darker than the front.
    engine.DestroyNow(*engine.FindRoot("Centre"));
    Box("UpRight", {3, 3, 0}, {0.8f, 0.4f, 0.2f, 1});
    const auto& v = Build().Vertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].r, 204);
    EXPECT_LT(v[4].r, 204);
    EXPECT_LT(v[8].r, 204);
    EXPECT_NE(v[4].r, v[8].r);
}

TEST_F(SceneMesherTest, TilesDrawFarToNearThenOuterBeforeInner) {
    // Made in the opposite order to the drawing, so hierarchy order cannot pass for the right one.
    SceneObject& top = Tile("Top", {0.5f, 0, -1});
    SceneObject& inner = Tile("Inner", {0.75f, 0.5f, 0});
    SceneObject& outer = Tile("Outer", {-3, 2, 0});
    Build();
    ASSERT_EQ(mesher.Bodies().size(), 3u);
    EXPECT_EQ(mesher.Bodies()[0].object, &outer);
    EXPECT_EQ(mesher.Bodies()[1].object, &inner);
    EXPECT_EQ(mesher.Bodies()[2].object, &top);
    // Each tile is one body: its box faces first, its face quad last (white, on top of the body).
    const MeshBody& body = mesher.Bodies()[2];
    const MeshVertex& last = mesher.Vertices()[mesher.Indices()[body.firstIndex + body.indexCount - 1]];
    EXPECT_EQ(last.g, 255);
    EXPECT_GT(body.indexCount, 6u);
    // The index ranges follow each other in drawing order.
    EXPECT_EQ(mesher.Bodies()[1].firstIndex, mesher.Bodies()[0].firstIndex + mesher.Bodies()[0].indexCount);
}

// A shadow a tile casts on the layer below takes its own place in the order: after the tile it falls on,
// before its own tile, though it hangs under that tile's collider.
TEST_F(SceneMesherTest, ARendererWithItsOwnDepthDrawsBetweenTheLayersNotWithItsBody) {
    SceneObject& lower = Tile("Lower", {0.3f, 0, 0});
    SceneObject& upper = Tile("Upper", {0, 0, -1});
    SceneObject& shadow = Shadow(upper);
    Build();
    ASSERT_EQ(mesher.Bodies().size(), 3u);
    EXPECT_EQ(mesher.Bodies()[0].object, &lower);
    EXPECT_EQ(mesher.Bodies()[1].object, &shadow);
    EXPECT_EQ(mesher.Bodies()[2].object, &upper);
    EXPECT_EQ(mesher.Bodies()[1].indexCount, 6u);
    EXPECT_EQ(mesher.Vertices()[mesher.Indices()[mesher.Bodies()[1].firstIndex]].a, 102);
}

TEST_F(SceneMesherTest, AQuadWithoutAlphaAndHiddenRenderersEmitNothing) {
    SceneObject& frame = engine.CreateObject("Frame");
    Material material("Frame");
    material.WithColor("_Color", {1, 1, 1, 0});
    Renderer& quad = frame.Add<Renderer>(
        Renderer::Settings{.shape = MeshShape::Quad, .size = {1, 1, 0}, .material = material});
    EXPECT_TRUE(Build().Vertices().empty());
    quad.GetMaterial().SetColor("_Color", {1, 0.8f, 0.1f, 1});
    EXPECT_EQ(Build().Vertices().size(), 4u);
    quad.SetVisible(false);
    EXPECT_TRUE(Build().Vertices().empty());
    quad.SetVisible(true);
    frame.SetActive(false);
    EXPECT_TRUE(Build().Vertices().empty());
    frame.SetActive(true);
    frame.SetLocalPosition({0, 0, -30});  // behind the camera
    EXPECT_TRUE(Build().Vertices().empty());
}

TEST_F(SceneMesherTest, TexturedQuadsSampleTheirPictureFromOneAtlasKeptWhileTheSetStaysTheSame) {
    auto red = std::make_shared<Texture>("red", 64, 64, PackRgba(255, 0, 0));
    auto blue = std::make_shared<Texture>("blue", 16, 16, PackRgba(0, 0, 255));
    SceneObject& a = engine.CreateObject("A");
    Material pictureA("A");
    pictureA.WithColor("_Color", {1, 1, 1, 1}).WithMainTexture(red);
    a.Add<Renderer>(Renderer::Settings{.shape = MeshShape::Quad, .size = {2, 2, 0}, .material = pictureA});
    Box("Plain", {3, 0, 2}, {1, 1, 1, 1});

    Build();
    const Texture& atlas = mesher.Atlas().Pixels();
    auto texel = [&](Vec2 uv) {
        return atlas.At(std::min(atlas.width - 1, static_cast<int>(uv.x * atlas.width)),
                        std::min(atlas.height - 1, static_cast<int>(uv.y * atlas.height)));
    };
    // The box (farther, drawn first) samples white; the quad's corners sample its picture.
    EXPECT_EQ(texel(mesher.Vertices()[0].uv), PackRgba(255, 255, 255));
    const MeshVertex* quadCorner = &mesher.Vertices()[mesher.Vertices().size() - 4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 uv = quadCorner[i].uv;
        // Just inside the corner, as a renderer samples it.
        EXPECT_EQ(texel({uv.x + (i == 1 || i == 2 ? -0.5f : 0.5f) / atlas.width,
                         uv.y + (i >= 2 ? -0.5f : 0.5f) / atlas.height}),
                  PackRgba(255, 0, 0));
    }
    const std::uint64_t revision = mesher.Atlas().Revision();
    Build();
    EXPECT_EQ(mesher.Atlas().Revision(), revision);
    // A new picture rebuilds it; the old one is still there.
    a.Get<Renderer>()->GetMaterial().SetMainTexture(blue);
    Build();
    EXPECT_NE(mesher.Atlas().Revision(), revision);
    EXPECT_TRUE(mesher.Atlas().Holds(*blue));
    // Changed pixels count as a new picture.
    const std::uint64_t withBlue = mesher.Atlas().Revision();
    blue->MarkEdited();
    Build();
    EXPECT_NE(mesher.Atlas().Revision(), withBlue);
}

TEST(TextureAtlas, APictureDrawnSmallUsesASmallerCopy) {
    TextureAtlas atlas;
    auto picture = std::make_shared<Texture>("p", 120, 160, PackRgba(10, 20, 30));
    ASSERT_TRUE(atlas.Rebuild({picture}, 2048));
    EXPECT_EQ(atlas.Find(*picture, 240, 320)->width, 120);
    EXPECT_EQ(atlas.Find(*picture, 60, 80)->width, 60);
    EXPECT_EQ(atlas.Find(*picture, 30, 40)->width, 30);
    EXPECT_EQ(atlas.Find(*picture, 30, 40)->height, 40);
    // Too big for the limit: left out (drawn untextured), and the atlas says so.
    auto huge = std::make_shared<Texture>("huge", 300, 300);
    EXPECT_FALSE(atlas.Rebuild({huge}, 256));
    EXPECT_EQ(atlas.Find(*huge, 10, 10), nullptr);
}

TEST_F(SceneMesherTest, TheRevisionChangesWithWhatIsDrawnAndOnlyThen) {
    Renderer& box = Box("Box", {0, 0, 0}, {1, 0, 0, 1});
    const std::uint64_t start = SceneMesher::Revision(engine);
    EXPECT_EQ(SceneMesher::Revision(engine), start);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(SceneMesher::Revision(engine), start);

    std::uint64_t last = start;
    auto changed = [&] {
        const std::uint64_t now = SceneMesher::Revision(engine);
        const bool differs = now != last;
        last = now;
        return differs;
    };
    box.GetMaterial().SetColor("_Color", {0, 1, 0, 1});
    EXPECT_TRUE(changed());
    box.Owner().SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(changed());
    box.SetVisible(false);
    EXPECT_TRUE(changed());
    box.SetVisible(true);
    EXPECT_TRUE(changed());
    box.Owner().SetActive(false);
    EXPECT_TRUE(changed());
    box.Owner().SetActive(true);
    EXPECT_TRUE(changed());
    camera->SetBackground({1, 1, 1, 1});
    EXPECT_TRUE(changed());
    engine.GetScreen().SetSize(960, 540);
    EXPECT_TRUE(changed());
    engine.DestroyNow(box.Owner());
    EXPECT_TRUE(changed());
    EXPECT_FALSE(changed());
}

// The kept revision skips the walk over every renderer while nothing it depends on moved, and must then
// give what the walk gives, and change exactly when the picture does: after each kind of change, and none.
TEST_F(SceneMesherTest, TheKeptRevisionIsTheWalkedOneThroughEveryKindOfChange) {
    Renderer& box = Box("Box", {0, 0, 0}, {1, 0, 0, 1});
    Renderer& other = Box("Other", {2, 0, 0}, {0, 0, 1, 1});
    SceneObject& tile = Tile("Tile", {-2, 2, 0});
    Renderer& face = *tile.Find("Face")->Get<Renderer>();
    auto picture = std::make_shared<Texture>("picture", 4, 4, PackRgba(10, 200, 10));
    face.GetMaterial().SetMainTexture(picture);
    engine.FlushStarts();
    struct Step {
        const char* what;
        bool shows;  // whether the picture changes with it
        std::function<void()> change;
    };
    const Step steps[] = {
        {"nothing", false, [] {}},
        {"a frame", false, [&] { engine.Frame(1.0 / 60); }},
        {"a colour", true,
         [&] {
             box.GetMaterial().SetColor("_Color", {0, 1, 0, 1});
         }},
        {"a picture's pixels", true, [&] { picture->MarkEdited(); }},
        {"another picture", true,
         [&] { face.GetMaterial().SetMainTexture(std::make_shared<Texture>("p", 2, 2)); }},
        {"a whole material", true, [&] { box.GetMaterial() = other.GetMaterial(); }},
        {"a move", true,
         [&] {
             box.Owner().SetLocalPosition({0, 1, 0});
         }},
        {"hidden", true, [&] { other.SetVisible(false); }},
        {"disabled", true, [&] { other.SetEnabled(false); }},
        {"switched off", true, [&] { tile.SetActive(false); }},
        {"switched on", true, [&] { tile.SetActive(true); }},
        {"the camera", true,
         [&] {
             camera->SetBackground({1, 1, 1, 1});
         }},
        {"the screen", true, [&] { engine.GetScreen().SetSize(960, 540); }},
        {"a new box", true,
         [&] {
             Box("New", {1, -2, 0}, {1, 1, 0, 1});
         }},
        {"destroyed", true, [&] { engine.DestroyNow(box.Owner()); }},
        {"nothing again", false, [] {}},
    };
    SceneRevision kept;
    std::uint64_t last = kept.Of(engine);
    for (const Step& step : steps) {
        step.change();
        const std::uint64_t now = kept.Of(engine);
        EXPECT_EQ(now, SceneMesher::Revision(engine)) << step.what;
        EXPECT_EQ(now != last, step.shows) << step.what;
        last = now;
    }
}

// What a painter may draw without triangles: faces parallel to the screen as rectangles (a picture only the
// right way up), the sides of boxes as strips, and faces a later opaque face of their tile hides not at all.
TEST_F(SceneMesherTest, FacesParallelToTheScreenAreRectanglesSidesAreStripsAndHiddenFacesAreMarked) {
    SceneObject& tile = Tile("Tile", {3, 3, 0});
    auto picture = std::make_shared<Texture>("picture", 4, 4, PackRgba(10, 200, 10));
    tile.Find("Face")->Get<Renderer>()->GetMaterial().SetMainTexture(picture);
    Build();
    const std::vector<MeshFace>& faces = mesher.Faces();
    ASSERT_EQ(faces.size() * 6, mesher.Indices().size());
    ASSERT_EQ(faces.size(), 4u);  // the box's front, left side, bottom; the face quad
    // The box's front: upright, exactly where its corners are, and hidden by nothing (the quad is smaller).
    const Vec3 topLeft = camera->WorldToScreenPoint({2.5f, 3.5f, -0.5f});
    const Vec3 bottomRight = camera->WorldToScreenPoint({3.5f, 2.5f, -0.5f});
    EXPECT_TRUE(faces[0].upright);
    EXPECT_NEAR(faces[0].rect.x, topLeft.x, 0.01);
    EXPECT_NEAR(faces[0].rect.y, topLeft.y, 0.01);
    EXPECT_NEAR(faces[0].rect.x + faces[0].rect.width, bottomRight.x, 0.01);
    EXPECT_NEAR(faces[0].rect.y + faces[0].rect.height, bottomRight.y, 0.01);
    EXPECT_FALSE(faces[0].covered);
    // The sides: strips, one with vertical parallel sides (the left), one with horizontal ones (the bottom).
    EXPECT_FALSE(faces[1].upright);
    EXPECT_FALSE(faces[2].upright);
    EXPECT_TRUE(faces[1].strip && faces[2].strip);
    EXPECT_NE(faces[1].across, faces[2].across);
    // The quad shows its picture upright; not over the box's front's colour, as the sides come between.
    EXPECT_TRUE(faces[3].upright);
    EXPECT_EQ(faces[3].picture, picture);
    EXPECT_FALSE(faces[3].onBackdrop);
    // Straight ahead the sides are edge-on: the picture lies right on the front, is made over its colour,
    // and the front is a ring around it.
    tile.SetLocalPosition({0, 0, 0});
    const std::vector<MeshFace>& ahead = Build().Faces();
    ASSERT_EQ(ahead.size(), 2u);
    EXPECT_TRUE(ahead[1].onBackdrop);
    EXPECT_EQ(ahead[1].backdrop[0], mesher.Vertices()[0].r);
    EXPECT_TRUE(ahead[0].hasHole);
    EXPECT_EQ(ahead[0].hole, ahead[1].rect);
    tile.SetLocalPosition({3, 3, 0});
    Build();

    // Turned about the view axis, nothing is a rectangle or a strip any more; the face still names its
    // picture, which a backend may draw from a copy of its own.
    tile.SetLocalRotation(Quat::FromEuler(0, 0, 20));
    int withPicture = 0;
    for (const MeshFace& face : Build().Faces()) {
        EXPECT_FALSE(face.upright);
        EXPECT_FALSE(face.strip);
        withPicture += face.picture == picture;
    }
    EXPECT_EQ(withPicture, 1);
    // Seen straight again, with a larger opaque quad in front: the box's front is hidden, the quad is not.
    tile.SetLocalRotation({});
    Material cover("Cover");
    cover.WithColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    SceneObject& plate = tile.CreateChild("Plate");
    plate.SetLocalPosition({0, 0, -0.52f});
    plate.Add<Renderer>(
        Renderer::Settings{.shape = MeshShape::Quad, .size = {1.2f, 1.2f, 0}, .material = cover});
    const std::vector<MeshFace>& covered = Build().Faces();
    ASSERT_EQ(covered.size(), 5u);
    EXPECT_TRUE(covered[0].covered);   // the front
    EXPECT_TRUE(covered[3].covered);   // the picture
    EXPECT_FALSE(covered[4].covered);  // the plate itself
    // A see-through plate hides nothing.
    plate.Get<Renderer>()->GetMaterial().SetColor("_Color", {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(Build().Faces()[0].covered);
    // A smaller opaque plate leaves the box's front a ring: the plate is its hole.
    plate.Get<Renderer>()->GetMaterial().SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    plate.SetLocalScale({0.5f, 0.5f, 1});
    const std::vector<MeshFace>& ringed = Build().Faces();
    EXPECT_FALSE(ringed[0].covered);
    ASSERT_TRUE(ringed[0].hasHole);
    EXPECT_EQ(ringed[0].hole, ringed[4].rect);
}

// The index of the first element in which two lists differ (their shorter length when one is a start of
// the other), or -1 when they are the same.
template <class T>
long FirstDifference(const std::vector<T>& a, const std::vector<T>& b) {
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return x == a.end() && y == b.end() ? -1 : static_cast<long>(x - a.begin());
}

// A board as the game lays one: tiles under a parent in two layers, each a box with a picture on its face;
// the upper tiles cast see-through shadows of their own depth on the layer below.
class KeptBodiesTest : public SceneMesherTest {
public:
    using SceneMesherTest::camera;
    using SceneMesherTest::engine;
    using SceneMesherTest::mesher;

    KeptBodiesTest() {
        board = &engine.CreateObject("Board");
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                Lay({(static_cast<float>(column) - 1.5f) * 1.1f, (static_cast<float>(row) - 1) * 1.1f, 0});
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                Lay({(static_cast<float>(column) - 1) * 1.1f, (static_cast<float>(row) - 0.5f) * 1.1f, -1});
    }
    SceneObject& Lay(Vec3 position) {
        SceneObject& tile = Tile("Tile", position);
        tile.SetParent(board, false);
        Renderer& face = *tile.Find("Face")->Get<Renderer>();
        face.GetMaterial().SetMainTexture(tiles.size() % 3 == 0 ? blue : red);
        if (position.z < 0) Shadow(tile);
        tiles.push_back(&tile);
        return tile;
    }
    SceneObject& Pick(int pick) { return *tiles[static_cast<std::size_t>(pick) % tiles.size()]; }
    Renderer& BoxOf(SceneObject& tile) { return *tile.Find("Base")->Get<Renderer>(); }
    Renderer& FaceOf(SceneObject& tile) { return *tile.Find("Face")->Get<Renderer>(); }
    void SetFaceAlpha(int pick, float alpha) {
        FaceOf(Pick(pick)).GetMaterial().SetColor("_Color", {1, 1, 1, alpha});
    }

    // Builds with the kept mesher, and afresh with a new one that starts from the same atlas, and tells
    // where the two differ.
    // The newly drawn renderers are checked against the drawn ones before, told apart by their life flags.
    void ExpectTheSameAsAFreshBuild(const std::string& what) {
        SCOPED_TRACE(what);
        std::vector<std::pair<const Renderer*, std::shared_ptr<LifeFlag>>> before;
        for (const Renderer* renderer : mesher.DrawnRenderers())
            before.emplace_back(renderer, renderer->Life());
        SceneMesher fresh;
        fresh.Atlas() = mesher.Atlas();
        mesher.Build(engine);
        fresh.Build(engine);
        std::vector<const Renderer*> newly;
        for (const Renderer* renderer : mesher.DrawnRenderers())
            if (std::find(before.begin(), before.end(), std::pair(renderer, renderer->Life())) ==
                before.end())
                newly.push_back(renderer);
        EXPECT_EQ(mesher.NewlyDrawn(), newly);
        EXPECT_EQ(FirstDifference(mesher.Vertices(), fresh.Vertices()), -1);
        EXPECT_EQ(FirstDifference(mesher.Indices(), fresh.Indices()), -1);
        EXPECT_EQ(FirstDifference(mesher.Faces(), fresh.Faces()), -1);
        EXPECT_EQ(FirstDifference(mesher.Bodies(), fresh.Bodies()), -1);
        EXPECT_EQ(FirstDifference(mesher.DrawnRenderers(), fresh.DrawnRenderers()), -1);
        EXPECT_EQ(mesher.Atlas().Revision(), fresh.Atlas().Revision());
        EXPECT_EQ(mesher.Background(), fresh.Background());
    }

    SceneObject* board = nullptr;
    std::vector<SceneObject*> tiles;
    std::shared_ptr<Texture> red = std::make_shared<Texture>("red", 32, 32, PackRgba(255, 0, 0));
    std::shared_ptr<Texture> blue = std::make_shared<Texture>("blue", 16, 16, PackRgba(0, 0, 255));
};

// Each change of the scene, applied to the tile `pick` chooses.
struct SceneChange {
    const char* what;
    std::function<void(KeptBodiesTest&, int pick)> apply;
};

// A change that moves the picked tile by `offset`.
std::function<void(KeptBodiesTest&, int)> MovedBy(Vec3 offset) {
    return [offset](KeptBodiesTest& t, int pick) {
        SceneObject& tile = t.Pick(pick);
        tile.SetLocalPosition(tile.LocalPosition() + offset);
    };
}

const std::vector<SceneChange>& SceneChanges() {
    static const std::vector<SceneChange> changes = {
        {"nothing", [](KeptBodiesTest&, int) {}},
        {"a colour",
         [](KeptBodiesTest& t, int pick) {
             t.BoxOf(t.Pick(pick)).GetMaterial().SetColor("_Color", {0.9f, 0.8f, 0.1f, 1});
         }},
        {"an emission",
         [](KeptBodiesTest& t, int pick) {
             Material& material = t.BoxOf(t.Pick(pick)).GetMaterial();
             material.WithColor("_EmissionColor", {0.2f, 0.2f, 0, 1});
             material.EnableKeyword("_EMISSION");
         }},
        {"an emission off",
         [](KeptBodiesTest& t, int pick) {
             t.BoxOf(t.Pick(pick)).GetMaterial().DisableKeyword("_EMISSION");
         }},
        {"a see-through box",
         [](KeptBodiesTest& t, int pick) {
             t.BoxOf(t.Pick(pick)).GetMaterial().SetColor("_Color", {0.2f, 0.5f, 0.3f, 0.5f});
         }},
        {"an opaque box",
         [](KeptBodiesTest& t, int pick) {
             t.BoxOf(t.Pick(pick)).GetMaterial().SetColor("_Color", {0.2f, 0.5f, 0.3f, 1});
         }},
        {"a see-through face", [](KeptBodiesTest& t, int pick) { t.SetFaceAlpha(pick, 0.5f); }},
        {"a face with no alpha at all", [](KeptBodiesTest& t, int pick) { t.SetFaceAlpha(pick, 0); }},
        {"a face opaque again", [](KeptBodiesTest& t, int pick) { t.SetFaceAlpha(pick, 1); }},
        {"another picture",
         [](KeptBodiesTest& t, int pick) {
             Material& material = t.FaceOf(t.Pick(pick)).GetMaterial();
             material.SetMainTexture(material.MainTexture() == t.red ? t.blue : t.red);
         }},
        {"a new picture",
         [](KeptBodiesTest& t, int pick) {
             t.FaceOf(t.Pick(pick))
                 .GetMaterial()
                 .SetMainTexture(std::make_shared<Texture>("green", 8, 8, PackRgba(0, 255, 0)));
         }},
        {"a picture's pixels", [](KeptBodiesTest& t, int) { t.red->MarkEdited(); }},
        {"a moved tile", MovedBy(Vec3{0.3f, -0.2f, 0})},
        {"a tile nudged", MovedBy(Vec3{0.02f, 0.03f, 0})},
        {"a tile onto the other layer",
         [](KeptBodiesTest& t, int pick) {
             SceneObject& tile = t.Pick(pick);
             const Vec3 p = tile.LocalPosition();
             tile.SetLocalPosition({p.x, p.y, p.z < 0 ? 0.0f : -1.0f});
         }},
        {"a turned tile",
         [](KeptBodiesTest& t, int pick) { t.Pick(pick).SetLocalRotation(Quat::FromEuler(0, 0, 15)); }},
        {"a tile made",
         [](KeptBodiesTest& t, int pick) {
             t.Lay({0.2f * static_cast<float>(pick % 5), 2.4f, -1});
         }},
        {"a tile destroyed",
         [](KeptBodiesTest& t, int pick) {
             if (t.tiles.size() < 4) return;
             SceneObject& tile = t.Pick(pick);
             std::erase(t.tiles, &tile);
             t.engine.DestroyNow(tile);
         }},
        {"the parent moved",
         [](KeptBodiesTest& t, int) {
             t.board->SetLocalPosition({0.4f, 0.1f, 0});
         }},
        {"the parent back", [](KeptBodiesTest& t, int) { t.board->SetLocalPosition({}); }},
        {"the camera moved",
         [](KeptBodiesTest& t, int pick) {
             t.camera->Owner().SetLocalPosition({0.1f * static_cast<float>(pick % 3), 0, -20});
         }},
        {"the field of view",
         [](KeptBodiesTest& t, int pick) { t.camera->SetFieldOfView(pick % 2 ? 28.0f : 30.0f); }},
        {"the table's colour",
         [](KeptBodiesTest& t, int) {
             t.camera->SetBackground({0.3f, 0.2f, 0.1f, 1});
         }},
        {"a resize",
         [](KeptBodiesTest& t, int) {
             Screen& screen = t.engine.GetScreen();
             screen.SetSize(screen.Width() == 540 ? 600 : 540, 960);
         }},
        {"a tile deactivated", [](KeptBodiesTest& t, int pick) { t.Pick(pick).SetActive(false); }},
        {"a tile activated",
         [](KeptBodiesTest& t, int) {
             for (SceneObject* tile : t.tiles) tile->SetActive(true);
         }},
        {"a face hidden", [](KeptBodiesTest& t, int pick) { t.FaceOf(t.Pick(pick)).SetVisible(false); }},
        {"a face shown",
         [](KeptBodiesTest& t, int) {
             for (SceneObject* tile : t.tiles) t.FaceOf(*tile).SetVisible(true);
         }},
        {"a box disabled", [](KeptBodiesTest& t, int pick) { t.BoxOf(t.Pick(pick)).SetEnabled(false); }},
        {"a box enabled",
         [](KeptBodiesTest& t, int) {
             for (SceneObject* tile : t.tiles) t.BoxOf(*tile).SetEnabled(true);
         }},
        {"a face with a collider of its own",
         [](KeptBodiesTest& t, int pick) {
             SceneObject& face = *t.Pick(pick).Find("Face");
             if (!face.Get<BoxCollider>()) face.Add<BoxCollider>();
         }},
        {"a tile off the side of the screen", MovedBy(Vec3{30, 0, 0})},
        {"a tile behind the camera", MovedBy(Vec3{0, 0, -30})},
        {"every tile back on the screen",
         [](KeptBodiesTest& t, int) {
             for (SceneObject* tile : t.tiles) {
                 const Vec3 p = tile->LocalPosition();
                 tile->SetLocalPosition({p.x > 10 ? p.x - 30 : p.x, p.y, p.z < -5 ? p.z + 30 : p.z});
             }
         }},
        {"the atlas forgotten", [](KeptBodiesTest& t, int) { t.mesher.Atlas().Forget(); }},
    };
    return changes;
}

TEST_F(KeptBodiesTest, EachChangeBuildsWhatAFreshMesherBuilds) {
    ExpectTheSameAsAFreshBuild("the first build");
    int pick = 0;
    for (const SceneChange& change : SceneChanges()) {
        change.apply(*this, pick++);
        ExpectTheSameAsAFreshBuild(change.what);
    }
}

// A tile under the upper layer whose see-through front has a hole from its own plate, then one from the
// tile above it when the plate goes, then its own again; and the faces after it, moved along meanwhile.
TEST_F(KeptBodiesTest, HolesFromTheTileAboveComeAndGoAsTheFaceUnderThemChanges) {
    SceneObject& under = *tiles[5];
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a plate without its picture", [&] { FaceOf(under).GetMaterial().SetMainTexture(nullptr); }},
        {"a see-through front",
         [&] {
             BoxOf(under).GetMaterial().SetColor("_Color", {0.2f, 0.5f, 0.3f, 0.5f});
         }},
        {"the plate gone", [&] { SetFaceAlpha(5, 0); }},
        {"the plate back", [&] { SetFaceAlpha(5, 1); }},
        {"the plate gone again", [&] { SetFaceAlpha(5, 0); }},
        {"another tile gone", [&] { engine.DestroyNow(*tiles[0]); }},
        {"the plate back again", [&] { SetFaceAlpha(5, 1); }},
        {"the front opaque",
         [&] {
             BoxOf(under).GetMaterial().SetColor("_Color", {0.2f, 0.5f, 0.3f, 1});
         }},
        {"and a tile made",
         [&] {
             Lay({0.2f, 2.4f, -1});
         }},
    };
    ExpectTheSameAsAFreshBuild("the first build");
    // The front of the tile under, and where its plate or the tile above covers it.
    const auto front = [&]() -> const MeshFace& {
        const auto body = std::find_if(mesher.Bodies().begin(), mesher.Bodies().end(),
                                       [&](const MeshBody& b) { return b.object == &under; });
        return mesher.Faces()[body->firstFace];
    };
    std::vector<bool> holed;
    for (const auto& [what, change] : steps) {
        change();
        ExpectTheSameAsAFreshBuild(what);
        holed.push_back(front().hasHole);
    }
    // Holed throughout: by its plate, or by the tile above when the plate is gone.
    EXPECT_EQ(holed, std::vector<bool>(steps.size(), true));
    EXPECT_NE(front().hole.width, 0.0f);
}

TEST_F(KeptBodiesTest, ASeededRunOfChangesBuildsWhatAFreshMesherBuilds) {
    Random random(7);
    const std::vector<SceneChange>& changes = SceneChanges();
    ExpectTheSameAsAFreshBuild("the first build");
    for (int step = 0; step < 1000 && !HasFailure(); ++step) {
        const SceneChange& change =
            changes[static_cast<std::size_t>(random.Range(0, static_cast<int>(changes.size())))];
        change.apply(*this, random.Range(0, 100));
        ExpectTheSameAsAFreshBuild("step " + std::to_string(step) + ": " + change.what);
    }
}

// The objects whose renderers came on the screen are told so, once: not when a tile changes colour, nor
// when a renderer is counted with another body.
TEST_F(KeptBodiesTest, NewlyDrawnAreTheRenderersThatCameOnTheScreen) {
    Build();
    EXPECT_EQ(mesher.NewlyDrawn(), mesher.DrawnRenderers());
    SceneObject& tile = Pick(3);
    const auto by = [&tile](Vec3 offset) { tile.SetLocalPosition(tile.LocalPosition() + offset); };
    Renderer* box = &BoxOf(tile);
    Renderer* face = &FaceOf(tile);
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<const Renderer*> newly;
    };
    const std::vector<Step> steps = {
        {"a colour",
         [&] {
             box->GetMaterial().SetColor("_Color", {0.9f, 0.8f, 0.1f, 1});
         },
         {}},
        {"behind the camera",
         [&] {
             by({0, 0, -30});
         },
         {}},
        {"back",
         [&] {
             by({0, 0, 30});
         },
         {box, face}},
        {"its face hidden", [&] { face->SetVisible(false); }, {}},
        {"its face shown", [&] { face->SetVisible(true); }, {face}},
        {"its face with a collider of its own", [&] { tile.Find("Face")->Add<BoxCollider>(); }, {}},
        {"its face without alpha", [&] { SetFaceAlpha(3, 0); }, {}},
        {"its face opaque", [&] { SetFaceAlpha(3, 1); }, {face}},
        {"off the side of the screen",
         [&] {
             by({30, 0, 0});
         },
         {}},
        {"back, and its face hidden",
         [&] {
             by({-30, 0, 0});
             face->SetVisible(false);
         },
         {box}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Build().NewlyDrawn(), step.newly) << step.what;
    }
}
}  // namespace
}  // namespace verdel::platform
