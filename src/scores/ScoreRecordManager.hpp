// One row of a score table: shows the record of one rank of one level of a store in its labels, and colours
// the row when it shows the result just achieved.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Text.hpp"
#include "scores/ScoreVerdelMahjongTile.hpp"

namespace verdel {

class ScoreRecordManager : public platform::ComponentOf<ScoreRecordManager> {
public:
    struct Settings {
        platform::Ref<ScoreVerdelMahjongTile> scoreBoard;  // the store whose record the row shows
        std::int32_t level = 101;
        std::int32_t rank = 1;                  // 1 = best
        platform::Ref<platform::Text> txtRank;  // caption from the scene; only coloured here
        platform::Ref<platform::Text> txtTimeLapsed;
        platform::Ref<platform::Text> txtMoves;
        platform::Ref<platform::Text> txtDateTime;
        std::string fmtTimeLapsed = "{0:F0}";  // whole seconds, rounded
        std::string fmtMoves = "{0:D}";
        platform::Color clrHighlight{0, 1, 0, 1};
        platform::Color clrNormal{1, 1, 1, 1};
    };
    ScoreRecordManager() = default;
    explicit ScoreRecordManager(Settings settings) : settings_(std::move(settings)) {}

    // Writes the store's record into the labels: "---" for the time and moves of an empty rank.
    void Show();
    // Highlights the row when its date-time label reads exactly `dateTime`, else gives it the normal colour.
    void HighLightByMatchingDateTime(const std::string& dateTime);
    void HightLightColorText();
    void NormalColorText();
    void SetColor(platform::Color color);

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.scoreBoard);
        visit(settings_.txtRank);
        visit(settings_.txtTimeLapsed);
        visit(settings_.txtMoves);
        visit(settings_.txtDateTime);
    }

private:
    Settings settings_;
};

}  // namespace verdel
