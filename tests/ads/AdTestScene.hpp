// Pieces the promotion tests share: named one-colour pictures, the tap on a widget where the player sees
// it, and frames of a quarter second, which add up exactly so the clocks land on whole seconds to the bit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/RectLayout.hpp"
#include "platform/Texture.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "ui/ScreenWidgets.hpp"

namespace verdel::testing {

inline constexpr double kAdFrame = 0.25;

inline platform::TexturePtr Picture(std::string name) {
    return std::make_shared<platform::Texture>(std::move(name), 4, 2, platform::PackRgba(40, 90, 160));
}

// The name of the picture an image shows, "" for none.
inline std::string Shown(const platform::Image& image) {
    return image.GetSprite() ? image.GetSprite()->name : "";
}

// An engine with a screen of the given size and the headless backend that runs its frames.
struct AdEngine {
    explicit AdEngine(int width = 600, int height = 960) : engine(7) {
        engine.GetScreen().SetSize(width, height);
        engine.GetApplication().urlOpener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }
    void Frames(int count) { backend.RunFrames(engine, count, kAdFrame); }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kAdFrame)); }
    double Now() { return engine.GetTime().RealTimeSinceStartup(); }
    // A tap in the middle of the widget's rectangle as it is on the screen now, and the two frames it takes.
    void Tap(const platform::Component& widget) {
        backend.TouchAt(Centre(widget.Owner().Get<platform::RectLayout>()->ScreenRect()));
        Frames(2);
    }

    platform::Engine engine;
    platform::HeadlessBackend backend;
    std::vector<std::string> opened;  // the links the player opened
};

}  // namespace verdel::testing
