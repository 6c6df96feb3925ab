/*
 * Trims the name id before keeping it.
 */
#include "ScoreBoard.hpp"

namespace verdel {

void ScoreBoard::SetNameID(std::string_view nameID) {
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const std::size_t first = nameID.find_first_not_of(kWhiteSpace);
    // Empty or all-blank text gives an empty id. Past this point a last non-blank character surely
    // exists; blanks inside the text are kept.
    if (first == std::string_view::npos) {
        nameID_.clear();
        return;
    }
    const std::size_t last = nameID.find_last_not_of(kWhiteSpace);
    nameID_ = std::string(nameID.substr(first, last - first + 1));
}

}  // namespace verdel
