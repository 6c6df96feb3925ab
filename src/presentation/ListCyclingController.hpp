// The stepping shared by the list-cycling controllers (colours, sprites, textures): a current index into a
// list, set directly or moved one step forwards or backwards (stopping at the ends or wrapping around) or to
// a uniformly random entry, and shown after every change. Each controller keeps its own operation names as
// one-line calls into this base.
#pragma once

#include "platform/Component.hpp"

namespace verdel {

class ListCyclingController : public platform::Component {
public:
    int GetCurrentIndex() const { return currentIndex_; }

protected:
    ListCyclingController() = default;
    ListCyclingController(const ListCyclingController&) = default;

    // Makes `index` current and shows it; an index outside the list does nothing at all.
    void AssignIndex(int index);
    // One step (`direction` +1 or -1), or a random entry; nothing happens on an empty list.
    void Step(int direction, bool randomized);

    virtual int ListLength() const = 0;
    virtual bool LoopAround() const = 0;
    // Shows the current entry.
    virtual void ShowCurrent() = 0;

    int currentIndex_ = -1;
};

}  // namespace verdel
