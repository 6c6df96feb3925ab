// Holds a list of colours (with a parallel list of emission colours) and shows the current entry on the
// material of a renderer. Tiles index the list by their status.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Renderer.hpp"
#include "platform/SceneObject.hpp"

namespace verdel {

class AssignColorController : public platform::ComponentOf<AssignColorController> {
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
    void AssignColor(int idx);
    void GoNext(bool randomized);
    void GoPrevious(bool randomized);
    void ApplyCurrentColor();
    int GetColorListLength() const { return static_cast<int>(settings_.colors.size()); }
    int GetCurrentIndex() const { return currentIndex_; }

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.materialObject);
        visit(objRenderer_);
    }

protected:
    void OnCreated() override;
    void OnStart() override;

private:
    void SetColor(platform::Renderer* rdr, platform::Color clr);
    void SetEmissionColor(platform::Renderer* rdr, platform::Color clr);
    int Count() const { return GetColorListLength(); }

    Settings settings_;
    int currentIndex_ = -1;
    platform::Ref<platform::Renderer> objRenderer_;
};

}  // namespace verdel
