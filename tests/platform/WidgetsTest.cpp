// Screen widgets: layout rectangles through the hierarchy, buttons, and touches routed to buttons.
#include <gtest/gtest.h>

#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/RectLayout.hpp"
#include "platform/WidgetInput.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace verdel::platform {
namespace {

class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() { engine.GetScreen().SetSize(540, 960); }

    // A button at a fixed place on the screen: anchored and pivoted at the top-left.
    Button& MakeButton(const char* name, PixelRect rect, SceneObject* parent = nullptr) {
        SceneObject& object = engine.CreateObject(name, parent);
        object.Add<RectLayout>(
            RectLayout::Settings{{0, 0}, {0, 0}, {0, 0}, {rect.x, rect.y}, {rect.width, rect.height}});
        object.Add<Image>();
        Button& button = object.Add<Button>();
        button.OnClick().Add([this, name] { clicks.push_back(name); });
        return button;
    }

    Engine engine{1};
    std::vector<std::string> clicks;
};

// Stands for the scene's own touch handling: notes, frame by frame, whether a touch reached the scene
// (the engine's input step gives touches to the widgets first and keeps the ones they take).
class TouchRouter : public ComponentOf<TouchRouter> {
public:
    std::vector<bool> taken;  // per frame: true when the scene saw no touch

protected:
    void OnFrame() override { taken.push_back(GetEngine().GetInput().TouchCount() == 0); }
};

TEST_F(WidgetsTest, NestedLayoutOnThePortraitScreen) {
    // A bottom bar stretched across the screen, 200 px high, and a centred 100x50 button in it moved 10 px
    // right and 20 px down.
    SceneObject& bar = engine.CreateObject("bar");
    RectLayout& barLayout =
        bar.Add<RectLayout>(RectLayout::Settings{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}});
    SceneObject& child = bar.CreateChild("child");
    RectLayout& childLayout = child.Add<RectLayout>(
        RectLayout::Settings{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}});

    EXPECT_EQ(barLayout.ScreenRect(), (PixelRect{0, 760, 540, 200}));
    EXPECT_EQ(childLayout.ScreenRect(), (PixelRect{270 - 50 + 10, 860 - 25 + 20, 100, 50}));
    EXPECT_EQ(childLayout.Rect(), (PixelRect{-50, -25, 100, 50}));

    engine.GetScreen().SetSize(960, 540);  // the layout follows the screen
    EXPECT_EQ(childLayout.ScreenRect(), (PixelRect{480 - 50 + 10, 440 - 25 + 20, 100, 50}));
}

