// Keeps the game screen fitted to the window: when the screen size changes, the HUD is laid out for it
// (bars in portrait, columns in landscape; see HudLayout), the camera moves so the whole board shows in the
// space the HUD leaves, and the head picture goes to its strip.
#pragma once

#include <vector>

#include "board/LayoutBoardManager.hpp"
#include "platform/Camera.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Text.hpp"
#include "scene/Hud.hpp"
#include "scene/HudLayout.hpp"

namespace verdel::scene {

class ScreenFitter : public platform::ComponentOf<ScreenFitter> {
public:
    struct Settings {
        platform::Ref<platform::Camera> camera;
        platform::Ref<LayoutBoardManager> board;
        platform::Ref<platform::SceneObject> head{};  // the head picture's quad, placed on its strip
        HudHandles hud{};
    };
    ScreenFitter() = default;
    explicit ScreenFitter(Settings settings) : settings_(std::move(settings)) {}

    // Fits now, whatever the size was before.
    void Refit();

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.camera);
        visit(settings_.board);
        visit(settings_.head);
        HudHandles& hud = settings_.hud;
        visit(hud.remaining);
        visit(hud.pairs);
        visit(hud.duration);
        visit(hud.moves);
        visit(hud.pause);
        visit(hud.hint);
        visit(hud.undo);
        visit(hud.redeal);
        visit(hud.newGame);
        visit(hud.counterBar);
        visit(hud.buttonBar);
        visit(hud.cells);
        visit(hud.buttons);
        visit(hud.captions);
        visit(hud.values);
        visit(hud.buttonLabels);
    }

protected:
    void OnStart() override { Refit(); }
    void OnFrame() override;

private:
    void PlaceHead(const HudLayout::Box& strip);

    Settings settings_;
    int width_ = 0, height_ = 0;
    LayoutBoardManager::BoardTilingStyle style_ = LayoutBoardManager::BoardTilingStyle::Pyramid;
};

}  // namespace verdel::scene
