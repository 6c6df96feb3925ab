#include "RandomizedTexture.hpp"

#include "platform/Engine.hpp"

namespace verdel {

void RandomizedTexture::OnCreated() {
    if (!settings_.subject) settings_.subject = Owner();
    rendererTexture_ = settings_.subject->Get<platform::Renderer>();
}

void RandomizedTexture::OnStart() {
    // Without a renderer or a texture there is nothing to show, now or later.
    if (!rendererTexture_ || settings_.textureList.empty()) return;
    // With four entries the index starts at 3, so the first choice in list order gives (3 + 1) % 4
    // = 0.
    currentIndex_ = static_cast<int>(settings_.textureList.size()) - 1;
    if (settings_.applyOnStart) ChooseAndApplyTexture();
    if (settings_.period > 0)
        InvokeRepeating(
            "ChooseAndApplyTexture", [this] { ChooseAndApplyTexture(); }, settings_.period, settings_.period);
}

void RandomizedTexture::ChooseAndApplyTexture() {
    const int count = static_cast<int>(settings_.textureList.size());
    if (count == 0) return;
    if (settings_.sequential)
        currentIndex_ = (currentIndex_ + 1) % count;
    else
        currentIndex_ = GetEngine().GetRandom().Range(0, count);
    if (!rendererTexture_) return;  // nothing to make the picture for
    SetRendererTexture(rendererTexture_.get(),
                       settings_.textureList[static_cast<std::size_t>(currentIndex_)].Get());
}

void RandomizedTexture::SetRendererTexture(platform::Renderer* renderer, const platform::TexturePtr& poster) {
    if (!renderer || !poster) return;
    renderer->GetMaterial().SetMainTexture(poster);
}

}  // namespace verdel
