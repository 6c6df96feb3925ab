/*
 * Casts rays at box colliders in a real engine and checks which object is hit, how far away and at
 * what point. The fixture holds the engine, its Box helper places named boxes, and the tests cast
 * through the engine's Physics, one of them from a component while a frame runs. A default box is
 * one unit on a side, so one centred at z 5 is met at z 4.5 from the origin; many expected
 * distances follow from that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/BoxCollider.hpp"
#include "platform/Engine.hpp"
#include "platform/Physics.hpp"

namespace verdel::platform {
namespace {

// An absolute tolerance: the distances compared here reach about 10, where neighbouring floats are
// roughly 1e-6 apart, so it leaves room for rounding through rotations and scales.
constexpr float kTolerance = 1e-4f;

class PhysicsTest : public ::testing::Test {
protected:
    // The position is local, so with a parent it is read in the parent's space and the box ends up
    // wherever the parent's transform puts it.
    SceneObject& Box(std::string name, Vec3 position, BoxCollider::Settings settings = {},
                     SceneObject* parent = nullptr) {
        SceneObject& object = engine.CreateObject(std::move(name), parent);
        object.SetLocalPosition(position);
        object.Add<BoxCollider>(settings);
        return object;
    }
    // The name of the object hit, or "" for a miss.
    std::string HitName(const Ray& ray, float limit = std::numeric_limits<float>::infinity(),
                        std::uint32_t mask = Physics::DefaultLayers) {
        auto hit = engine.GetPhysics().Raycast(ray, limit, mask);
        return hit ? hit->object->Name() : "";
    }

    // GoogleTest builds a new fixture for each test, so boxes from one test cannot be hit by the
    // rays of another.
    Engine engine{1};
};

TEST_F(PhysicsTest, HitsTheNearestOfTwoBoxesOnALine) {
    Box("far", {0, 0, 10});
    Box("near", {0, 0, 5});

    // The direction has length 3, yet the distance must come back in world units: 4.5 to the near
    // face at z 4.5, not 1.5 multiples of the direction.
    auto hit = engine.GetPhysics().Raycast({{0, 0, 0}, {0, 0, 3}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "near");
    EXPECT_EQ(hit->collider, hit->object->Get<BoxCollider>());
    EXPECT_NEAR(hit->distance, 4.5f, kTolerance);
    EXPECT_NEAR(hit->point.z, 4.5f, kTolerance);

    // From the other side the order turns round: "far" ends at z 10.5, 9.5 away, while "near" ends
    // at z 5.5, 14.5 away. Together the two casts rule out an answer that depends on creation
    // order.
    hit = engine.GetPhysics().Raycast({{0, 0, 20}, {0, 0, -1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "far");
    EXPECT_NEAR(hit->distance, 9.5f, kTolerance);
}

TEST_F(PhysicsTest, CountsOnlyHitsWithinTheLimit) {
    Box("box", {0, 0, 10});  // its near face is at z = 9.5
    struct Case {
        Vec3 origin;
        float limit;
        bool hit;
        float distance;
    };
    const Case cases[] = {
        {{0, 0, 0}, 9.0f, false, 0},     // the whole box lies beyond the limit
        {{0, 0, 0}, 10.0f, true, 9.5f},  // the same box within the limit
        {{0, 0, 0}, 9.5f, true, 9.5f},   // touching the limit counts
        {{0, 0, 10.2f}, 0.0f, true, 0},  // starting inside: distance 0, whatever the limit
        {{0, 0, 11}, 100.0f, false, 0},  // the box is behind the ray
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin z " << c.origin.z << ", limit " << c.limit);
        auto hit = engine.GetPhysics().Raycast({c.origin, {0, 0, 1}}, c.limit);
        ASSERT_EQ(hit.has_value(), c.hit);
        // A miss has no distance to compare, so the 0 in the rows that expect one is never read.
        if (hit) {
            EXPECT_NEAR(hit->distance, c.distance, kTolerance);
        }
    }
}

// Casts from inside a frame, before and after destroying the nearest box "now".
class CastProbe : public ComponentOf<CastProbe> {
public:
    // Gains two entries per frame, the name before and after the destruction, with "" for a miss.
    std::vector<std::string> seen;

protected:
    void OnFrame() override {
        Physics& physics = GetEngine().GetPhysics();
        const Ray ray{{0, 0, 0}, {0, 0, 1}};
        auto first = physics.Raycast(ray);
        seen.push_back(first ? first->object->Name() : "");
        // The name was copied into seen first, and nothing reads the first hit after its object is
        // destroyed. The second cast runs in the same frame, so it shows that the collider is gone
        // at once and not only from the next frame on.
        if (first) GetEngine().DestroyNow(*first->object);
        auto second = physics.Raycast(ray);
        seen.push_back(second ? second->object->Name() : "");
    }
};

// Four boxes stand in line at z 2, 4, 6 and 8. The first is inactive only through its parent and
// the second has its collider disabled, so the probe's first cast must reach z 6 and its second z
// 8.
TEST_F(PhysicsTest, SkipsInactiveDisabledAndDestroyedColliders) {
    SceneObject& hiddenParent = engine.CreateObject("hiddenParent");
    Box("inactive", {0, 0, 2}, {}, &hiddenParent);
    hiddenParent.SetActive(false);
    Box("disabled", {0, 0, 4}).Get<BoxCollider>()->SetEnabled(false);
    Box("destroyed", {0, 0, 6});
    Box("last", {0, 0, 8});
    auto& probe = engine.CreateObject("probe").Add<CastProbe>();

    engine.Frame(1.0 / 60);

    EXPECT_EQ(probe.seen, (std::vector<std::string>{"destroyed", "last"}));
    // Reactivating the parent must bring the child's collider back: at z 2 it is again the
    // nearest.
    hiddenParent.SetActive(true);
    EXPECT_EQ(HitName({{0, 0, 0}, {0, 0, 1}}), "inactive");
}

TEST_F(PhysicsTest, HitsARotatedAndScaledBoxWhereItIs) {
    // A board scaled 2 holds a tile turned a quarter about y (its +z to the world's +x) and stretched 2 along
    // its own z, with its box pushed a quarter along that z: in the world the box spans x -1..3, y -1..1,
    // z 9..11.
    SceneObject& board = engine.CreateObject("board");
    board.SetLocalPosition({0, 0, 10});
    board.SetLocalScale({2, 2, 2});
    // Along the tile's z the box spans (0.25 - 0.5) * 2 to (0.25 + 0.5) * 2, or -0.5 to 1.5; the
    // board doubles that to -1 to 3, which the quarter turn lays along the world's x.
    SceneObject& tile = Box("tile", {}, {{0, 0, 0.25f}, {1, 1, 1}, 0}, &board);
    tile.SetLocalRotation(Quat::FromAxisAngle({0, 1, 0}, 90));
    tile.SetLocalScale({1, 1, 2});
    // A unit box turned 45 degrees about z, its centre pushed 1 along z: a diamond about (0, 5),
    // z 10.5..11.5.
    SceneObject& diamond = Box("diamond", {0, 5, 10}, {{0, 0, 1}, {1, 1, 1}, 0});
    // Turned, the half diagonal is about 0.707, so x 0.6 on the centre line is inside though an
    // unturned box ends at 0.5, while the offset (0.45, 0.45) falls outside though an unturned box
    // would hold it.
    diamond.SetLocalRotation(Quat::FromAxisAngle({0, 0, 1}, 45));

    struct Case {
        Ray ray;
        std::string name;
        float distance;
    };
    const Case cases[] = {
        {{{2.8f, 0, 0}, {0, 0, 1}}, "tile", 9},        {{{3.2f, 0, 0}, {0, 0, 1}}, "", 0},
        {{{-1.2f, 0, 0}, {0, 0, 1}}, "", 0},           {{{10, 0.9f, 10}, {-1, 0, 0}}, "tile", 7},
        {{{0.6f, 5, 0}, {0, 0, 1}}, "diamond", 10.5f},  // a corner turned into this line
        {{{0.45f, 5.45f, 0}, {0, 0, 1}}, "", 0},        // a corner turned away from this one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ray from " << c.ray.origin.x << ", " << c.ray.origin.y << ", " << c.ray.origin.z);
        auto hit = engine.GetPhysics().Raycast(c.ray);
        ASSERT_EQ(hit ? hit->object->Name() : "", c.name);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, kTolerance);
        const Vec3 expected = c.ray.origin + Normalized(c.ray.direction) * c.distance;
        EXPECT_NEAR(Length(hit->point - expected), 0, kTolerance);
    }
}

// The steps build on each other, so their order matters. For example, the board at z 2 scaled by
// 0.5 puts the tile's centre at 2 + 5 * 0.5 = 4.5 with a half depth of 0.25, hence 4.25;
// lengthening the box to 3 makes the half depth 0.75, hence 3.75.
TEST_F(PhysicsTest, SeesBoxesWhereTheyAreAfterTheyChange) {
    SceneObject& board = engine.CreateObject("board");
    SceneObject& tile = Box("tile", {0, 0, 5}, {}, &board);
    Box("back", {0, 0, 10});
    SceneObject& shelf = engine.CreateObject("shelf");
    shelf.SetLocalPosition({0, 0, 3});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    // Casting before the first change means that a pose remembered from this cast would give wrong
    // answers in the steps below.
    ASSERT_EQ(HitName(ray), "tile");

    struct Step {
        const char* change;
        std::function<void()> apply;
        std::string name;
        float distance;
    };
    // clang-format off
    const Step steps[] = {
        {"tile moved aside", [&] { tile.SetLocalPosition({3, 0, 5}); }, "back", 9.5f},
        {"board moved back", [&] { board.SetLocalPosition({-3, 0, 2}); }, "tile", 6.5f},
        {"board scaled", [&] { board.SetLocalScale({1, 1, 0.5f}); }, "tile", 4.25f},
        {"box lengthened", [&] { tile.Get<BoxCollider>()->SetSize({1, 1, 3}); }, "tile", 3.75f},
        {"tile turned", [&] { tile.SetLocalRotation(Quat::FromAxisAngle({0, 1, 0}, 90)); }, "tile", 4.25f},
        {"tile reparented", [&] { tile.SetParent(&shelf, false); }, "back", 9.5f},
        {"tile set in the world", [&] { tile.SetWorldPosition({0, 0, 7}); }, "tile", 6.5f},
    };
    // clang-format on
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        auto hit = engine.GetPhysics().Raycast(ray);
        ASSERT_EQ(hit ? hit->object->Name() : "", step.name);
        EXPECT_NEAR(hit->distance, step.distance, kTolerance);
    }
}

// Bit n of the mask selects layer n. The boxes stand at z 2, 4 and 6, so a nearer box whose bit is
// clear must be passed through: mask 1 reaches "layer0" behind the other two, and the bit for
// layer 7 finds nothing.
TEST_F(PhysicsTest, SelectsCollidersByLayer) {
    Box("ignored", {0, 0, 2}, {{}, {1, 1, 1}, Physics::IgnoreRaycastLayer});
    Box("layer5", {0, 0, 4}, {{}, {1, 1, 1}, 5});
    Box("layer0", {0, 0, 6}, {{}, {1, 1, 1}, 0});
    struct Case {
        std::uint32_t mask;
        std::string name;
    };
    const Case cases[] = {
        {Physics::DefaultLayers, "layer5"},
        {1u << 0, "layer0"},
        {Physics::AllLayers, "ignored"},
        {1u << 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask);
        EXPECT_EQ(HitName({{0, 0, 0}, {0, 0, 1}}, 100, c.mask), c.name);
    }
}

}  // namespace
}  // namespace verdel::platform
