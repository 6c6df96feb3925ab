// Shows one texture of a list on a renderer and replaces it by another, drawn at random or taken in list
// order: at start, every `period` seconds of game time, and whenever asked. The head picture uses one.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/LazyTexture.hpp"
#include "platform/Ref.hpp"
#include "platform/Renderer.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Texture.hpp"

namespace verdel {

class RandomizedTexture : public platform::ComponentOf<RandomizedTexture> {
public:
    struct Settings {
        // Whose renderer shows the texture; unset: the component's own object.
        platform::Ref<platform::SceneObject> subject{};
        // An entry made on demand is made when it is shown, and let go when another replaces it.
        std::vector<platform::LazyTexture> textureList{};
        bool applyOnStart = true;  // choose and show a texture at start
        bool sequential = false;   // list order (true) or a uniform random draw (false)
        float period = 0;          // seconds of game time between automatic choices; 0 or less: never
    };
    RandomizedTexture() = default;
    explicit RandomizedTexture(Settings settings) : settings_(std::move(settings)) {}

    // Takes the next entry (list order) or draws one (the last may come again) and shows it. The index moves
    // even when there is no renderer or the entry is empty; an empty list changes nothing.
    void ChooseAndApplyTexture();
    void SetRandom() { settings_.sequential = false; }
    // List order goes on from the entry shown last, also after a random draw.
    void SetSequential() { settings_.sequential = true; }
    // The entry chosen last.
    int GetCurrentIndex() const { return currentIndex_; }

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.subject);
        visit(rendererTexture_);
    }

protected:
    void OnCreated() override;
    void OnStart() override;

private:
    void SetRendererTexture(platform::Renderer* renderer, const platform::TexturePtr& poster);

    Settings settings_;
    // 0 until start sets it to the last entry, so that list order begins with entry 0 there and with
    // entry 1 for a choice made before start.
    int currentIndex_ = 0;
    platform::Ref<platform::Renderer> rendererTexture_;
};

}  // namespace verdel
