// Holds a list of colours (with a parallel list of emission colours) and shows the current entry on the
// material of a renderer. Tiles index the list by their status.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Renderer.hpp"
#include "platform/SceneObject.hpp"
#include "presentation/ListCyclingController.hpp"

namespace verdel {

class AssignColorController : public platform::ComponentOf<AssignColorController, ListCyclingController> {
public:
    struct Settings {
        platform::Ref<platform::SceneObject> materialObject;  // whose renderer gets the colours
        std::string materialObjectPath;  // descendant to use when materialObject is unset
        std::vector<platform::Color> colors;
        std::vector<platform::Color> emissionColors;  // parallel to colors; may be shorter or longer
        bool loopAround = false;
    };
    AssignColorController() = default;
    explicit AssignColorController(Settings settings) : settings_(std::move(settings)) {}

    // Makes idx current and shows it; an index outside the list does nothing at all.
    void AssignColor(int idx) { AssignIndex(idx); }
    void GoNext(bool randomized) { Step(+1, randomized); }
    void GoPrevious(bool randomized) { Step(-1, randomized); }
    void ApplyCurrentColor();
    int GetColorListLength() const { return static_cast<int>(settings_.colors.size()); }

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.materialObject);
        visit(objRenderer_);
    }

protected:
    void OnCreated() override;
    void OnStart() override;
    int ListLength() const override { return GetColorListLength(); }
    bool LoopAround() const override { return settings_.loopAround; }
    void ShowCurrent() override { ApplyCurrentColor(); }

private:
    void SetColor(platform::Renderer* renderer, platform::Color color);
    void SetEmissionColor(platform::Renderer* renderer, platform::Color color);

    Settings settings_;
    platform::Ref<platform::Renderer> objRenderer_;
};

}  // namespace verdel
