// The overlay of a button that cannot be pressed: it follows the button's interactable flag frame by frame.
#include "ui/ButtonNonInteractableImage.hpp"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.hpp"
#include "ui/ScreenWidgets.hpp"

namespace verdel {
namespace {

// Button and overlay share one rectangle, so the counted clicks also show whether a touch reaches
// the button beneath a hidden image.
TEST(ButtonNonInteractableImage, ShowsItsImageFromTheFrameAfterTheButtonStopsBeingInteractable) {
    platform::Engine engine(1);
    platform::HeadlessBackend backend;
    const platform::PixelRect rect{20, 20, 100, 60};
    platform::Button& button = testing::PlacedButton(engine, "Hint", rect);
    int clicks = 0;
    button.OnClick().Add([&clicks] { ++clicks; });
    platform::SceneObject& overlay = testing::PlacedObject(engine, "HintGreyed", rect);
    platform::Image& image = overlay.Add<platform::Image>();
    overlay.Add<ButtonNonInteractableImage>(ButtonNonInteractableImage::Settings{.btnFollowed = button});

    backend.RunFrames(engine, 1);
    EXPECT_FALSE(image.Enabled());
    backend.TouchAt(testing::Centre(rect));
    backend.RunFrames(engine, 2);
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    // No frame has run since the flag changed, and the overlay looks at the button only in its
    // frame step, so the image must still be off here.
    EXPECT_FALSE(image.Enabled()) << "not before the next frame";
    backend.TouchAt(testing::Centre(rect));
    backend.RunFrames(engine, 1);
    EXPECT_TRUE(image.Enabled());
    // With the frame above this makes two, as many as the first touch was given, so an unchanged
    // count means a refused click and not a late one.
    backend.RunFrames(engine, 1);
    EXPECT_EQ(clicks, 1) << "a button that is not interactable is not clicked";

    button.SetInteractable(true);
    backend.RunFrames(engine, 1);
    EXPECT_FALSE(image.Enabled());

    // Without the button the image keeps the state it had.
    button.SetInteractable(false);
    // The button is destroyed while switched off and before a frame could show that. An overlay
    // still reading the old flag would turn its image on.
    engine.DestroyNow(button.Owner());
    backend.RunFrames(engine, 1);
    EXPECT_FALSE(image.Enabled());
}

}  // namespace
}  // namespace verdel
