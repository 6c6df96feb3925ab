// Which parts of the kept picture of the scene are drawn again: around the bodies that changed, in a few
// rectangles, and the whole picture when what it was drawn with changed.
#include "platform/SceneCache.hpp"

#include <gtest/gtest.h>

#include "platform/Engine.hpp"

namespace verdel::platform {
namespace {

using Area = SceneCache::Area;

bool Inside(const PixelRect& r, const Area& a) {
    return r.x >= a.x && r.y >= a.y && r.x + r.width <= a.x + a.width && r.y + r.height <= a.y + a.height;
}
long long Size(const Area& a) { return static_cast<long long>(a.width) * a.height; }

class SceneCacheTest : public ::testing::Test {
protected:
    SceneCacheTest() {
        for (int i = 0; i < 16; ++i) objects.push_back(&engine.CreateObject("Body " + std::to_string(i)));
    }
    // Body `i` of the scene, at these bounds; `look` stands for the hash of its triangles.
    MeshBody Body(int i, PixelRect bounds, std::uint64_t look = 1) const {
        return {.object = objects[i], .hash = look, .bounds = bounds, .firstIndex = 0, .indexCount = 6};
    }
    // The plan for the next frame (a new scene revision each time).
    SceneCache::Redraw Next(const std::vector<MeshBody>& bodies) {
        return cache.Plan(bodies, ++revision, picture);
    }
    // Draws the first frame whole, so that the next ones redraw only what changed.
    void Drawn(const std::vector<MeshBody>& bodies) { ASSERT_TRUE(Next(bodies).whole); }

