// How a float is written: as the digits it holds (at most 7 significant), not as its widened double, and
// still rounded the same way as a double by the fixed and decimal formats.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/NumberFormat.hpp"

namespace verdel::platform {
namespace {

// A number, a format, and what it is to be written as.
template <class T>
struct Written {
    const char* format;
    T value;
    const char* expected;
};

template <class T>
void ExpectWritten(std::initializer_list<Written<T>> cases) {
    for (const Written<T>& c : cases)
        EXPECT_EQ(FormatNumber(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(NumberFormat, AFloatIsWrittenWithAtMostSevenSignificantDigits) {
    ExpectWritten<float>({
        {"{0}", 6.8f, "6.8"},
        {"{0}", 8.0f, "8"},
        {"{0}", 10.1f, "10.1"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", -2.5f, "-2.5"},
        {"{0}", 1.0000001f, "1"},  // the eighth digit is below what a float keeps
        {"{0}", 1234567.0f, "1234567"},
        {"{0}", 16777216.0f, "1.677722e+07"},
        {"[{0}]", 9.9f, "[9.9]"},
        {"{0:F0}", 9.6f, "10"},
        {"{0:F0}", 2.5f, "3"},
        {"{0:F1}", 6.8f, "6.8"},
        {"{0:D}", 7.0f, "7"},
    });
}

TEST(NumberFormat, ADoubleKeepsItsShortestRoundTripForm) {
    // The same value widened from a float shows the binary error a float's own text hides.
    EXPECT_EQ(FormatNumber("{0}", static_cast<double>(6.8f)), "6.800000190734863");
    EXPECT_EQ(FormatNumber("{0}", 6.8), "6.8");
    EXPECT_EQ(FormatNumber("{0}", 0.1 + 0.2), "0.30000000000000004");
}

TEST(NumberFormat, FixedDigitsRoundHalfAwayFromZeroAndKeepEveryDigitOfALargeValue) {
    ExpectWritten<double>({
        {"{0:F0}", 107.49, "107"},
        {"{0:F0}", -2.5, "-3"},
        {"{0:F0}", -0.4, "0"},  // no "-0"
        {"{0:F2}", 2.675, "2.68"},
        {"{0:F}", 3.0, "3.00"},
        {"{0:F3}", 1e20, "99999999999999983616.000"},  // 1e23 / 1000 as a double is just under 1e20
    });
    const std::string large = FormatNumber("{0:F0}", 1.5e300);
    EXPECT_EQ(large.size(), 301u) << large;
    EXPECT_EQ(large.substr(0, 2), "15") << large;
}

}  // namespace
}  // namespace verdel::platform
