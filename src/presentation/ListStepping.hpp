// The stepping rule shared by the list-cycling controllers: one step forwards or backwards through a list,
// stopping at the ends or wrapping around, or a uniformly random entry.
#pragma once

#include "platform/Random.hpp"

namespace verdel {

// The index after one step (`direction` +1 or -1) from `current` in a list of `count` > 0 entries.
inline int SteppedIndex(int current, int count, int direction, bool randomized, bool loopAround,
                        platform::Random& random) {
    if (randomized) return random.Range(0, count);
    const int next = current + direction;
    if (next >= count) return loopAround ? 0 : count - 1;
    if (next < 0) return loopAround ? count - 1 : 0;
    return next;
}

}  // namespace verdel
