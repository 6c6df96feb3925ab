#include "AssignColorController.hpp"

#include "ListStepping.hpp"
#include "platform/Engine.hpp"

namespace verdel {

void AssignColorController::OnCreated() {
    if (settings_.materialObject) return;
    if (platform::SceneObject* found = Owner().Find(settings_.materialObjectPath))
        settings_.materialObject = found;
}

void AssignColorController::OnStart() {
    if (!settings_.materialObject) return;
    objRenderer_ = settings_.materialObject->Get<platform::Renderer>();
    if (!settings_.colors.empty()) AssignColor(0);
}

void AssignColorController::AssignColor(int idx) {
    if (idx < 0 || idx >= Count()) return;
    currentIndex_ = idx;
    ApplyCurrentColor();
}

void AssignColorController::GoNext(bool randomized) {
    if (Count() == 0) return;
    currentIndex_ =
        SteppedIndex(currentIndex_, Count(), +1, randomized, settings_.loopAround, GetEngine().GetRandom());
    ApplyCurrentColor();
}

void AssignColorController::GoPrevious(bool randomized) {
    if (Count() == 0) return;
    currentIndex_ =
        SteppedIndex(currentIndex_, Count(), -1, randomized, settings_.loopAround, GetEngine().GetRandom());
    ApplyCurrentColor();
}

void AssignColorController::ApplyCurrentColor() {
    if (settings_.colors.empty() || currentIndex_ < 0) return;
    const auto index = static_cast<std::size_t>(currentIndex_);
    if (index < settings_.colors.size()) SetColor(objRenderer_.get(), settings_.colors[index]);
    // An entry without an emission colour leaves the emission as it was.
    if (index < settings_.emissionColors.size())
        SetEmissionColor(objRenderer_.get(), settings_.emissionColors[index]);
}

void AssignColorController::SetColor(platform::Renderer* rdr, platform::Color clr) {
    if (!rdr || !rdr->GetMaterial().HasProperty("_Color")) return;
    rdr->GetMaterial().SetColor("_Color", clr);
}

void AssignColorController::SetEmissionColor(platform::Renderer* rdr, platform::Color clr) {
    if (!rdr) return;
    platform::Material& material = rdr->GetMaterial();
    // The keyword is only tested: emission shows only where the material asset switched it on.
    if (!material.IsKeywordEnabled("_EMISSION") || !material.HasProperty("_EmissionColor")) return;
    material.SetColor("_EmissionColor", clr);
}

}  // namespace verdel
