// RandomizedTexture on real objects with renderers, with frames run through the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Renderer.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "presentation/RandomizedTexture.hpp"

namespace verdel {
namespace {

using platform::TexturePtr;

// Checks how a RandomizedTexture picks pictures from its list and puts them on a renderer: at
// start, on request and on a period. A Head builds one object with both components; tests advance
// it with RunFor, ask for choices, and compare Shown, what the renderer holds, with
// GetCurrentIndex, where the component stands. Start happens inside the first frame run, so a call
// before it meets the component unstarted. A frame is a quarter second, which binary floating
// point holds exactly, so periods end on whole frames.
constexpr double kDt = 0.25;

using platform::LazyTexture;

std::vector<LazyTexture> Pictures(int count) {
    std::vector<LazyTexture> pictures;
    for (int i = 0; i < count; ++i)
        pictures.emplace_back(std::make_shared<platform::Texture>("picture" + std::to_string(i), 1, 1));
    return pictures;
}

// A head picture: an object with a renderer and the component, whose subject defaults to that object.
struct Head {
    explicit Head(RandomizedTexture::Settings settings) : engine(5), list(settings.textureList) {
        platform::SceneObject& head = engine.CreateObject("head");
        renderer = &head.Add<platform::Renderer>();
        picker = &head.Add<RandomizedTexture>(std::move(settings));
    }
    // The list entry the renderer shows, -1 for none.
    int Shown() const {
        const TexturePtr& shown = renderer->GetMaterial().MainTexture();
        auto it = std::find_if(list.begin(), list.end(), [&](const LazyTexture& entry) {
            return entry.InMemory() && entry.Get() == shown;
        });
        return shown && it != list.end() ? static_cast<int>(it - list.begin()) : -1;
    }
    void RunFor(double seconds) {
        backend.RunFrames(engine, static_cast<int>(std::lround(seconds / kDt)), kDt);
    }

