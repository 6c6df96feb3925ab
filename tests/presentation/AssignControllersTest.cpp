// The list-cycling controllers, on real objects with renderers and images, through the engine's lifecycle.
#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/Renderer.hpp"
#include "presentation/AssignColorController.hpp"
#include "presentation/AssignSpriteController.hpp"
#include "presentation/AssignTextureController.hpp"

namespace verdel {
namespace {

using platform::Color;
using platform::Material;

// There are three main colours but only two glow colours, so a three-entry palette with the
// default emission list has no glow for entry 2.
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGlowA{0.1f, 0, 0, 1},
    kGlowB{0, 0.1f, 0, 1};

// Has both colour properties and the emission keyword, the conditions under which the controller
// writes both colours. Tests that drop one of them build their own material.
Material FullMaterial() {
    Material m("full");
    m.WithColor("_Color", {}).WithColor("_EmissionColor", {}).WithKeyword("_EMISSION");
    return m;
}

// One controller on a parent and one renderer on its child "Body", already past the first frame
// when the constructor returns. A test therefore begins with entry 0 applied, or with index -1 if
// the colour list is empty.
struct ColorScene {
    explicit ColorScene(std::vector<Color> colors, bool loop = false, Material material = FullMaterial(),
                        std::vector<Color> emission = {kGlowA, kGlowB})
        : engine(3) {
        platform::SceneObject& holder = engine.CreateObject("holder");
        platform::SceneObject& target = holder.CreateChild("Body");
        renderer =
            &target.Add<platform::Renderer>(platform::Renderer::Settings{.material = std::move(material)});
        // The direct object reference is left empty, so the target has to be found by its path
        // from the controller's own object.
        controller = &holder.Add<AssignColorController>(
            AssignColorController::Settings{.materialObject = {},
                                            .materialObjectPath = "Body",
                                            .colors = std::move(colors),
                                            .emissionColors = std::move(emission),
                                            .loopAround = loop});
        engine.Frame(1.0 / 60);  // start: entry 0 is selected
    }
    Color Main() const { return renderer->GetMaterial().GetColor("_Color"); }
    Color Glow() const { return renderer->GetMaterial().GetColor("_EmissionColor"); }