    Engine engine{1};
    std::vector<SceneObject*> objects;
    SceneCache cache;
    SceneCache::Picture picture{
        .width = 540, .height = 960, .atlasRevision = 1, .background = {0.1f, 0.2f, 0.1f, 1}};
    std::uint64_t revision = 0;
};

TEST_F(SceneCacheTest, AChangeOfWhatThePictureIsDrawnWithRedrawsItWhole) {
    const std::vector<MeshBody> bodies = {Body(0, {100, 100, 40, 50}), Body(1, {300, 500, 40, 50})};
    const std::vector<std::pair<const char*, void (*)(SceneCache&, SceneCache::Picture&)>> changes = {
        {"a resize", [](SceneCache&, SceneCache::Picture& p) { p.width = 960, p.height = 540; }},
        {"a taller window", [](SceneCache&, SceneCache::Picture& p) { p.height += 1; }},
        {"a new atlas", [](SceneCache&, SceneCache::Picture& p) { ++p.atlasRevision; }},
        {"a new background", [](SceneCache&, SceneCache::Picture& p) { p.background.r = 0.5f; }},
        {"a lost picture", [](SceneCache& c, SceneCache::Picture&) { c.Invalidate(); }},
    };
    Drawn(bodies);
    for (const auto& [what, change] : changes) {
        const SceneCache::Redraw same = Next(bodies);
        EXPECT_FALSE(same.whole) << what;
        EXPECT_TRUE(same.areas.empty()) << what;
        change(cache, picture);
        const SceneCache::Redraw redraw = Next(bodies);
        EXPECT_TRUE(redraw.whole) << what;
        EXPECT_TRUE(redraw.areas.empty()) << what;
    }
}

TEST_F(SceneCacheTest, ABodyThatMovesABitRedrawsOneAreaOverItsOldAndNewPlace) {
    Drawn({Body(0, {100, 100, 50, 60}), Body(1, {300, 300, 50, 60})});
    const SceneCache::Redraw redraw = Next({Body(0, {110.5f, 105, 50, 60}, 2), Body(1, {300, 300, 50, 60})});
    EXPECT_FALSE(redraw.whole);
    // Both places, two pixels of slack around them, and nothing of the body that stayed.
    EXPECT_EQ(redraw.areas, (std::vector<Area>{{98, 98, 110 + 51 + 2 - 98, 105 + 60 + 2 - 98}}));
}

TEST_F(SceneCacheTest, TwoFarApartBodiesRedrawTwoSmallAreasNotTheBoardBetweenThem) {
    const PixelRect topLeft{20, 30, 40, 50}, bottomRight{470, 880, 40, 50};
    Drawn({Body(0, topLeft), Body(1, {200, 400, 40, 50}), Body(2, bottomRight)});
    const SceneCache::Redraw redraw =
        Next({Body(0, topLeft, 2), Body(1, {200, 400, 40, 50}), Body(2, bottomRight, 2)});
    EXPECT_EQ(redraw.areas, (std::vector<Area>{{18, 28, 44, 54}, {468, 878, 44, 54}}));
}

TEST_F(SceneCacheTest, ManySmallChangesBecomeAFewAreasOnePerCluster) {
    // Three small bodies close together in each corner of the picture.
    std::vector<MeshBody> before, after;
    const std::pair<float, float> corners[] = {{10, 10}, {450, 10}, {10, 850}, {450, 850}};
    int i = 0;
    for (const auto& [x, y] : corners)
        for (int k = 0; k < 3; ++k, ++i) {
            const PixelRect bounds{x + static_cast<float>(k) * 25, y + static_cast<float>(k % 2) * 10, 20,
                                   20};
            before.push_back(Body(i, bounds));
            after.push_back(Body(i, bounds, 2));
        }
    Drawn(before);
    const SceneCache::Redraw redraw = Next(after);
    ASSERT_EQ(redraw.areas.size(), SceneCache::kMaxAreas);
    long long redrawn = 0;
    for (const Area& area : redraw.areas) {
        redrawn += Size(area);
        EXPECT_LT(Size(area), 100 * 50) << "an area reaches from one corner's cluster to another's";
    }
    for (const MeshBody& body : after)
        EXPECT_TRUE(std::any_of(redraw.areas.begin(), redraw.areas.end(), [&](const Area& a) {
            return Inside(body.bounds, a);
        })) << "a changed body is not redrawn";
    EXPECT_LT(redrawn, 540 * 960 / 20);
}

TEST_F(SceneCacheTest, ABodyThatAppearsOrGoesIsRedrawnWhereItIsOrWas) {
    Drawn({Body(0, {100, 100, 40, 40}), Body(1, {300, 600, 40, 40})});
    // Body 1 is gone, body 2 came.
    EXPECT_EQ(Next({Body(0, {100, 100, 40, 40}), Body(2, {400, 200, 40, 40})}).areas,
              (std::vector<Area>{{398, 198, 44, 44}, {298, 598, 44, 44}}));
}

TEST_F(SceneCacheTest, AreasStayInsideThePicture) {
    Drawn({Body(0, {-30, -30, 60, 60}), Body(1, {600, 100, 40, 40})});
    // Half off the picture: cut to it; wholly off: nothing to draw.
    EXPECT_EQ(Next({Body(0, {-30, -30, 60, 60}, 2), Body(1, {600, 100, 40, 40}, 2)}).areas,
              (std::vector<Area>{{0, 0, 32, 32}}));
}

TEST(SceneCacheMerge, OverlappingAreasMergeTouchingOnesOnlyWhenThereAreTooMany) {
    struct Case {
        const char* what;
        std::vector<Area> areas;
        std::vector<Area> merged;
    };
    const std::vector<Case> cases = {
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"a chain of overlaps", {{0, 0, 10, 10}, {50, 0, 10, 10}, {8, 0, 45, 4}}, {{0, 0, 60, 10}}},
        {"touching", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 10, 10}, {10, 0, 10, 10}}},
        {"five apart: the closest two merge",
         {{0, 0, 10, 10}, {500, 0, 10, 10}, {0, 500, 10, 10}, {500, 500, 10, 10}, {20, 0, 10, 10}},
         {{0, 0, 30, 10}, {500, 0, 10, 10}, {0, 500, 10, 10}, {500, 500, 10, 10}}},
    };
    for (const Case& c : cases) EXPECT_EQ(SceneCache::Merge(c.areas), c.merged) << c.what;
}

}  // namespace
}  // namespace verdel::platform
