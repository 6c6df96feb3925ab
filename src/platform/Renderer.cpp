#include "Renderer.hpp"

#include <algorithm>

#include "Engine.hpp"

namespace verdel::platform {

// Keeps the engine's list of renderers in step with those in the scene.
void Renderer::OnEnterScene() { GetEngine().Renderers().push_back(this); }

void Renderer::OnLeaveScene() { std::erase(GetEngine().Renderers(), this); }

}  // namespace verdel::platform
