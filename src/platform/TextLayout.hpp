// Breaks a label's text into the lines it shows: at every line feed, and between words wherever a line would
// grow wider than the label. A word wider than the label stands on a line of its own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace verdel::platform {

// `width` tells how wide a piece of text draws, in the same units as `maxWidth`.
std::vector<std::string> WrapLines(std::string_view text, float maxWidth,
                                   const std::function<float(std::string_view)>& width);

}  // namespace verdel::platform
