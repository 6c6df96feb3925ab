// A running 64-bit hash of plain values, for telling cheaply whether what a backend draws has changed
// since the last frame (equal state gives an equal hash; any change almost surely gives another one).
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "Math.hpp"

namespace verdel::platform {

class StateHash {
public:
    StateHash& Add(std::uint64_t value) {
        // One round of a multiply-xorshift mixer per value keeps nearby inputs far apart.
        state_ ^= value + 0x9e3779b97f4a7c15ull + (state_ << 6) + (state_ >> 2);
        state_ *= 0xbf58476d1ce4e5b9ull;
        state_ ^= state_ >> 31;
        return *this;
    }
    StateHash& Add(const void* pointer) {
        return Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer)));
    }
    StateHash& Add(bool value) { return Add(static_cast<std::uint64_t>(value ? 0x5bd1e995u : 0x27d4eb2fu)); }
    StateHash& Add(int value) { return Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
    StateHash& Add(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return Add(static_cast<std::uint64_t>(bits));
    }
    StateHash& Add(Vec2 v) { return Add(v.x).Add(v.y); }
    StateHash& Add(Color c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
    StateHash& Add(std::string_view text) {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the bytes
        for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
        return Add(h).Add(static_cast<std::uint64_t>(text.size()));
    }
    std::uint64_t Value() const { return state_; }

private:
    std::uint64_t state_ = 0x84222325cbf29ce4ull;
};

}  // namespace verdel::platform
