/*
 * Moves the current index and calls ShowCurrent after each accepted change, even when the index
 * comes out the same.
 */
#include "ListCyclingController.hpp"

#include "platform/Engine.hpp"

namespace verdel {

void ListCyclingController::AssignIndex(int index) {
    if (index < 0 || index >= ListLength()) return;
    currentIndex_ = index;
    ShowCurrent();
}

void ListCyclingController::Step(int direction, bool randomized) {
    const int count = ListLength();
    if (count == 0) return;
    if (randomized) {
        currentIndex_ = GetEngine().GetRandom().Range(0, count);
    } else {
        // From the initial -1, a step forwards gives 0; a step backwards gives -2, which becomes
        // the last entry when wrapping, else 0.
        const int next = currentIndex_ + direction;
        if (next >= count)
            currentIndex_ = LoopAround() ? 0 : count - 1;
        else if (next < 0)
            currentIndex_ = LoopAround() ? count - 1 : 0;
        else
            currentIndex_ = next;
    }
    ShowCurrent();
}

}  // namespace verdel
