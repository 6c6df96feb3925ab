/*
 * Finds the renderer to colour and writes the current list entry into its material. OnCreated
 * settles the target object, OnStart takes its renderer and shows entry 0, and later index changes
 * arrive through ApplyCurrentColor.
 */
#include "AssignColorController.hpp"

#include "platform/Engine.hpp"

namespace verdel {

void AssignColorController::OnCreated() {
    // An object set directly wins over the path.
    if (settings_.materialObject) return;
    if (platform::SceneObject* found = Owner().Find(settings_.materialObjectPath))
        settings_.materialObject = found;
}

void AssignColorController::OnStart() {
    if (!settings_.materialObject) return;
    // Until this has run the reference is empty, and the setters below do nothing with a null
    // renderer.
    objRenderer_ = settings_.materialObject->Get<platform::Renderer>();
    if (!settings_.colors.empty()) AssignColor(0);
}

void AssignColorController::ApplyCurrentColor() {
    // The index is -1 until an entry is first chosen.
    if (settings_.colors.empty() || currentIndex_ < 0) return;
    const auto index = static_cast<std::size_t>(currentIndex_);
    if (index < settings_.colors.size()) SetColor(objRenderer_.get(), settings_.colors[index]);
    // An entry without an emission colour leaves the emission as it was.
    if (index < settings_.emissionColors.size())
        SetEmissionColor(objRenderer_.get(), settings_.emissionColors[index]);
}

void AssignColorController::SetColor(platform::Renderer* renderer, platform::Color color) {
    // Materials without the property are left as they are.
    if (!renderer || !renderer->GetMaterial().HasProperty("_Color")) return;
    renderer->GetMaterial().SetColor("_Color", color);
}

void AssignColorController::SetEmissionColor(platform::Renderer* renderer, platform::Color color) {
    if (!renderer) return;
    platform::Material& material = renderer->GetMaterial();
    // The keyword is only tested: emission shows only where the material asset switched it on.
    if (!material.IsKeywordEnabled("_EMISSION") || !material.HasProperty("_EmissionColor")) return;
    material.SetColor("_EmissionColor", color);
}

}  // namespace verdel
