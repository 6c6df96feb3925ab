// Holds a list of textures and shows the current entry as the main texture of a renderer's material.
// A tile's face engraving carries one whose list holds every tile face.
#pragma once

#include <string>
#include <vector>

#include "platform/Ref.hpp"
#include "platform/Renderer.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Texture.hpp"
#include "presentation/ListCyclingController.hpp"

namespace verdel {

class AssignTextureController : public platform::ComponentOf<AssignTextureController, ListCyclingController> {
public:
    struct Settings {
        platform::Ref<platform::SceneObject> textureObject;  // whose renderer gets the textures
        std::string textureObjectPath;                       // descendant to use when textureObject is unset
        std::vector<platform::TexturePtr> textureImages;
        bool loopAround = false;
    };
    AssignTextureController() = default;
    explicit AssignTextureController(Settings settings) : settings_(std::move(settings)) {}

    // Makes idx current and shows it; an index outside the list does nothing.
    void AssignTexture(int idx) { AssignIndex(idx); }
    void GoNext(bool randomized) { Step(+1, randomized); }
    void GoPrevious(bool randomized) { Step(-1, randomized); }
    virtual void ApplyCurrentTexture();
    int GetTextureListLength() const { return static_cast<int>(settings_.textureImages.size()); }

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.textureObject);
        visit(textureObjectXform_);
        visit(objRenderer_);
    }

protected:
    void OnCreated() override;
    void OnStart() override;
    int ListLength() const override { return GetTextureListLength(); }
    bool LoopAround() const override { return settings_.loopAround; }
    void ShowCurrent() override { ApplyCurrentTexture(); }
    void SetRendererTexture(platform::Renderer* renderer, const platform::TexturePtr& poster);

    Settings settings_;
    platform::Ref<platform::SceneObject> textureObjectXform_;  // result of the path look-up
    platform::Ref<platform::Renderer> objRenderer_;
};

}  // namespace verdel
