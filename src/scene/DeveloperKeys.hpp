// Keys that only developer builds have: F9 runs the score board's self-test, which writes to the debug log
// and ends by erasing the stored score records.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "scores/ScoreBoardManager.hpp"

namespace verdel::scene {

class DeveloperKeys : public platform::ComponentOf<DeveloperKeys> {
public:
    struct Settings {
        platform::Ref<ScoreBoardManager> scoreBoard{};
    };
    DeveloperKeys() = default;
    explicit DeveloperKeys(Settings settings) : settings_(std::move(settings)) {}

    void VisitLinks(platform::LinkVisitor& visit) override { visit(settings_.scoreBoard); }

protected:
    void OnFrame() override;

private:
    Settings settings_;
};

}  // namespace verdel::scene
