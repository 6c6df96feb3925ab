/*
 * Expands one 64-bit seed into four state words, then steps them to draw 64-bit values that Range
 * scales into an interval. Every draw advances the same state, so a repeated seed gives repeated
 * results only if the calls also come in the same order.
 */
#include "Random.hpp"

#include <random>

namespace verdel::platform {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
__extension__ using U128 = unsigned __int128;
}  // namespace

Random::Random() {
    std::random_device device;
    Seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

void Random::Seed(std::uint64_t seed) {
    // SplitMix advances its argument, so the four words differ and cannot all be zero, a state
    // Next() would never leave.
    for (auto& s : state_) s = SplitMix(seed);
}

// xoshiro256**: fast, small state, good statistical quality.
std::uint64_t Random::Next() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, since max - min can exceed an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-and-reject: no modulo bias.
    U128 product = static_cast<U128>(Next()) * span;
    auto low = static_cast<std::uint64_t>(product);
    if (low < span) {
        // This is 2^64 mod span: for a span of 6 it is 4, so low values 0 to 3 are redrawn.
        const std::uint64_t threshold = -span % span;
        while (low < threshold) {
            product = static_cast<U128>(Next()) * span;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(product >> 64));
}

}  // namespace verdel::platform