    platform::Engine engine;
    platform::HeadlessBackend backend;
    std::vector<LazyTexture> list;
    platform::Renderer* renderer;
    RandomizedTexture* picker;
};

TEST(RandomizedTexture, WithoutAPeriodListOrderChangesOnlyAtStartAndWhenAsked) {
    for (bool applyOnStart : {true, false}) {
        SCOPED_TRACE(applyOnStart);
        Head head({.textureList = Pictures(3), .applyOnStart = applyOnStart, .sequential = true});
        head.RunFor(kDt);
        EXPECT_EQ(head.Shown(), applyOnStart ? 0 : -1);
        head.RunFor(30);
        EXPECT_EQ(head.Shown(), applyOnStart ? 0 : -1);
        // A choice at start uses up entry 0, so the four requests show 1, 2, 0, 1; without it they
        // show 0, 1, 2, 0.
        const int first = applyOnStart ? 1 : 0;
        for (int k = 0; k < 4; ++k) {
            head.picker->ChooseAndApplyTexture();
            EXPECT_EQ(head.Shown(), (first + k) % 3) << k;
            EXPECT_EQ(head.picker->GetCurrentIndex(), head.Shown());
        }
    }
}

TEST(RandomizedTexture, APeriodReChoosesOnGameTime) {
    Head head({.textureList = Pictures(3), .sequential = true, .period = 2});
    head.RunFor(kDt);
    EXPECT_EQ(head.Shown(), 0);
    // Start took place in the first frame, so these seven frames end one short of a full period;
    // the single frame after them completes it.
    head.RunFor(2 - kDt);
    EXPECT_EQ(head.Shown(), 0) << "the first re-choice comes a whole period after start";
    head.RunFor(kDt);
    EXPECT_EQ(head.Shown(), 1);
    head.RunFor(2);
    EXPECT_EQ(head.Shown(), 2);
    // Forty frames still run but add no game time. A re-choice has just happened, so a full two
    // seconds are due once the clock resumes.
    head.engine.GetTime().SetTimeScale(0);
    head.RunFor(10);
    EXPECT_EQ(head.Shown(), 2) << "a stopped game clock holds the picture";
    head.engine.GetTime().SetTimeScale(1);
    head.RunFor(2);
    EXPECT_EQ(head.Shown(), 0);
}

TEST(RandomizedTexture, RandomDrawsCoverTheListAndListOrderGoesOnFromTheEntryDrawn) {
    Head head({.textureList = Pictures(3)});
    head.RunFor(kDt);
    std::set<int> drawn;
    // If draws are even and independent, sixty of them miss some entry with a chance of about 3 *
    // (2/3)^60, below one in a billion.
    for (int k = 0; k < 60; ++k) {
        head.picker->ChooseAndApplyTexture();
        ASSERT_GE(head.Shown(), 0);
        EXPECT_EQ(head.picker->GetCurrentIndex(), head.Shown());
        drawn.insert(head.Shown());
    }
    EXPECT_EQ(drawn.size(), 3u);
    head.picker->SetSequential();
    const int from = head.Shown();
    head.picker->ChooseAndApplyTexture();
    EXPECT_EQ(head.Shown(), (from + 1) % 3);

    Head single({.textureList = Pictures(1)});
    single.RunFor(kDt);
    EXPECT_EQ(single.Shown(), 0);
    for (int k = 0; k < 10; ++k) {
        single.picker->ChooseAndApplyTexture();
        EXPECT_EQ(single.Shown(), 0);
    }
}

TEST(RandomizedTexture, AChoiceBeforeStartBeginsTheListOrderAtEntryOne) {
    struct Case {
        int count;
        int beforeStart;
    };
    // A request ahead of start acts as a step on from entry 0: (0 + 1) % 3 = 1, but (0 + 1) % 1 =
    // 0 for a single entry.
    for (const Case c : {Case{3, 1}, Case{1, 0}}) {
        SCOPED_TRACE(c.count);
        Head head({.textureList = Pictures(c.count), .sequential = true});
        head.picker->ChooseAndApplyTexture();
        EXPECT_EQ(head.Shown(), c.beforeStart);
        head.RunFor(kDt);
        EXPECT_EQ(head.Shown(), 0) << "start takes the list order from its beginning again";
    }
}

TEST(RandomizedTexture, AMissingRendererOrAnEmptyEntryShowsNothingButMovesTheIndex) {
    // The subject has no renderer; the renderer on the component's own object is left alone.
    platform::Engine engine(5);
    platform::SceneObject& head = engine.CreateObject("head");
    const TexturePtr before = Pictures(1)[0].Get();
    auto& own = head.Add<platform::Renderer>(
        platform::Renderer::Settings{.material = platform::Material().WithMainTexture(before)});
    platform::SceneObject& bare = head.CreateChild("bare");
    auto& blind = head.Add<RandomizedTexture>(RandomizedTexture::Settings{
        .subject = bare, .textureList = Pictures(3), .sequential = true, .period = 1});
    platform::HeadlessBackend backend;
    backend.RunFrames(engine, 20, kDt);
    EXPECT_EQ(blind.GetCurrentIndex(), 0) << "start stops at once: nothing shown, nothing scheduled";
    for (int expected : {1, 2, 0}) {
        blind.ChooseAndApplyTexture();
        EXPECT_EQ(blind.GetCurrentIndex(), expected);
    }
    EXPECT_EQ(own.GetMaterial().MainTexture(), before);

    std::vector<LazyTexture> gappy = Pictures(3);
    gappy[1] = nullptr;
    Head holes({.textureList = gappy, .sequential = true});
    holes.RunFor(kDt);
    EXPECT_EQ(holes.Shown(), 0);
    holes.picker->ChooseAndApplyTexture();
    EXPECT_EQ(holes.picker->GetCurrentIndex(), 1);
    EXPECT_EQ(holes.Shown(), 0) << "an empty entry keeps the previous picture";
    holes.picker->ChooseAndApplyTexture();
    EXPECT_EQ(holes.Shown(), 2);
}

TEST(RandomizedTexture, AnEmptyListChangesNothingBeforeOrAfterStart) {
    for (bool sequential : {true, false}) {
        // An empty list has no valid index, and a step modulo its size would divide by zero. Five
        // seconds also give the one-second period time to fire.
        Head head({.textureList = {}, .sequential = sequential, .period = 1});
        head.picker->ChooseAndApplyTexture();
        head.RunFor(5);
        head.picker->ChooseAndApplyTexture();
        EXPECT_EQ(head.picker->GetCurrentIndex(), 0) << sequential;
        EXPECT_EQ(head.renderer->GetMaterial().MainTexture(), nullptr) << sequential;
    }
}

TEST(RandomizedTexture, CopiesOfATemplateShowOnTheirOwnSubject) {
    platform::Engine engine(5);
    platform::SceneObject& tmpl = engine.CreateTemplate("head");
    platform::SceneObject& face = tmpl.CreateChild("Face");
    face.Add<platform::Renderer>();
    const std::vector<LazyTexture> list = Pictures(2);
    const std::vector<TexturePtr> pictures = {list[0].Get(), list[1].Get()};
    tmpl.Add<RandomizedTexture>(
        RandomizedTexture::Settings{.subject = face, .textureList = list, .sequential = true});
    platform::SceneObject& a = engine.Instantiate(tmpl);
    platform::SceneObject& b = engine.Instantiate(tmpl);
    platform::HeadlessBackend backend;
    backend.RunFrames(engine, 1, kDt);
    auto shown = [](const platform::SceneObject& head) {
        return head.Find("Face")->Get<platform::Renderer>()->GetMaterial().MainTexture();
    };
    EXPECT_EQ(shown(a), pictures[0]);
    EXPECT_EQ(shown(b), pictures[0]);
    a.Get<RandomizedTexture>()->ChooseAndApplyTexture();
    EXPECT_EQ(shown(a), pictures[1]);
    EXPECT_EQ(shown(b), pictures[0]);
    EXPECT_EQ(shown(tmpl), nullptr);
}

TEST(RandomizedTexture, AnEntryMadeOnDemandIsMadeWhenShownAndLetGoWhenAnotherReplacesIt) {
    std::vector<int> made(2, 0);
    std::vector<LazyTexture> onDemand;
    for (int i = 0; i < 2; ++i)
        onDemand.push_back(LazyTexture::MadeBy([&made, i] {
            ++made[static_cast<std::size_t>(i)];
            return std::make_shared<platform::Texture>("made" + std::to_string(i), 1, 1);
        }));
    Head head({.textureList = onDemand, .applyOnStart = false, .sequential = true});
    head.RunFor(kDt);
    EXPECT_EQ(made, (std::vector<int>{0, 0})) << "nothing shown, nothing made";
    head.picker->ChooseAndApplyTexture();
    EXPECT_EQ(head.Shown(), 0);
    EXPECT_FALSE(onDemand[1].InMemory());
    head.picker->ChooseAndApplyTexture();
    EXPECT_EQ(head.Shown(), 1);
    EXPECT_FALSE(onDemand[0].InMemory()) << "replaced, the first is let go";
    head.picker->ChooseAndApplyTexture();
    EXPECT_EQ(head.Shown(), 0);
    EXPECT_EQ(made, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace verdel
