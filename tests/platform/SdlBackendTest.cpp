// The desktop backend in an offscreen window: what a tiny scene and its widgets look like on the screen,
// how window events become touches, keys and screen sizes, and that an unchanged frame is not drawn again.
#include "platform/sdl/SdlBackend.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BoxAndPicture.hpp"
#include "platform/Button.hpp"
#include "platform/Camera.hpp"
#include "platform/Image.hpp"
#include "platform/RectLayout.hpp"
#include "platform/Renderer.hpp"
#include "platform/Text.hpp"
#include "platform/sdl/SdlFontRasterizer.hpp"

namespace verdel::platform {
namespace {

// Runs SdlBackend in an offscreen 540 by 960 window and checks what comes out at both ends. SetUp
// attaches the backend to an Engine and builds a small scene: a box left of the view axis, a
// textured quad right of it, a label along the top and a button near the bottom. Input tests push
// events into SDL's queue, let Poll or Engine::Frame pass them on, and then ask the engine what it
// saw. Drawing tests read pixels from Capture and compare them within a tolerance, or ask
// LastPresentDrew whether the last Present drew at all.
struct Rgb {
    int r, g, b;
};
// Fractions of a pixel are cut off, and red is taken from the lowest byte, then green, then blue;
// alpha is dropped. The point must lie inside the picture, as nothing here clamps it.
Rgb At(const Texture& t, Vec2 p) {
    const std::uint32_t v = t.At(static_cast<int>(p.x), static_cast<int>(p.y));
    return {static_cast<int>(v & 0xff), static_cast<int>((v >> 8) & 0xff),
            static_cast<int>((v >> 16) & 0xff)};
}
// Sums the differences of the three channels, so it runs from 0 to 765: {230, 26, 26} against
// {228, 27, 26} gives 3.
int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A white label in the window's top band, 100 pixels high: anchored from `fromX` to `toX` of the window's
// width (its pivot at `fromX`), `extraWidth` pixels wider than that.
Text& TopLabel(Engine& engine, const char* name, float fromX, float toX, float extraWidth, const char* words,
               int fontSize, TextAlignment alignment) {
    SceneObject& label = engine.CreateObject(name);
    label.Add<RectLayout>(RectLayout::Settings{.anchorMin = {fromX, 0},
                                               .anchorMax = {toX, 0},
                                               .pivot = {fromX, 0},
                                               .anchoredPosition = {},
                                               .sizeDelta = {extraWidth, 100}});
    return label.Add<Text>(
        Text::Settings{.text = words, .color = {1, 1, 1, 1}, .fontSize = fontSize, .alignment = alignment});
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdlBackend::Opened opened = SdlBackend::Create({.width = 540, .height = 960, .offscreen = true});
        ASSERT_TRUE(opened) << opened.reason;
        backend = std::move(opened.backend);
        backend->Attach(engine);
        ASSERT_EQ(engine.GetScreen().Width(), 540);
        ASSERT_EQ(engine.GetScreen().Height(), 960);

        const testing::BoxAndPicture scene = testing::MakeBoxAndPicture(engine);
        camera = scene.camera;
        box = scene.box;

        text = &TopLabel(engine, "Label", 0, 1, 0, "Tiles 144", 40,
                         {HorizontalAlign::Center, VerticalAlign::Middle});

        SceneObject& press = engine.CreateObject("Button");
        press.Add<RectLayout>(RectLayout::Settings{.anchorMin = {0.5f, 1},
                                                   .anchorMax = {0.5f, 1},
                                                   .pivot = {0.5f, 1},
                                                   .anchoredPosition = {0, -20},
                                                   .sizeDelta = {300, 100}});
        press.Add<Image>();
        button = &press.Add<Button>(Button::Settings{.interactable = true,
                                                     .colors = {.normal = {0.2f, 0.6f, 0.4f, 1},
                                                                .pressed = {0.1f, 0.3f, 0.2f, 1},
                                                                .disabled = {0.3f, 0.3f, 0.3f, 1}}});
        engine.FlushStarts();
    }
    void TearDown() override { backend.reset(); }