TEST_F(WidgetsTest, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
    SceneObject& panel = engine.CreateObject("panel");
    RectLayout& layout =
        panel.Add<RectLayout>(RectLayout::Settings{{0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    layout.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
    layout.SetSizeWithCurrentAnchors(Axis::Vertical, 100);

    EXPECT_EQ(layout.AnchorMin(), (Vec2{0.25f, 0}));
    EXPECT_EQ(layout.AnchorMax(), (Vec2{0.75f, 1}));
    EXPECT_EQ(layout.SizeDelta(), (Vec2{300 - 270, 100 - 960}));
    EXPECT_EQ(layout.ScreenRect(), (PixelRect{120, 430, 300, 100}));
}

TEST_F(WidgetsTest, NonInteractableButtonDoesNotInvokeItsHook) {
    Button& button = MakeButton("ok", {0, 0, 100, 100});
    button.SetInteractable(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(button.CurrentColor(), button.Colors().disabled);
    button.SetInteractable(true);
    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(WidgetsTest, TouchesReachTheTopmostWidget) {
    struct Case {
        const char* what;
        Vec2 down, up;
        bool withPanel;  // a panel over the "under" button
        bool taken;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {"tap on a button", {50, 50}, {50, 50}, false, true, {"ok"}},
        {"tap on the later of two overlapping buttons", {150, 50}, {150, 50}, false, true, {"over"}},
        {"release outside the pressed button", {50, 50}, {300, 300}, false, true, {}},
        {"press outside, release on a button", {300, 300}, {50, 50}, false, false, {}},
        {"tap outside every widget", {300, 300}, {300, 300}, false, false, {}},
        {"tap on a panel over a button", {50, 50}, {50, 50}, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        SceneObject& root = engine.CreateObject("ui");
        MakeButton("ok", {0, 0, 100, 100}, &root);
        MakeButton("under", {120, 0, 100, 100}, &root);
        MakeButton("over", {140, 0, 100, 100}, &root);
        if (c.withPanel) {
            SceneObject& panel = root.CreateChild("panel");
            panel.Add<RectLayout>(RectLayout::Settings{{0, 0}, {1, 1}, {0, 0}, {}, {0, 0}});
            panel.Add<Image>(Image::Settings{nullptr, {0, 0, 0, 0.5f}, true});
        }
        TouchRouter& router = engine.CreateObject("router").Add<TouchRouter>();
        HeadlessBackend backend;
        backend.BeginTouch(0, c.down);
        backend.EndTouch(0, c.up);
        backend.RunFrames(engine, 3);

        EXPECT_EQ(router.taken, (std::vector<bool>{c.taken, c.taken, true}));
        EXPECT_EQ(clicks, c.clicks);
        engine.DestroyNow(root);
        engine.DestroyNow(router.Owner());
    }
}

TEST_F(WidgetsTest, PressedLookLastsWhileTheTouchIsOnTheButton) {
    Button& button = MakeButton("ok", {0, 0, 100, 100});
    TouchRouter& router = engine.CreateObject("router").Add<TouchRouter>();
    HeadlessBackend backend;
    backend.BeginTouch(0, {50, 50});
    backend.MoveTouch(0, {200, 50});
    backend.MoveTouch(0, {60, 50});
    backend.EndTouch(0, {60, 50});
    std::vector<bool> pressed;
    for (int i = 0; i < 4; ++i) {
        backend.RunFrames(engine, 1);
        pressed.push_back(button.IsPressed());
    }
    EXPECT_EQ(pressed, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
    EXPECT_EQ(router.taken, (std::vector<bool>(4, true)));
}

// A root with a higher sort order draws over, and takes the touches before, roots that entered the scene
// after it (views kept across scene loads stay on top of the new scene's widgets).
TEST_F(WidgetsTest, ARootsSortOrderPutsItOverLaterRoots) {
    SceneObject& kept = engine.CreateObject("kept");
    kept.Add<RectLayout>(
        RectLayout::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}, .sortOrder = 10});
    MakeButton("kept button", {0, 0, 100, 100}, &kept);
    SceneObject& later = engine.CreateObject("later");
    later.Add<RectLayout>(
        RectLayout::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    MakeButton("later button", {0, 0, 100, 100}, &later);
    const std::vector<RectLayout*> order = RectLayout::InDrawOrder(engine);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back()->Owner().Name(), "kept button");
    HeadlessBackend backend;
    backend.TouchAt({50, 50});
    backend.RunFrames(engine, 2);
    EXPECT_EQ(clicks, std::vector<std::string>{"kept button"});
}

// The drawing order is kept between calls: it must follow every change that moves it.
TEST_F(WidgetsTest, TheDrawingOrderFollowsWidgetsMadeDestroyedSwitchedAndMoved) {
    const auto order = [&] {
        std::string names;
        for (const RectLayout* layout : RectLayout::InDrawOrder(engine)) names += layout->Owner().Name();
        return names;
    };
    SceneObject& a = MakeButton("A", {0, 0, 10, 10}).Owner();
    SceneObject& b = MakeButton("B", {0, 0, 10, 10}).Owner();
    SceneObject& c = MakeButton("C", {0, 0, 10, 10}, &a).Owner();
    engine.FlushStarts();
    EXPECT_EQ(order(), "ACB");
    EXPECT_EQ(order(), "ACB");  // asked again with nothing changed
    a.SetActive(false);
    EXPECT_EQ(order(), "B");
    a.SetActive(true);
    EXPECT_EQ(order(), "ACB");
    c.SetParent(&b);
    EXPECT_EQ(order(), "ABC");
    MakeButton("D", {0, 0, 10, 10}, &a);
    EXPECT_EQ(order(), "ADBC");
    engine.DestroyNow(b);
    EXPECT_EQ(order(), "AD");
    SceneObject& plain = engine.CreateObject("E");
    EXPECT_EQ(order(), "AD");
    plain.Add<RectLayout>();
    EXPECT_EQ(order(), "ADE");
}

// Stands for a scene component that points at something under the mouse pointer: it asks for the hand.
class HandAsker : public ComponentOf<HandAsker> {
public:
    bool asking = false;

protected:
    void OnFrame() override {
        if (asking) GetEngine().GetApplication().RequestCursor(Cursor::Hand);
    }
};

// Under a pointer that stays where it is, the widget hovered is the one there now: after a widget moved,
// the screen's size changed, a panel came over it or stopped taking touches.
TEST_F(WidgetsTest, UnderAStillPointerTheButtonHoveredIsTheOneThereNow) {
    Button& ok = MakeButton("ok", {0, 0, 100, 100});
    SceneObject& panel = engine.CreateObject("panel");
    RectLayout& cover =
        panel.Add<RectLayout>(RectLayout::Settings{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    Image& coverImage = panel.Add<Image>();
    panel.SetActive(false);
    HeadlessBackend backend;
    backend.MovePointer({50, 50});
    const auto hovered = [&] {
        backend.RunFrames(engine, 1);
        return ok.IsHovered();
    };
    RectLayout& layout = *ok.Owner().Get<RectLayout>();
    EXPECT_TRUE(hovered());
    layout.SetAnchoredPosition({200, 0});
    EXPECT_FALSE(hovered()) << "it moved away";
    layout.SetAnchoredPosition({0, 0});
    EXPECT_TRUE(hovered()) << "it came back";
    // Anchored to the screen's middle: the screen's size moves it.
    layout.SetAnchorMin({0.5f, 0.5f});
    layout.SetAnchorMax({0.5f, 0.5f});
    layout.SetAnchoredPosition({-50, -50});
    engine.GetScreen().SetSize(100, 100);
    EXPECT_TRUE(hovered());
    engine.GetScreen().SetSize(400, 400);
    EXPECT_FALSE(hovered()) << "the screen grew";
    engine.GetScreen().SetSize(100, 100);
    EXPECT_TRUE(hovered());
    panel.SetActive(true);
    EXPECT_FALSE(hovered()) << "a panel covers it";
    coverImage.SetTakesTouches(false);
    EXPECT_TRUE(hovered()) << "the panel takes no touches";
    cover.SetSizeDelta({0, 0});
    coverImage.SetTakesTouches(true);
    EXPECT_TRUE(hovered()) << "the panel shrank to nothing";
}

// The pointer over a button that can be pressed lightens it and shows the hand; over one that cannot, or
// over another widget, the arrow, whatever the scene under it asks for; off the widgets, the scene's wish of
// the frame, which lapses when it stops asking.
TEST_F(WidgetsTest, ThePointerLightensAButtonThatCanBePressedAndShowsTheHandOverIt) {
    Button& ok = MakeButton("ok", {0, 0, 100, 100});
    ok.SetColors({.normal = {0.2f, 0.5f, 0.4f, 1}});
    Button& off = MakeButton("off", {120, 0, 100, 100});
    off.SetInteractable(false);
    SceneObject& panel = engine.CreateObject("panel");
    panel.Add<RectLayout>(RectLayout::Settings{{0, 0}, {0, 0}, {0, 0}, {0, 200}, {100, 100}});
    panel.Add<Image>();
    HandAsker& scene = engine.CreateObject("scene").Add<HandAsker>();
    HeadlessBackend backend;
    const auto pointAt = [&](Vec2 point) {
        backend.MovePointer(point);
        backend.RunFrames(engine, 1);
        return engine.GetApplication().CurrentCursor();
    };
    const Color normal = ok.CurrentColor();

    EXPECT_EQ(pointAt({50, 50}), Cursor::Hand);
    EXPECT_TRUE(ok.IsHovered());
    EXPECT_GT(ok.CurrentColor().r, normal.r + 0.05f);
    EXPECT_GT(ok.CurrentColor().b, normal.b + 0.05f);
    EXPECT_EQ(engine.GetWidgetInput().HoveredButton(), &ok);
    ok.SetInteractable(false);
    backend.RunFrames(engine, 1);
    EXPECT_EQ(engine.GetApplication().CurrentCursor(), Cursor::Arrow) << "it stopped taking clicks";
    ok.SetInteractable(true);

    scene.asking = true;
    EXPECT_EQ(pointAt({170, 50}), Cursor::Arrow);
    EXPECT_FALSE(ok.IsHovered());
    EXPECT_FALSE(off.IsHovered());
    EXPECT_EQ(pointAt({50, 250}), Cursor::Arrow) << "a panel is no button";
    EXPECT_TRUE(engine.GetWidgetInput().PointerOnWidget());
    EXPECT_EQ(pointAt({300, 500}), Cursor::Hand) << "off the widgets the scene decides";
    scene.asking = false;
    backend.RunFrames(engine, 1);
    EXPECT_EQ(engine.GetApplication().CurrentCursor(), Cursor::Arrow);
    EXPECT_EQ(ok.CurrentColor(), normal);
}

}  // namespace
}  // namespace verdel::platform