    platform::Engine engine;
    // Both pointers lead into objects held by the engine above and are usable only as long as it
    // lives.
    platform::Renderer* renderer;
    AssignColorController* controller;
};

TEST(AssignColorController, StartSelectsEntryZeroThroughThePathAndBadIndexesChangeNothing) {
    ColorScene scene({kRed, kGreen, kBlue});
    EXPECT_EQ(scene.controller->GetCurrentIndex(), 0);
    EXPECT_EQ(scene.Main(), kRed);
    EXPECT_EQ(scene.Glow(), kGlowA);
    // Moving off entry 0 first lets the loop tell a rejected index from one that falls back to the
    // start. Of the bad values, 3 is the first past the end of three entries.
    scene.controller->AssignColor(1);
    for (int bad : {-1, 3, 100}) {
        scene.controller->AssignColor(bad);
        EXPECT_EQ(scene.controller->GetCurrentIndex(), 1) << bad;
        EXPECT_EQ(scene.Main(), kGreen) << bad;
    }
    // Entry 2 has a main colour but no emission colour: the emission stays as it was.
    scene.controller->AssignColor(2);
    EXPECT_EQ(scene.Main(), kBlue);
    EXPECT_EQ(scene.Glow(), kGlowB);
}

TEST(AssignColorController, SteppingStopsAtTheEndsOrWraps) {
    struct Case {
        bool loop;
        bool next;
        int from;
        int expected;
    };
    // With three entries, a step forward from 2 stays at 2 without looping and goes to 0 with it;
    // a step back from 0 stays at 0 or goes to 2. The last two cases step inside the list, where
    // looping makes no difference.
    const Case cases[] = {{false, true, 2, 2}, {true, true, 2, 0},  {false, false, 0, 0},
                          {true, false, 0, 2}, {false, true, 0, 1}, {true, false, 2, 1}};
    const Color colors[] = {kRed, kGreen, kBlue};
    for (const auto& c : cases) {
        ColorScene scene({kRed, kGreen, kBlue}, c.loop);
        scene.controller->AssignColor(c.from);
        // The argument false asks for the neighbouring entry; true would ask for a random one.
        c.next ? scene.controller->GoNext(false) : scene.controller->GoPrevious(false);
        EXPECT_EQ(scene.controller->GetCurrentIndex(), c.expected) << c.loop << c.next << c.from;
        EXPECT_EQ(scene.Main(), colors[c.expected]);
    }
}

// Covers the two list sizes where a random step has no other entry to move to. With one entry the
// index must stay 0, and it is tried several times because the pick is random.
TEST(AssignColorController, RandomStepOnOneEntryAndAnyStepOnAnEmptyList) {
    ColorScene one({kGreen});
    for (int i = 0; i < 5; ++i) {
        one.controller->GoNext(true);
        EXPECT_EQ(one.controller->GetCurrentIndex(), 0);
    }
    ColorScene empty({});
    empty.controller->GoNext(false);
    empty.controller->GoPrevious(true);
    empty.controller->AssignColor(0);
    // -1 means that nothing is selected. A plain step, a random step and a direct assignment of 0
    // all leave it so, since even index 0 is out of range in an empty list.
    EXPECT_EQ(empty.controller->GetCurrentIndex(), -1);
    EXPECT_EQ(empty.controller->GetColorListLength(), 0);
}

TEST(AssignColorController, MaterialWithoutPropertiesOrWithoutEmissionKeyword) {
    ColorScene bare({kRed, kGreen}, false, Material("bare"));
    bare.controller->AssignColor(1);
    // The controller does not add a property that the material lacks, yet the index still moves
    // on, so selection does not depend on anything being drawn.
    EXPECT_FALSE(bare.renderer->GetMaterial().HasProperty("_Color"));
    EXPECT_EQ(bare.controller->GetCurrentIndex(), 1);

    // Both properties exist here, which leaves the missing keyword as the only reason for the glow
    // to stay at its default.
    Material noKeyword("no emission");
    noKeyword.WithColor("_Color", {}).WithColor("_EmissionColor", {});
    ColorScene dim({kRed, kGreen}, false, noKeyword);
    dim.controller->AssignColor(1);
    EXPECT_EQ(dim.Main(), kGreen);
    EXPECT_EQ(dim.Glow(), Color{}) << "emission is only written where the material switched it on";
}

// The template's controller names the template itself as its target. In each copy that reference
// has to lead to the copy's own object; otherwise a's renderer would not turn green. The renderers
// must not share a material either, or b would turn green along with a.
TEST(AssignColorController, ColouringOneCopyNeverColoursAnother) {
    platform::Engine engine(3);
    platform::SceneObject& tmpl = engine.CreateTemplate("tile");
    tmpl.Add<platform::Renderer>(platform::Renderer::Settings{.material = FullMaterial()});
    tmpl.Add<AssignColorController>(AssignColorController::Settings{
        .materialObject = tmpl, .materialObjectPath = {}, .colors = {kRed, kGreen}, .emissionColors = {}});
    auto& a = engine.Instantiate(tmpl);
    auto& b = engine.Instantiate(tmpl);
    // Both copies start in this frame and select red, so b's red below is a colour it was given
    // and not the material's default.
    engine.Frame(1.0 / 60);
    a.Get<AssignColorController>()->AssignColor(1);
    EXPECT_EQ(a.Get<platform::Renderer>()->GetMaterial().GetColor("_Color"), kGreen);
    EXPECT_EQ(b.Get<platform::Renderer>()->GetMaterial().GetColor("_Color"), kRed);
}

// The tests compare textures by pointer, so each call makes a distinct picture whatever its name.
platform::TexturePtr Picture(const char* name) { return std::make_shared<platform::Texture>(name, 1, 1); }

TEST(AssignTextureController, ActivatesItsTargetEvenWithAnEmptyListAndEmptyEntriesKeepThePicture) {
    platform::Engine engine(3);
    platform::SceneObject& holder = engine.CreateObject("holder");
    platform::SceneObject& target = holder.CreateChild("Picture");
    // Switched off beforehand so that the activation at start can be seen.
    target.SetActive(false);
    target.Add<platform::Renderer>();
    auto& empty = holder.Add<AssignTextureController>(AssignTextureController::Settings{
        .textureObject = {}, .textureObjectPath = "Picture", .textureImages = {}});
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(target.ActiveSelf());
    EXPECT_EQ(empty.GetCurrentIndex(), -1);

    platform::TexturePtr a = Picture("a"), c = Picture("c");
    // A second controller on the same holder, this time given its target directly. It is added
    // after the first frame, so it starts in the next one.
    auto& faces = holder.Add<AssignTextureController>(AssignTextureController::Settings{
        .textureObject = target, .textureObjectPath = {}, .textureImages = {a, nullptr, c}});
    faces.AssignTexture(2);  // before start: replaced by entry 0 at start
    engine.Frame(1.0 / 60);
    // Held by reference, so the checks below see each later change without fetching the material
    // again.
    const platform::Material& material = target.Get<platform::Renderer>()->GetMaterial();
    EXPECT_EQ(faces.GetCurrentIndex(), 0);
    EXPECT_EQ(material.MainTexture(), a);
    faces.GoNext(false);
    EXPECT_EQ(faces.GetCurrentIndex(), 1);
    EXPECT_EQ(material.MainTexture(), a) << "an empty entry leaves the previous picture";
    // 3 is one past the last entry, so the call is ignored and the index stays on the empty entry.
    faces.AssignTexture(3);
    EXPECT_EQ(faces.GetCurrentIndex(), 1);
    // Stepping from 1 to 2 shows that an empty entry does not block the way to the next picture.
    faces.GoNext(false);
    EXPECT_EQ(material.MainTexture(), c);
}

// Unlike the texture controller, which keeps the previous picture at an empty entry, this one
// writes the null sprite to the image.
TEST(AssignSpriteController, EmptyEntryClearsTheImage) {
    platform::Engine engine(3);
    platform::SceneObject& holder = engine.CreateObject("holder");
    auto& image = holder.Add<platform::Image>();
    platform::TexturePtr a = Picture("a");
    auto& sprites = holder.Add<AssignSpriteController>(AssignSpriteController::Settings{
        .imageObject = image, .spriteImages = {a, nullptr}, .loopAround = true});
    engine.Frame(1.0 / 60);
    EXPECT_EQ(image.GetSprite(), a);
    sprites.GoNext(false);
    EXPECT_EQ(image.GetSprite(), nullptr);
    // From the last index, 1, the step wraps to 0 and brings the first sprite back.
    sprites.GoNext(false);
    EXPECT_EQ(image.GetSprite(), a);
}

}  // namespace
}  // namespace verdel
