// A picture filling its object's RectLayout: a sprite tinted by a colour, or, without a sprite, a plain
// rectangle of the colour. A disabled image is not drawn. Images take touches unless told not to, so a
// panel stops touches reaching what lies under it (see WidgetInput).
#pragma once

#include "Component.hpp"
#include "Math.hpp"
#include "Texture.hpp"

namespace verdel::platform {

class Image : public ComponentOf<Image> {
public:
    struct Settings {
        TexturePtr sprite;  // may be null
        Color color{1, 1, 1, 1};
        bool takesTouches = true;
    };
    Image() = default;
    explicit Image(Settings settings) : settings_(std::move(settings)) {}

    const TexturePtr& GetSprite() const { return settings_.sprite; }
    void SetSprite(TexturePtr sprite) { ChangeLook(settings_.sprite, std::move(sprite)); }
    Color GetColor() const { return settings_.color; }
    void SetColor(Color color) { ChangeLook(settings_.color, color); }
    bool TakesTouches() const { return settings_.takesTouches; }
    void SetTakesTouches(bool takes) {
        if (takes == settings_.takesTouches) return;
        settings_.takesTouches = takes;
        NoteSceneChanged();  // which widget is under a point may change
    }

private:
    Settings settings_;
};

}  // namespace verdel::platform
