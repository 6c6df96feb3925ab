/*
 * Cuts the text at line feeds, then fills each line greedily, measuring the whole candidate line
 * before a further word is accepted.
 */
#include "TextLayout.hpp"

namespace verdel::platform {

std::vector<std::string> WrapLines(std::string_view text, float maxWidth,
                                   const std::function<float(std::string_view)>& width) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        std::string line;
        for (std::size_t at = 0; at <= paragraph.size();) {
            const std::size_t space = paragraph.find(' ', at);
            const std::string_view word =
                paragraph.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
            // Leading, trailing and doubled spaces give empty words; skipping them turns "a  b"
            // into "a b".
            if (!word.empty()) {
                std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
                // A line's first word is taken unmeasured, so an overlong word leaves no empty
                // line before it.
                if (!line.empty() && width(longer) > maxWidth) {
                    lines.push_back(std::move(line));
                    line = std::string(word);
                } else {
                    line = std::move(longer);
                }
            }
            if (space == std::string_view::npos) break;
            at = space + 1;
        }
        // Also reached by empty paragraphs: "a\n" gives "a" and "", empty text one empty line.
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace verdel::platform
