/*
 * Copies one record from a store into a row of labels, and colours those labels as a group.
 * Showing and highlighting are separate steps joined by the date-time label: Show writes it, and
 * the highlight test reads it back.
 */
#include "ScoreRecordManager.hpp"

#include "platform/NumberFormat.hpp"

namespace verdel {

namespace {
constexpr const char* kEmptyValue = "---";
}

void ScoreRecordManager::Show() {
    if (!settings_.scoreBoard) return;
    float timeLapsed = -1;
    std::int32_t movesTaken = -1;
    std::string dateTime;
    // The result can be ignored: for an empty rank Check sets the time and moves to -1 and empties
    // the date-time, and the labels are chosen by those values.
    settings_.scoreBoard->Check(settings_.level, settings_.rank, timeLapsed, movesTaken, dateTime);
    if (settings_.txtTimeLapsed) {
        settings_.txtTimeLapsed->SetText(
            timeLapsed == -1 ? kEmptyValue : platform::FormatNumber(settings_.fmtTimeLapsed, timeLapsed));
    }
    if (settings_.txtMoves) {
        settings_.txtMoves->SetText(
            movesTaken == -1 ? kEmptyValue : platform::FormatNumber(settings_.fmtMoves, movesTaken));
    }
    if (settings_.txtDateTime) settings_.txtDateTime->SetText(dateTime);
}

void ScoreRecordManager::HighLightByMatchingDateTime(const std::string& dateTime) {
    // A row without a date-time label cannot show which result it holds: it keeps the normal colour.
    const bool matches = settings_.txtDateTime && settings_.txtDateTime->GetText() == dateTime;
    // The normal colour is set on a mismatch too, which removes the highlight left by an earlier
    // result.
    matches ? HightLightColorText() : NormalColorText();
}

void ScoreRecordManager::HightLightColorText() { SetColor(settings_.clrHighlight); }

void ScoreRecordManager::NormalColorText() { SetColor(settings_.clrNormal); }

void ScoreRecordManager::SetColor(platform::Color color) {
    // The list holds the addresses of the links, so each one is tested before use and a row may
    // lack some of its labels.
    for (const auto* label :
         {&settings_.txtRank, &settings_.txtTimeLapsed, &settings_.txtMoves, &settings_.txtDateTime}) {
        if (*label) (*label)->SetColor(color);
    }
}

}  // namespace verdel
