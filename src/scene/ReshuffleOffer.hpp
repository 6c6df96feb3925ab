// The failed panel's offer of a reshuffle: the button that starts the rewarded promotion shows only when a
// deal of the tiles left can free a pair; otherwise a line says that none can. The question (it casts a ray
// to each tile) is asked in the first frame each time the panel shows, not in every frame it stays up.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"

namespace verdel::scene {

class ReshuffleOffer : public platform::ComponentOf<ReshuffleOffer> {
public:
    struct Settings {
        platform::Ref<platform::SceneObject> offer{};    // the button
        platform::Ref<platform::SceneObject> noOffer{};  // the line saying no deal can help
        std::function<bool()> canReshuffle{};
    };
    ReshuffleOffer() = default;
    explicit ReshuffleOffer(Settings settings) : settings_(std::move(settings)) {}

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.offer);
        visit(settings_.noOffer);
    }

protected:
    void OnFrame() override;

private:
    Settings settings_;
    std::uint64_t lastFrame_ = 0;  // the frame it last ran in: a gap means the panel was hidden meanwhile
};

}  // namespace verdel::scene