    // Goes through the camera, so the sample points follow the current screen size instead of
    // being fixed pixels.
    Vec2 ScreenOf(Vec3 world) const {
        const Vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // SDL copies the event into its queue, so passing a local is fine. SDL_PushEvent returns 1
    // only when the event was queued; 0 means an event filter dropped it.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // SDL_Event is a union, so only the member that belongs to the type may be filled in: motion
    // for moves, button for presses and releases.
    SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = backend->WindowId();
            e.motion.x = x;
            e.motion.y = y;
            // For a move, state is a mask of the buttons held down, so this makes it a drag with
            // the left button.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = backend->WindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // Window events share one SDL type; what happened to the window stands in the nested event
    // field.
    SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = backend->WindowId();
        e.window.event = what;
        return e;
    }

    // The engine is declared before the backend, so it is destroyed after it. The raw pointers
    // below point to components that live in the engine's objects and are valid only as long as
    // those objects are.
    Engine engine{1};
    std::unique_ptr<SdlBackend> backend;
    Camera* camera = nullptr;
    Renderer* box = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
};

TEST_F(SdlBackendTest, DrawsTheShadedBoxTheTexturedQuadTheTextAndTheButtonsLooks) {
    const Texture frame = backend->Capture(engine);
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    // A picture is saved for a person to look at only when the variable is set. The result is
    // ignored, so a failed save does not fail the test.
    if (const char* shot = std::getenv("VERDEL_TEST_SHOT")) {
        std::string error;
        backend->SaveScreenshot(engine, shot, error);
    }
    // The background's 0.1 becomes 0.1 * 255 = 25.5, rounded to 26. The sample point lies below
    // the label and in the gap between the box and the quad.
    const Rgb background{26, 26, 26};
    EXPECT_LE(Distance(At(frame, {270, 250}), background), 3);
    // The box's front faces the camera: its own colour. Its right side (seen, as the box is left of the
    // view axis) is shaded darker, in the same hue.
    const Rgb front = At(frame, ScreenOf({-1.2f, 0, -0.75f}));
    // 0.9 * 255 = 229.5 gives 230. The sample is taken at z -0.75, where the front of a box 1.5
    // deep stands.
    EXPECT_LE(Distance(front, {230, 26, 26}), 6);
    // The box's centre is at x -1.2 and its half width is 0.75, so x -0.45 is its right face.
    const Rgb side = At(frame, ScreenOf({-0.45f, 0, -0.3f}));
    EXPECT_LT(side.r, front.r - 40);
    EXPECT_GT(side.r, side.g + 40);
    // The quad shows its picture: green left, blue right.
    EXPECT_LE(Distance(At(frame, ScreenOf({0.8f, 0, 0})), {0, 200, 0}), 10);
    // The quad reaches from x 0.45 to 1.95 with the colour seam at 1.2, so 0.8 and 1.6 lie well
    // inside the two halves.
    EXPECT_LE(Distance(At(frame, ScreenOf({1.6f, 0, 0})), {0, 0, 220}), 10);

    // The label: many pixels of its rectangle differ from the background.
    SdlFontRasterizer fonts;
    // Without the font there would be no glyphs to count, so only this check is left out and the
    // rest of the test still runs.
    if (fonts.Has(FontFace::Latin)) {
        // Each comparison adds 0 or 1, so ink counts the pixels that differ clearly from the
        // background.
        int ink = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 540; ++x) ink += Distance(At(frame, {float(x), float(y)}), background) > 100;
        EXPECT_GT(ink, 300);
    }

    // The button in each of its looks.
    const Vec2 centre{270, 960 - 20 - 50};
    const Rgb normal = At(frame, centre);
    EXPECT_LE(Distance(normal, {51, 153, 102}), 6);
    // frame is a picture taken earlier and does not follow the button, so each look needs a new
    // capture.
    button->SetPressed(true);
    const Rgb pressed = At(backend->Capture(engine), centre);
    EXPECT_LE(Distance(pressed, {26, 77, 51}), 6);
    // The press is not taken back first, so this also checks that the disabled look wins over the
    // pressed one.
    button->SetInteractable(false);
    const Rgb disabled = At(backend->Capture(engine), centre);
    EXPECT_LE(Distance(disabled, {77, 77, 77}), 6);
    // Rounded corners: the very corner of the button's rectangle shows the background.
    EXPECT_LE(Distance(At(frame, {121, 841}), background), 3);
}

