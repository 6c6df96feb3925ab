// How a renderer looks: named colour properties (such as "_Color" and "_EmissionColor"), keywords (such as
// "_EMISSION") and a main texture. Each renderer holds its own copy, so colouring one object never colours
// another.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "Math.hpp"
#include "Texture.hpp"

namespace verdel::platform {

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    // Declares a colour property; only declared properties exist on the material.
    Material& WithColor(std::string property, Color initial) {
        colors_[std::move(property)] = initial;
        ++revision_;
        return *this;
    }
    Material& WithKeyword(std::string keyword) {
        keywords_.insert(std::move(keyword));
        ++revision_;
        return *this;
    }
    Material& WithMainTexture(TexturePtr texture) {
        mainTexture_ = std::move(texture);
        ++revision_;
        return *this;
    }

    bool HasProperty(std::string_view property) const { return colors_.find(property) != colors_.end(); }
    // The colour of a property; opaque black when the property does not exist.
    Color GetColor(std::string_view property) const {
        auto it = colors_.find(property);
        return it == colors_.end() ? Color{} : it->second;
    }
    // Sets an existing colour property; does nothing for a property the material does not have.
    void SetColor(std::string_view property, Color color) {
        auto it = colors_.find(property);
        if (it == colors_.end()) return;
        it->second = color;
        ++revision_;
    }
    bool IsKeywordEnabled(std::string_view keyword) const {
        return keywords_.find(keyword) != keywords_.end();
    }
    void EnableKeyword(std::string keyword) {
        if (keywords_.insert(std::move(keyword)).second) ++revision_;
    }
    void DisableKeyword(std::string_view keyword) {
        auto it = keywords_.find(keyword);
        if (it == keywords_.end()) return;
        keywords_.erase(it);
        ++revision_;
    }
    const TexturePtr& MainTexture() const { return mainTexture_; }
    void SetMainTexture(TexturePtr texture) {
        mainTexture_ = std::move(texture);
        ++revision_;
    }
    // Changes whenever anything about the material changes (for redrawing only when needed).
    std::uint64_t Revision() const { return revision_; }

private:
    std::string name_;
    std::map<std::string, Color, std::less<>> colors_;
    std::set<std::string, std::less<>> keywords_;
    TexturePtr mainTexture_;
    std::uint64_t revision_ = 0;
};

}  // namespace verdel::platform
