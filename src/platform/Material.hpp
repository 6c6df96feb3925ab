// How a renderer looks: named colour properties (such as "_Color" and "_EmissionColor"), keywords (such as
// "_EMISSION") and a main texture. Each renderer holds its own copy, so colouring one object never colours
// another.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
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
    Material(const Material&) = default;
    Material(Material&&) = default;
    // Assigning a whole material is a change of it too.
    Material& operator=(const Material& other) {
        Assign(Material(other));
        return *this;
    }
    Material& operator=(Material&& other) {
        if (this != &other) Assign(std::move(other));
        return *this;
    }

    const std::string& Name() const { return name_; }

    // Declares a colour property; only declared properties exist on the material.
    Material& WithColor(std::string property, Color initial) {
        colors_[std::move(property)] = initial;
        Changed();
        return *this;
    }
    Material& WithKeyword(std::string keyword) {
        keywords_.insert(std::move(keyword));
        Changed();
        return *this;
    }
    Material& WithMainTexture(TexturePtr texture) {
        mainTexture_ = std::move(texture);
        Changed();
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
        Changed();
    }
    bool IsKeywordEnabled(std::string_view keyword) const {
        return keywords_.find(keyword) != keywords_.end();
    }
    void EnableKeyword(std::string keyword) {
        if (keywords_.insert(std::move(keyword)).second) Changed();
    }
    void DisableKeyword(std::string_view keyword) {
        auto it = keywords_.find(keyword);
        if (it == keywords_.end()) return;
        keywords_.erase(it);
        Changed();
    }
    const TexturePtr& MainTexture() const { return mainTexture_; }
    void SetMainTexture(TexturePtr texture) {
        mainTexture_ = std::move(texture);
        Changed();
    }
    // Changes whenever anything about the material changes (for redrawing only when needed).
    std::uint64_t Revision() const { return revision_; }
    // Changes whenever anything about any material changes: a frame in which it did not needs to look at
    // no material.
    static std::uint64_t AnyChange() { return anyChange_.load(std::memory_order_relaxed); }

private:
    void Changed() {
        ++revision_;
        anyChange_.fetch_add(1, std::memory_order_relaxed);
    }
    void Assign(Material&& other) {
        const std::uint64_t after = std::max(revision_, other.revision_);
        name_ = std::move(other.name_);
        colors_ = std::move(other.colors_);
        keywords_ = std::move(other.keywords_);
        mainTexture_ = std::move(other.mainTexture_);
        revision_ = after;
        Changed();
    }

    inline static std::atomic<std::uint64_t> anyChange_{0};
    std::string name_;
    std::map<std::string, Color, std::less<>> colors_;
    std::set<std::string, std::less<>> keywords_;
    TexturePtr mainTexture_;
    std::uint64_t revision_ = 0;
};

}  // namespace verdel::platform