TEST_F(SdlBackendTest, ASeeThroughPanelShowsTheBackgroundTheSceneAndTheWidgetsUnderIt) {
    // Half-white over the lower half of the window: over the box's front, the background and the button.
    SceneObject& veil = engine.CreateObject("Veil");
    veil.Add<RectLayout>(RectLayout::Settings{.anchorMin = {0, 0.45f}, .anchorMax = {1, 1}, .sizeDelta = {}});
    veil.Add<Image>(Image::Settings{.sprite = nullptr, .color = {1, 1, 1, 0.5f}, .takesTouches = false});
    engine.FlushStarts();
    const auto half = [](Rgb under) {
        return Rgb{(under.r + 255) / 2, (under.g + 255) / 2, (under.b + 255) / 2};
    };
    const Vec2 front = ScreenOf({-1.2f, 0, -0.75f}), open{270, 700}, press{270, 960 - 20 - 50};
    const auto check = [&](Rgb box, Rgb button, const char* when) {
        const Texture frame = backend->Capture(engine);
        EXPECT_LE(Distance(At(frame, front), half(box)), 6) << when;
        EXPECT_LE(Distance(At(frame, open), half({26, 26, 26})), 4) << when;
        EXPECT_LE(Distance(At(frame, press), half(button)), 6) << when;
        // Above the veil, the box as it is.
        EXPECT_LE(Distance(At(frame, ScreenOf({-1.2f, 0.6f, -0.75f})), box), 6) << when;
    };
    check({230, 26, 26}, {51, 153, 102}, "drawn whole");
    // Drawn again only where the box and the button changed.
    box->GetMaterial().SetColor("_Color", {0.1f, 0.9f, 0.1f, 1});
    check({26, 230, 26}, {51, 153, 102}, "after the box changed");
    button->SetPressed(true);
    check({26, 230, 26}, {26, 77, 51}, "after the button changed");
}

