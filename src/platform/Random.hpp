// The one random source of the engine: uniform integers and fresh 128-bit sort keys. Seeded, a whole game
// is reproducible.
#pragma once

#include <compare>
#include <cstdint>

namespace verdel::platform {

struct SortKey {
    std::uint64_t high = 0, low = 0;
    friend auto operator<=>(const SortKey&, const SortKey&) = default;
};

class Random {
public:
    // Seeded from the system's entropy.
    Random();
    explicit Random(std::uint64_t seed) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // Uniform in [min, max); returns min when the range is empty.
    int Range(int min, int max);
    // A fresh random 128-bit identifier, used to shuffle by sorting.
    SortKey NewSortKey() { return {Next(), Next()}; }
    std::uint64_t Next();

private:
    std::uint64_t state_[4] = {};
};

}  // namespace verdel::platform
