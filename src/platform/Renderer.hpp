// Draws its object as a shape with its own material: a box (a tile's body) or a flat quad facing the
// object's negative z (a tile's face picture).
#pragma once

#include "Component.hpp"
#include "Material.hpp"
#include "Math.hpp"

namespace verdel::platform {

enum class MeshShape { Box, Quad };

class Renderer : public ComponentOf<Renderer> {
public:
    struct Settings {
        MeshShape shape = MeshShape::Box;
        Vec3 size{1, 1, 1};  // in the object's own units; a quad uses x and y
        Material material;
        bool visible = true;
        // Drawn in its own place in the far-to-near order, by its own pivot's depth, rather than with the
        // body of the collider above it: for a picture lying behind that body, such as a shadow it casts.
        bool ownDepth = false;
    };
    Renderer() = default;
    explicit Renderer(Settings settings) : settings_(std::move(settings)) {}

    // The renderer's own material copy.
    Material& GetMaterial() { return settings_.material; }
    const Material& GetMaterial() const { return settings_.material; }
    MeshShape Shape() const { return settings_.shape; }
    Vec3 Size() const { return settings_.size; }
    bool Visible() const { return settings_.visible; }
    bool OwnDepth() const { return settings_.ownDepth; }
    const Settings& GetSettings() const { return settings_; }
    void SetVisible(bool visible) {
        if (visible == settings_.visible) return;
        settings_.visible = visible;
        NoteSceneChanged();
    }

protected:
    void OnEnterScene() override;
    void OnLeaveScene() override;

private:
    Settings settings_;
};

}  // namespace verdel::platform
