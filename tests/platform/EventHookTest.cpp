/*
 * Tests two independent helpers. The hook tests let each callback append its mark to a string, so
 * that the string shows which callbacks ran and in what order. The number tests run a table of
 * composite formats through the integer or the floating-point overload and compare the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/EventHook.hpp"
#include "platform/NumberFormat.hpp"

namespace verdel::platform {
namespace {

TEST(EventHook, RemovalDuringAnInvocationTakesEffectFromTheNextOne) {
    EventHook hook;
    std::string calls;
    int owner = 0;
    hook.Add(&owner, "first", [&] {
        // Both removals happen while the hook is being invoked, one of them on the running
        // callback itself. The first round still gives "123", and the second adds only "3".
        calls += "1";
        hook.Remove(&owner, "second");
        hook.Remove(&owner, "first");
    });
    hook.Add(&owner, "second", [&] { calls += "2"; });
    hook.Add([&] { calls += "3"; });
    hook.Invoke();
    EXPECT_EQ(calls, "123");
    hook.Invoke();
    EXPECT_EQ(calls, "1233");
}

TEST(EventHook, RemoveFindsTheEarliestCallbackOfThatOwnerAndOperation) {
    EventHook hook;
    std::string calls;
    int a = 0, b = 0;
    hook.Add(&a, "op", [&] { calls += "a1"; });
    hook.Add(&b, "op", [&] { calls += "b"; });
    hook.Add(&a, "op", [&] { calls += "a2"; });
    // Only the first "op" of owner a goes. Owner b's callback of the same name and a's later one
    // stay, in their old order.
    EXPECT_TRUE(hook.Remove(&a, "op"));
    EXPECT_FALSE(hook.Remove(&a, "other"));
    hook.Invoke();
    EXPECT_EQ(calls, "ba2");
}

struct FormatCase {
    const char* format;
    double value;
    bool integer;
    const char* expected;
};

TEST(NumberFormat, CompositeFormats) {
    // Halves round away from zero (12.5 to 13, 2.25 to 2.3), and -0.4 loses its sign when it
    // rounds to 0. Padding counts digits only, so -5 with D4 is -0005. Doubled braces give single
    // ones, and an index other than 0 is left as it stands.
    const FormatCase cases[] = {
        {"{0:D3}", 144, true, "144"},
        {"{0:D3}", 8, true, "008"},
        {"{0:D3}", 0, true, "000"},
        {"{0:D}", 12, true, "12"},
        {"{0:D}", 0, true, "0"},
        {"{0}", 7, true, "7"},
        {"{0:D2}", 5, true, "05"},
        {"{0:D4}", -5, true, "-0005"},
        {"{0:F0}", 12.4, false, "12"},
        {"{0:F0}", 12.5, false, "13"},
        {"{0:F0}", 0.0, false, "0"},
        {"{0:F0}", -0.4, false, "0"},
        {"Moves: {0:D}!", 3, true, "Moves: 3!"},
        {"{{0}} {0}", 1, true, "{0} 1"},
        {"{1}", 1, true, "{1}"},
        {"{0:F1}", 2.25, false, "2.3"},
    };
    for (const auto& c : cases) {
        const std::string got =
            c.integer ? FormatNumber(c.format, static_cast<int>(c.value)) : FormatNumber(c.format, c.value);
        EXPECT_EQ(got, c.expected) << c.format << " with " << c.value;
    }
}

}  // namespace
}  // namespace verdel::platform