TEST_F(SdlBackendTest, ALabelOnAButtonThatCannotBePressedIsDimmed) {
    SdlFontRasterizer fonts;
    if (!fonts.Has(FontFace::LatinBold)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    SceneObject& label = button->Owner().CreateChild("Label");
    // Anchors from corner to corner with no size delta make the label fill the button.
    label.Add<RectLayout>(
        RectLayout::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    label.Add<Text>(Text::Settings{.text = "HINT",
                                   .color = {1, 1, 1, 1},
                                   .fontSize = 48,
                                   .alignment = {HorizontalAlign::Center, VerticalAlign::Middle},
                                   .bold = true});
    // Finds the largest channel sum, at most 765 for pure white. The scan stays 10 pixels inside
    // the button's rectangle, clear of its edges.
    auto brightest = [&] {
        const Texture frame = backend->Capture(engine);
        int best = 0;
        for (int y = 850; y < 930; ++y)
            for (int x = 130; x < 410; ++x) {
                const Rgb p = At(frame, {float(x), float(y)});
                best = std::max(best, p.r + p.g + p.b);
            }
        return best;
    };
    const int active = brightest();
    button->SetInteractable(false);
    // The button's normal colour sums to only 51 + 153 + 102 = 306, so a value above 700 must come
    // from the white letters. This makes sure there is text to dim before the next line compares.
    EXPECT_GT(active, 700);
    EXPECT_LT(brightest(), active - 150);
}

TEST_F(SdlBackendTest, OnlyAChangedFrameIsDrawn) {
    // The first Present has no earlier picture to keep, so it must draw; the second finds nothing
    // changed.
    backend->Present(engine);
    EXPECT_TRUE(backend->LastPresentDrew());
    backend->Present(engine);
    EXPECT_FALSE(backend->LastPresentDrew());
    engine.Frame(1.0 / 60);  // a frame in which nothing changes
    EXPECT_FALSE(backend->LastPresentDrew());

    text->SetText("Tiles 142");
    backend->Present(engine);
    EXPECT_TRUE(backend->LastPresentDrew());
    // The backend is not told about the new colour. It has to notice the change by itself when it
    // presents.
    box->GetMaterial().SetColor("_Color", {0.1f, 0.9f, 0.1f, 1});
    backend->Present(engine);
    EXPECT_TRUE(backend->LastPresentDrew());
    // The redrawn part shows the new colour (the scene is redrawn only where it changed).
    EXPECT_GT(At(backend->Capture(engine), ScreenOf({-1.2f, 0, -0.75f})).g, 200);
    button->SetPressed(true);
    backend->Present(engine);
    EXPECT_TRUE(backend->LastPresentDrew());
    backend->Present(engine);
    EXPECT_FALSE(backend->LastPresentDrew());

    // Minimised: nothing is drawn; restored: drawn again even though nothing else changed.
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    // The backend learns that it is minimised only when it polls, so this must come before
    // Present.
    backend->Poll(engine);
    // A real change while minimised: it must not cause drawing until the window is restored.
    text->SetText("Tiles 140");
    backend->Present(engine);
    EXPECT_FALSE(backend->LastPresentDrew());
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    backend->Poll(engine);
    backend->Present(engine);
    EXPECT_TRUE(backend->LastPresentDrew());
}

// The bands of rows of the window's top 100 rows in which white ink shows left of x = 400: one per line of
// the label's text.
int LinesOfInk(const Texture& frame) {
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < 100; ++y) {
        bool ink = false;
        for (int x = 0; x < 400 && !ink; ++x)
            ink = At(frame, {static_cast<float>(x), static_cast<float>(y)}).r > 150;
        lines += ink && !inLine;
        inLine = ink;
    }
    return lines;
}

TEST_F(SdlBackendTest, ALongLabelWrapsToItsWidthAndALabelRedrawnAloneLooksAsInAWholeFrame) {
    if (!SdlFontRasterizer().Has(FontFace::Latin)) GTEST_SKIP() << "no Latin font installed";
    // A neighbour at the band's right end: drawn again where the label's part of the window reaches it, and
    // left as it is where it does not.
    TopLabel(engine, "Neighbour", 1, 1, 120, "Moves 12", 20, {HorizontalAlign::Right, VerticalAlign::Top});
    engine.FlushStarts();
    backend->Capture(engine);
    text->SetFontSize(20);
    text->SetText("Four words wrap here");
    RectLayout& layout = *text->Owner().Get<RectLayout>();
    layout.SetSizeWithCurrentAnchors(Axis::Horizontal, 110);
    const Texture alone = backend->Capture(engine);  // only the label's part of the window is drawn
    EXPECT_GE(LinesOfInk(alone), 2);
    Push(Window(SDL_WINDOWEVENT_EXPOSED));
    backend->Poll(engine);
    const Texture whole = backend->Capture(engine);
    ASSERT_EQ(whole.pixels.size(), alone.pixels.size());
    EXPECT_TRUE(whole.pixels == alone.pixels);

    // Wide enough again: one line; and the same text in the narrow label wraps as it did before.
    layout.SetSizeWithCurrentAnchors(Axis::Horizontal, 540);
    EXPECT_EQ(LinesOfInk(backend->Capture(engine)), 1);
    layout.SetSizeWithCurrentAnchors(Axis::Horizontal, 110);
    EXPECT_TRUE(backend->Capture(engine).pixels == alone.pixels);
    text->SetText("Four words wrap there");  // the narrow label's part alone, away from the neighbour
    const Texture changed = backend->Capture(engine);
    Push(Window(SDL_WINDOWEVENT_EXPOSED));
    backend->Poll(engine);
    EXPECT_TRUE(backend->Capture(engine).pixels == changed.pixels);
    EXPECT_FALSE(changed.pixels == alone.pixels);
}

TEST_F(SdlBackendTest, ALabelWhoseTextChangesLooksAsInAWholeFrame) {
    if (!SdlFontRasterizer().Has(FontFace::Latin)) GTEST_SKIP() << "no Latin font installed";
    // A clock's ticks: wider, narrower, elsewhere in the label. Only where the old text's ink was and where
    // the new one's goes is drawn again; what the old text left must go and all of the new one show. Over
    // the scene's background, then over a bar under the label that hides it (see-through, then opaque),
    // where the scene is not drawn again at all, and over a see-through bar over the scene's box, which
    // shows through.
    SceneObject& bar = engine.CreateObject("Bar");
    bar.Add<RectLayout>(RectLayout::Settings{
        .anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0, 0}, .sizeDelta = {0, 120}, .sortOrder = -1});
    Image& fill = bar.Add<Image>(Image::Settings{.sprite = nullptr, .color = {0.03f, 0.1f, 0.08f, 0.92f}});
    RectLayout& barLayout = *bar.Get<RectLayout>();
    RectLayout& labelLayout = *text->Owner().Get<RectLayout>();
    const float overTheBox = ScreenOf({0, 0, 0}).y - 60;
    for (const auto& [alpha, y] : {std::pair{0.0f, 0.0f}, {0.92f, 0.0f}, {1.0f, 0.0f}, {0.92f, overTheBox}}) {
        bar.SetActive(alpha > 0);
        fill.SetColor({0.03f, 0.1f, 0.08f, alpha});
        barLayout.SetAnchoredPosition({0, y});
        labelLayout.SetAnchoredPosition({0, y});
        backend->Capture(engine);
        for (const char* words : {"8", "1088", "7", "Tiles 144 and more"}) {
            text->SetText(words);
            const Texture alone = backend->Capture(engine);
            Push(Window(SDL_WINDOWEVENT_EXPOSED));
            backend->Poll(engine);
            const Texture whole = backend->Capture(engine);
            EXPECT_TRUE(whole.pixels == alone.pixels)
                << words << " over a bar of opacity " << alpha << " at " << y;
        }
    }
}

