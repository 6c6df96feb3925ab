#include "Renderer.hpp"

#include <algorithm>

#include "Engine.hpp"

namespace verdel::platform {

void Renderer::SetVisible(bool visible) {
    if (visible == settings_.visible) return;
    settings_.visible = visible;
    NoteSceneChanged();
}

void Renderer::OnEnterScene() { GetEngine().Renderers().push_back(this); }

void Renderer::OnLeaveScene() { std::erase(GetEngine().Renderers(), this); }

}  // namespace verdel::platform
