// Composite number formats: the value is written where the text says "{0}", "{0:D}", "{0:D2}".."{0:D9}"
// (decimal, zero-padded to at least that many digits) or "{0:F0}".."{0:F9}" (fixed, rounded half away from
// zero). "{{" and "}}" write single braces. Other text is kept as it stands. A plain "{0}" writes a double
// in its shortest round-trip form and a float in at most 7 significant digits (6.8f as "6.8", not as the
// widened double 6.800000190734863).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace verdel::platform {

std::string FormatNumber(std::string_view format, std::int64_t value);
std::string FormatNumber(std::string_view format, double value);
inline std::string FormatNumber(std::string_view format, int value) {
    return FormatNumber(format, static_cast<std::int64_t>(value));
}
std::string FormatNumber(std::string_view format, float value);

}  // namespace verdel::platform