TEST_F(SdlBackendTest, EveryChangeOfAWidgetsLookIsDrawnAsInAWholeFrame) {
    if (!SdlFontRasterizer().Has(FontFace::Latin)) GTEST_SKIP() << "no Latin font installed";
    // Only the looks that changed are worked out again: each change, on its own or among many, must show,
    // and the partial frame must be the whole frame.
    Image& image = *button->Owner().Get<Image>();
    auto picture = std::make_shared<Texture>("icon", 16, 16, PackRgba(200, 180, 20));
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"a text", [&] { text->SetText("Tiles 143"); }},
        {"a text's colour",
         [&] {
             text->SetColor({1, 0.3f, 0.3f, 1});
         }},
        {"a font size", [&] { text->SetFontSize(30); }},
        {"an alignment",
         [&] {
             text->SetAlignment({HorizontalAlign::Left, VerticalAlign::Top});
         }},
        {"bold", [&] { text->SetBold(true); }},
        {"an image's colour",
         [&] {
             image.SetColor({0.5f, 0.5f, 1, 1});
         }},
        {"a picture", [&] { image.SetSprite(picture); }},
        {"a picture's pixels, in place",
         [&] {
             std::fill(picture->pixels.begin(), picture->pixels.end(), PackRgba(20, 60, 220));
             picture->MarkEdited();
         }},
        {"pressed", [&] { button->SetPressed(true); }},
        {"let go, under the pointer",
         [&] {
             button->SetPressed(false);
             button->SetHovered(true);
         }},
        {"not interactable", [&] { button->SetInteractable(false); }},
        {"its colours",
         [&] {
             button->SetColors({.disabled = {0.9f, 0.2f, 0.2f, 1}});
         }},
        {"a place",
         [&] {
             text->Owner().Get<RectLayout>()->SetAnchoredPosition({0, 30});
         }},
        {"many texts in one frame",
         [&] {
             for (int i = 0; i < 300; ++i) text->SetText(std::to_string(i));
         }},
        {"a new widget, then a text",
         [&] {
             TopLabel(engine, "Neighbour", 1, 1, 120, "Moves 12", 20,
                      {HorizontalAlign::Right, VerticalAlign::Top});
             text->SetText("Tiles 100");
         }},
    };
    backend->Capture(engine);
    for (const auto& step : steps) {
        const Texture before = backend->Capture(engine);
        step.change();
        const Texture alone = backend->Capture(engine);
        EXPECT_FALSE(alone.pixels == before.pixels) << step.name << " shows";
        Push(Window(SDL_WINDOWEVENT_EXPOSED));
        backend->Poll(engine);
        EXPECT_TRUE(backend->Capture(engine).pixels == alone.pixels) << step.name << " as in a whole frame";
    }
}

// Counts the times its object's renderer came on the screen.
class VisibilityProbe : public ComponentOf<VisibilityProbe> {
public:
    // Counts arrivals on the screen, not frames spent there.
    int times = 0;

protected:
    void OnBecameVisible() override { ++times; }
};

