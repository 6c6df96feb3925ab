#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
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

TEST_F(PhysicsTest, EquallyNearBoxesGoToTheOneThatCameFirst) {
    // A block of unit boxes touching face to face, with a second box in one place and a third in another.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            for (int z = 0; z < 3; ++z)
                Box("block", {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    Box("second", {2, 3, 0});
    Box("third", {4, 1, 1});
    const Ray atSecond{{2, 3, -10}, {0, 0, 1}};
    const Ray atThird{{4, 1, 10}, {0, 0, -1}};
    EXPECT_EQ(HitName(atSecond), "block");
    EXPECT_EQ(HitName(atThird), "block");
    // Without the block, the later boxes are what the casts meet.
    std::vector<SceneObject*> block;
    for (std::size_t i = 0; i < engine.RootCount(); ++i)
        if (engine.Root(i).Name() == "block") block.push_back(&engine.Root(i));
    for (SceneObject* object : block) engine.DestroyNow(*object);
    EXPECT_EQ(HitName(atSecond), "second");
    EXPECT_EQ(HitName({{4, 1, -10}, {0, 0, 1}}), "third");
}

// The grid against brute force: a seeded scene of boxes, loose and under moving, turning and scaling parents,
// changed step by step in every way a collider can change, and after each step casts from inside and outside
// the boxes' region, along the axes and at angles, with and without limits. The grid's cast must give exactly
// the hit of testing every box afresh.
TEST_F(PhysicsTest, TheGridFindsExactlyWhatTestingEveryBoxFinds) {
    std::mt19937 random(2027);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    // Positions on a lattice of half units now and then, so that faces and rays line up with each other.
    const auto point = [&](float extent) {
        if (pick(3) == 0)
            return Vec3{std::round(uniform(-extent, extent)) / 2, std::round(uniform(-extent, extent)) / 2,
                        std::round(uniform(-extent, extent)) / 2};
        return Vec3{uniform(-extent, extent), uniform(-extent, extent), uniform(-extent, extent)};
    };
    const auto size = [&] {
        switch (pick(6)) {
            case 0:
                return Vec3{1, 1, 1};
            case 1:
                return Vec3{uniform(4, 30), uniform(0.1f, 2), uniform(0.1f, 2)};  // wide
            case 2:
                return Vec3{uniform(0, 0.2f), uniform(0.5f, 2), uniform(0.5f, 2)};  // thin
            default:
                return Vec3{uniform(0.3f, 2.5f), uniform(0.3f, 2.5f), uniform(0.3f, 2.5f)};
        }
    };

    std::vector<SceneObject*> parents;
    for (int i = 0; i < 4; ++i) {
        SceneObject& parent = engine.CreateObject("parent" + std::to_string(i));
        parent.SetLocalPosition(point(6));
        parents.push_back(&parent);
    }
    parents[1]->SetLocalRotation(Quat::FromAxisAngle({0, 0, 1}, 90));  // turned, yet lined up
    parents[2]->SetLocalRotation(Quat::FromEuler(20, 35, 10));
    parents[3]->SetLocalScale({2, 0.5f, 1.5f});
    parents[2]->SetParent(parents[3], false);  // two levels

    std::vector<SceneObject*> boxes;
    int made = 0;
    const auto addBox = [&] {
        SceneObject* parent = pick(2) == 0 ? nullptr : parents[pick(parents.size())];
        SceneObject& box = Box("box" + std::to_string(made++), point(8),
                               {pick(4) == 0 ? point(0.5f) : Vec3{}, size(), pick(8) == 0 ? 2 : 0}, parent);
        if (pick(4) == 0) box.SetLocalRotation(Quat::FromEuler(uniform(0, 90), uniform(0, 90), 0));
        boxes.push_back(&box);
    };
    for (int i = 0; i < 60; ++i) addBox();
    // Two boxes in the same place: the one that came first wins their ties.
    Box("twinA", {0.5f, 0.5f, 0.5f});
    Box("twinB", {0.5f, 0.5f, 0.5f});

    using Change = std::function<void()>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"box moved", [&] { boxes[pick(boxes.size())]->SetLocalPosition(point(9)); }},
        {"box moved far out", [&] { boxes[pick(boxes.size())]->SetWorldPosition(point(8) * 12); }},
        {"box turned",
         [&] {
             boxes[pick(boxes.size())]->SetLocalRotation(
                 Quat::FromEuler(uniform(0, 180), 0, uniform(0, 180)));
         }},
        {"box scaled",
         [&] {
             boxes[pick(boxes.size())]->SetLocalScale({uniform(0.2f, 3), 1, uniform(0.2f, 3)});
         }},
        {"box flattened",
         [&] {
             boxes[pick(boxes.size())]->SetLocalScale({1, 0, 1});
         }},
        {"box resized", [&] { boxes[pick(boxes.size())]->Get<BoxCollider>()->SetSize(size()); }},
        {"box recentred", [&] { boxes[pick(boxes.size())]->Get<BoxCollider>()->SetCenter(point(1)); }},
        {"collider switched",
         [&] {
             BoxCollider& collider = *boxes[pick(boxes.size())]->Get<BoxCollider>();
             collider.SetEnabled(!collider.Enabled());
         }},
        {"layer changed", [&] { boxes[pick(boxes.size())]->Get<BoxCollider>()->SetLayer(pick(2) ? 0 : 2); }},
        {"object switched",
         [&] {
             SceneObject& box = *boxes[pick(boxes.size())];
             box.SetActive(!box.ActiveSelf());
         }},
        {"parent switched", [&] { parents[pick(parents.size())]->SetActive(pick(3) != 0); }},
        {"parent moved", [&] { parents[pick(parents.size())]->SetLocalPosition(point(6)); }},
        {"parent turned",
         [&] { parents[pick(parents.size())]->SetLocalRotation(Quat::FromEuler(0, uniform(0, 360), 0)); }},
        {"parent scaled",
         [&] {
             parents[pick(parents.size())]->SetLocalScale({uniform(0.5f, 2), 1, 1});
         }},
        {"box re-parented, keeping its place",
         [&] { boxes[pick(boxes.size())]->SetParent(pick(3) ? parents[pick(parents.size())] : nullptr); }},
        {"box re-parented, keeping its local place",
         [&] { boxes[pick(boxes.size())]->SetParent(parents[pick(parents.size())], false); }},
        {"box destroyed",
         [&] {
             if (boxes.size() < 10) return;
             const std::size_t i = pick(boxes.size());
             engine.DestroyNow(*boxes[i]);
             boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
         }},
        {"box added", addBox},
        {"boxes added",
         [&] {
             for (int i = 0; i < 12; ++i) addBox();
         }},
    };

    int casts = 0, hits = 0;
    for (int step = 0; step < 300; ++step) {
        const auto& [name, change] = changes[pick(changes.size())];
        change();
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << name);
        for (int i = 0; i < 24; ++i) {
            Ray ray;
            switch (pick(4)) {
                case 0:  // from outside, at a box
                    ray.origin = Normalized(point(1) + Vec3{0, 0, 0.01f}) * 40;
                    ray.direction = boxes[pick(boxes.size())]->WorldPosition() - ray.origin;
                    break;
                case 1:  // from inside, anywhere
                    ray.origin = point(8);
                    ray.direction = point(1);
                    break;
                case 2: {  // along an axis, on the lattice
                    ray.origin = point(10);
                    Vec3 d{};
                    (pick(3) == 0 ? d.x : pick(2) == 0 ? d.y : d.z) = pick(2) ? 1.0f : -1.0f;
                    ray.direction = d;
                    break;
                }
                default:  // from a box's centre, outwards
                    ray.origin = boxes[pick(boxes.size())]->WorldPosition();
                    ray.direction = point(1);
            }
            const float limits[] = {std::numeric_limits<float>::infinity(), uniform(0, 20), 0};
            const float limit = limits[pick(3)];
            const std::uint32_t mask = pick(4) == 0 ? Physics::AllLayers : Physics::DefaultLayers;
            const auto grid = engine.GetPhysics().Raycast(ray, limit, mask);
            const auto every = engine.GetPhysics().RaycastEveryBox(ray, limit, mask);
            ++casts;
            ASSERT_EQ(grid.has_value(), every.has_value())
                << "cast " << i << " from " << ray.origin.x << ", " << ray.origin.y << ", " << ray.origin.z;
            if (!grid) continue;
            ++hits;
            ASSERT_EQ(grid->collider, every->collider)
                << grid->object->Name() << " / " << every->object->Name();
            ASSERT_EQ(grid->distance, every->distance);
            ASSERT_EQ(grid->point, every->point);
        }
    }
    // The sweep meets boxes often, and misses often.
    EXPECT_GT(hits, casts / 4);
    EXPECT_LT(hits, casts * 9 / 10);
}

}  // namespace
}  // namespace verdel::platform
