// Keeps the game screen fitted to the window: when the screen size changes, the camera moves so the whole
// board shows between the HUD bars, and the HUD's text grows or shrinks with the bars.
#pragma once

#include <vector>

#include "board/LayoutBoardManager.hpp"
#include "platform/Camera.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Text.hpp"

namespace verdel::scene {

class ScreenFitter : public platform::ComponentOf<ScreenFitter> {
public:
    struct Settings {
        platform::Ref<platform::Camera> camera;
        platform::Ref<LayoutBoardManager> board;
        float barShare = 0;   // share of the screen height each HUD bar takes, top and bottom
        float headShare = 0;  // share of the screen height the head picture takes, under the top bar
        platform::Ref<platform::SceneObject> head{};  // the head picture's quad, placed on its strip
        std::vector<platform::Ref<platform::Text>> captions;
        std::vector<platform::Ref<platform::Text>> values;
        std::vector<platform::Ref<platform::Text>> buttonLabels;
    };
    ScreenFitter() = default;
    explicit ScreenFitter(Settings settings) : settings_(std::move(settings)) {}

    // Fits now, whatever the size was before.
    void Refit();

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.camera);
        visit(settings_.board);
        visit(settings_.head);
        visit(settings_.captions);
        visit(settings_.values);
        visit(settings_.buttonLabels);
    }

protected:
    void OnStart() override { Refit(); }
    void OnFrame() override;

private:
    void PlaceHead();

    Settings settings_;
    int width_ = 0, height_ = 0;
    LayoutBoardManager::BoardTilingStyle style_ = LayoutBoardManager::BoardTilingStyle::Pyramid;
};

}  // namespace verdel::scene