TEST_F(SdlBackendTest, PicturesAreUploadedAgainAfterTheRendererLostItsTextures) {
    // Draws once beforehand, so that there are pictures already uploaded when the reset arrives.
    backend->Present(engine);
    SDL_Event reset{};
    // SDL sends this event when the device was reset and the textures have to be made anew. Here
    // only the event is pushed, which is enough to put the backend on that path.
    reset.type = SDL_RENDER_DEVICE_RESET;
    Push(reset);
    backend->Poll(engine);
    // Nothing in the scene changed, yet the quad shows its picture again, and the box its colour.
    const Texture frame = backend->Capture(engine);
    EXPECT_LE(Distance(At(frame, ScreenOf({0.8f, 0, 0})), {0, 200, 0}), 10);
    EXPECT_LE(Distance(At(frame, ScreenOf({1.6f, 0, 0})), {0, 0, 220}), 10);
    EXPECT_LE(Distance(At(frame, ScreenOf({-1.2f, 0, -0.75f})), {230, 26, 26}), 6);
}

TEST_F(SdlBackendTest, APictureTurnedUpsideDownIsDrawnFromTheAtlasCopy) {
    // Not upright on the screen, the quad is drawn as triangles: its halves change sides.
    engine.FindRoot("Quad")->SetLocalRotation(Quat::FromEuler(0, 0, 180));
    backend->Present(engine);
    const Texture frame = backend->Capture(engine);
    EXPECT_LE(Distance(At(frame, ScreenOf({0.8f, 0, 0})), {0, 0, 220}), 10);
    EXPECT_LE(Distance(At(frame, ScreenOf({1.6f, 0, 0})), {0, 200, 0}), 10);
}

TEST_F(SdlBackendTest, APictureReplacedOnTheScreenIsLetGo) {
    Material& look = engine.FindRoot("Quad")->Get<Renderer>()->GetMaterial();
    const std::weak_ptr<const Texture> watch = look.MainTexture();
    backend->Present(engine);
    look.SetMainTexture(std::make_shared<Texture>("another", 8, 8, PackRgba(200, 180, 20)));
    backend->Present(engine);
    EXPECT_TRUE(watch.expired()) << "the window keeps no copy of a picture nothing draws";
    EXPECT_LE(Distance(At(backend->Capture(engine), ScreenOf({1.2f, 0, 0})), {200, 180, 20}), 10);
}

TEST_F(SdlBackendTest, ASpriteThatNoWidgetHoldsAnyMoreIsLetGo) {
    auto picture = std::make_shared<Texture>("promotion", 64, 64, PackRgba(200, 180, 20));
    const std::weak_ptr<const Texture> watch = picture;
    Image& image = *button->Owner().Get<Image>();
    image.SetSprite(std::move(picture));
    backend->Present(engine);
    image.SetSprite(nullptr);
    backend->Present(engine);  // a frame where only the button changed
    EXPECT_TRUE(watch.expired()) << "the window keeps no picture that nothing shows";
}

TEST_F(SdlBackendTest, ObjectsAreToldWhenTheirRendererComesOnTheScreen) {
    VisibilityProbe& seen = box->Owner().Add<VisibilityProbe>();
    SceneObject& behind = engine.CreateObject("Behind the camera");
    // The camera stands at z -10 and looks towards the box at z 0, so z -20 is behind it.
    behind.SetLocalPosition({0, 0, -20});
    behind.Add<Renderer>(
        Renderer::Settings{.shape = MeshShape::Box, .size = {1, 1, 1}, .material = box->GetMaterial()});
    VisibilityProbe& unseen = behind.Add<VisibilityProbe>();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(seen.times, 1);
    text->SetText("Tiles 142");  // a new frame, but the box stayed on the screen
    engine.Frame(1.0 / 60);
    EXPECT_EQ(seen.times, 1);
    box->SetVisible(false);
    // This frame has to run between hiding and showing, so that the box is seen to be gone and its
    // return counts as a second arrival.
    engine.Frame(1.0 / 60);
    box->SetVisible(true);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(seen.times, 2);
    EXPECT_EQ(unseen.times, 0);
}

