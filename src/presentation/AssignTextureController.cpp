/*
 * Finds the renderer to texture and puts the current list entry on its material. OnCreated
 * resolves the object by path if none was set, and OnStart fetches the renderer, activates the
 * object and shows entry 0.
 */
#include "AssignTextureController.hpp"

namespace verdel {

void AssignTextureController::OnCreated() {
    if (settings_.textureObject) return;
    textureObjectXform_ = Owner().Find(settings_.textureObjectPath);
    if (textureObjectXform_) settings_.textureObject = textureObjectXform_;
}

void AssignTextureController::OnStart() {
    if (!settings_.textureObject) return;
    objRenderer_ = settings_.textureObject->Get<platform::Renderer>();
    // Switched on even when the list is empty, so an object that was inactive becomes active at
    // start.
    settings_.textureObject->SetActive(true);
    if (!settings_.textureImages.empty()) AssignTexture(0);
}

void AssignTextureController::ApplyCurrentTexture() {
    if (currentIndex_ < 0 || currentIndex_ >= GetTextureListLength()) return;
    SetRendererTexture(objRenderer_.get(), settings_.textureImages[static_cast<std::size_t>(currentIndex_)]);
}

void AssignTextureController::SetRendererTexture(platform::Renderer* renderer,
                                                 const platform::TexturePtr& poster) {
    // An empty entry leaves the previous picture in place.
    if (!renderer || !poster) return;
    renderer->GetMaterial().SetMainTexture(poster);
}

}  // namespace verdel
