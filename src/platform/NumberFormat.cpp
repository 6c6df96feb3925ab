#include "NumberFormat.hpp"

#include <charconv>
#include <cmath>
#include <variant>

namespace verdel::platform {

namespace {

std::string Decimal(std::int64_t value, int minDigits) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude does
    // not fit in a signed one.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    // The sign is added after the padding and does not count as a digit: -5 with three digits
    // gives "-005".
    return negative ? "-" + digits : digits;
}

std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    const double scale = decimals == 0 ? 1.0 : std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;  // std::round: half away from zero
    if (rounded == 0) rounded = 0;                       // no "-0"
    // The digits printf's "%.*f" gives (to_chars is held to them), without its machinery, which a clock
    // label formatted every frame would otherwise run: room for the largest double's 309 digits and 99
    // decimals.
    char buffer[416];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
    return ec == std::errc{} ? std::string(buffer, end) : std::string{};
}

std::string General(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string{};
}

// A float carries about 7 decimal digits: rounding to 7 significant digits (trailing zeros dropped) gives
// the digits it was written with, where its widened double would show the binary error.
std::string General(float value) {
    constexpr int kFloatDigits = 7;
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, kFloatDigits);
    return ec == std::errc{} ? std::string(buffer, end) : std::string{};
}

using Number = std::variant<std::int64_t, double, float>;

std::string Render(std::string_view pattern, const Number& value) {
    int width = 0;
    char kind = pattern.empty() ? 'G' : static_cast<char>(pattern[0] & ~0x20);  // upper case
    // If no number can be read, width stays 0, so "D" alone adds no padding.
    if (pattern.size() > 1) std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), width);
    if (width < 0) width = 0;
    if (width > 99) width = 99;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        // "F" alone means two decimals, whereas "F0" means none; the pattern's length tells them
        // apart.
        if (kind == 'F') return Fixed(static_cast<double>(*integer), pattern.size() > 1 ? width : 2);
        return Decimal(*integer, kind == 'D' ? width : 0);
    }
    const double real = std::holds_alternative<float>(value) ? static_cast<double>(std::get<float>(value))
                                                             : std::get<double>(value);
    if (kind == 'F') return Fixed(real, pattern.size() > 1 ? width : 2);
    // Reals are rounded to a whole number, halves away from zero: 2.5 with "D2" gives "03".
    if (kind == 'D') return Decimal(static_cast<std::int64_t>(std::llround(real)), width);
    // The float is passed on unwidened so that it reaches its own overload.
    return std::holds_alternative<float>(value) ? General(std::get<float>(value)) : General(real);
}

std::string Format(std::string_view format, const Number& value) {
    std::string out;
    out.reserve(format.size() + 8);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and is not
        // replaced.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = format.find('}', i);
            if (close != std::string_view::npos) {
                std::string_view inside = format.substr(i + 1, close - i - 1);
                const std::size_t colon = inside.find(':');
                // Without a colon, substr takes the whole content. Any index other than "0" falls
                // through, so "{1}" stays as written.
                if (inside.substr(0, colon) == "0") {
                    out += Render(
                        colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1),
                        value);
                    // The loop's own increment then steps past the closing brace.
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

std::string FormatNumber(std::string_view format, std::int64_t value) { return Format(format, value); }
std::string FormatNumber(std::string_view format, double value) { return Format(format, value); }
std::string FormatNumber(std::string_view format, float value) { return Format(format, value); }

}  // namespace verdel::platform