TEST_F(SdlBackendTest, TheMouseIsTouchZeroOneStepPerFrame) {
    // Each call polls once, which stands for one frame of input.
    auto touches = [&] {
        backend->Poll(engine);
        return engine.GetInput().Touches();
    };
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    auto t = touches();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 0);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_EQ(t[0].position, (Vec2{100, 200}));
    // No event came in between, yet a button held down is still reported as a touch that rests.
    t = touches();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Stationary);
    // Two moves before a frame make one, at the last point.
    Push(Mouse(SDL_MOUSEMOTION, 110, 205));
    Push(Mouse(SDL_MOUSEMOTION, 120, 210));
    t = touches();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Moved);
    EXPECT_EQ(t[0].position, (Vec2{120, 210}));
    Push(Mouse(SDL_MOUSEBUTTONUP, 120, 210));
    t = touches();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    // Ended is reported for a single poll; after that the touch is gone.
    EXPECT_TRUE(touches().empty());

    // A quick click whose press and release come before one frame still begins, then ends.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40));
    Push(Mouse(SDL_MOUSEBUTTONUP, 30, 40));
    // Both events are already queued, but this poll reports only the press and keeps the release
    // for the next one. Otherwise a click shorter than a frame would never be seen as a touch that
    // begins.
    t = touches();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    t = touches();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
}

TEST_F(SdlBackendTest, ThePointerFollowsTheMouseWithOrWithoutAButtonAndGoesWhenItLeaves) {
    EXPECT_FALSE(engine.GetInput().Pointer());
    SDL_Event hover = Mouse(SDL_MOUSEMOTION, 50, 60);
    hover.motion.state = 0;
    Push(hover);
    backend->Poll(engine);
    EXPECT_EQ(engine.GetInput().Pointer(), (Vec2{50, 60}));
    EXPECT_TRUE(engine.GetInput().Touches().empty());  // a move without a button touches nothing
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 70, 80));
    Push(Mouse(SDL_MOUSEMOTION, 90, 100));
    backend->Poll(engine);
    EXPECT_EQ(engine.GetInput().Pointer(), (Vec2{90, 100}));
    Push(Window(SDL_WINDOWEVENT_LEAVE));
    backend->Poll(engine);
    EXPECT_FALSE(engine.GetInput().Pointer());
}

TEST_F(SdlBackendTest, TheGamesKeysReachTheEngineAndTheCursorCanBeAHand) {
    const std::pair<SDL_Keycode, Key> keys[] = {
        {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},     {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
        {SDLK_SPACE, Key::Space},   {SDLK_h, Key::H},          {SDLK_u, Key::U},
        {SDLK_z, Key::Z},           {SDLK_n, Key::N},          {SDLK_q, Key::Q},
        {SDLK_F1, Key::F1},         {SDLK_LCTRL, Key::Ctrl},   {SDLK_RCTRL, Key::Ctrl},
        {SDLK_AC_BACK, Key::Escape}};
    for (const auto& [sym, key] : keys) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = backend->WindowId();
        event.key.keysym.sym = sym;
        Push(event);
        backend->Poll(engine);
        EXPECT_TRUE(engine.GetInput().GetKey(key)) << SDL_GetKeyName(sym);
        event.type = SDL_KEYUP;
        Push(event);
        engine.GetInput().BeginFrame();
        backend->Poll(engine);
        EXPECT_FALSE(engine.GetInput().GetKey(key)) << SDL_GetKeyName(sym);
    }
    Application& application = engine.GetApplication();
    application.SetCursor(Cursor::Hand);
    EXPECT_EQ(application.CurrentCursor(), Cursor::Hand);
    application.SetCursor(Cursor::Arrow);
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
}

TEST_F(SdlBackendTest, AClickOnTheButtonClicksItThroughTheEngine) {
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });
    // The point (270, 890) is the middle of the button.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 270, 890));
    Push(Mouse(SDL_MOUSEBUTTONUP, 270, 890));
    engine.Frame(1.0 / 60);
    // The first frame delivers only the press. The release waits for the second frame, and the
    // click is counted there.
    EXPECT_TRUE(button->IsPressed());
    engine.Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlBackendTest, EscapeQuitAndResizeReachTheEngine) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = backend->WindowId();
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    engine.Frame(1.0 / 60);
    // GetKeyDown tells of the press itself, while GetKey, used after the release, tells whether
    // the key is held.
    EXPECT_TRUE(engine.GetInput().GetKeyDown(Key::Escape));
    // Only the type changes; the window and the key stay those of the press.
    key.type = SDL_KEYUP;
    Push(key);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(engine.GetInput().GetKey(Key::Escape));

    SDL_SetWindowSize(SDL_GetWindowFromID(backend->WindowId()), 320, 480);
    // The engine's screen takes the new size during the poll, so the checks have to come after it.
    backend->Poll(engine);
    EXPECT_EQ(engine.GetScreen().Width(), 320);
    EXPECT_EQ(engine.GetScreen().Height(), 480);
    const Texture small = backend->Capture(engine);
    EXPECT_EQ(small.width, 320);
    EXPECT_EQ(small.height, 480);

    // Checked beforehand, so that the later true can only come from the quit event. The event sets
    // a request and does not end the program itself.
    EXPECT_FALSE(engine.GetApplication().QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    backend->Poll(engine);
    EXPECT_TRUE(engine.GetApplication().QuitRequested());
}

TEST_F(SdlBackendTest, TinyAndHugeWindowsDraw) {
    SDL_Window* window = SDL_GetWindowFromID(backend->WindowId());
    // The sizes go from a single pixel to far larger than the first window. 540 by 960 must stay
    // last, because the check after the loop expects the fixture's size.
    for (auto [w, h] : {std::pair{64, 64}, std::pair{1, 1}, std::pair{3000, 2000}, std::pair{540, 960}}) {
        SDL_SetWindowSize(window, w, h);
        backend->Poll(engine);
        ASSERT_EQ(engine.GetScreen().Width(), w);
        const Texture frame = backend->Capture(engine);
        EXPECT_EQ(frame.width, w);
        EXPECT_EQ(frame.height, h);
    }
    // Back at the first size the frame is whole again (the box where it was).
    const Texture frame = backend->Capture(engine);
    EXPECT_LE(Distance(At(frame, ScreenOf({-1.2f, 0, -0.75f})), {230, 26, 26}), 6);
}

TEST_F(SdlBackendTest, WaitingForAnEventKeepsItForThePoll) {
    // With nothing queued, the wait gives up after its 0.01 s and says so.
    EXPECT_FALSE(backend->WaitForEvent(0.01));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 50, 60));
    EXPECT_TRUE(backend->WaitForEvent(1.0));
    // The press must still be in the queue after the wait; had the wait taken it out, this poll
    // would find no touch.
    backend->Poll(engine);
    ASSERT_EQ(engine.GetInput().TouchCount(), 1);
    EXPECT_EQ(engine.GetInput().Touches()[0].phase, TouchPhase::Began);
}

TEST_F(SdlBackendTest, AWindowToBeSeenFindsNoDisplayWhereOnlyAnOffScreenDriverRuns) {
    // The video runs on SDL's dummy driver here (the fixture's window is off-screen), as it would when SDL
    // fell back to its off-screen driver for a display that does not answer.
    const SdlBackend::Opened opened = SdlBackend::Create({.offscreen = false});
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.failure, WindowFailure::NoDisplay);
    // The reason has to name the driver that was found, so that the message explains why no window
    // can be seen.
    EXPECT_NE(opened.reason.find("dummy"), std::string::npos) << opened.reason;
    // The same driver is good enough for an offscreen window, even while the fixture's own is
    // open.
    EXPECT_TRUE(SdlBackend::Create({.width = 64, .height = 64, .offscreen = true}))
        << "an off-screen one opens";
}

TEST_F(SdlBackendTest, OnlyWebAndMailLinksAreOpened) {
    Application& app = engine.GetApplication();
    // Makes sure an opener is set, so that the refusals below come from the links themselves.
    ASSERT_TRUE(app.urlOpener);
    EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(app.OpenUrl("javascript:alert(1)"));
    // The right scheme is not enough: a line break inside the link gets it refused as well.
    EXPECT_FALSE(app.OpenUrl("https://example.org/\nrm"));
}

// The file holds the whole frame: decoded again, every pixel is the one on the screen.
TEST_F(SdlBackendTest, SavesTheFrameAsPng) {
    const std::string path = ::testing::TempDir() + "/frame-" + std::to_string(getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(backend->SaveScreenshot(engine, path, error)) << error;
    const Texture shown = backend->Capture(engine);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint32_t> read(static_cast<std::size_t>(image.width) * image.height);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr)) << image.message;
    std::remove(path.c_str());
    EXPECT_EQ(static_cast<int>(image.width), shown.width);
    EXPECT_EQ(static_cast<int>(image.height), shown.height);
    EXPECT_TRUE(read == shown.pixels) << "the decoded picture differs from the frame";
    EXPECT_FALSE(backend->SaveScreenshot(engine, "/nonexistent-dir/x.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace verdel::platform
