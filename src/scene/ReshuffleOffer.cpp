#include "ReshuffleOffer.hpp"

#include "platform/Engine.hpp"

namespace verdel::scene {

void ReshuffleOffer::OnFrame() {
    const std::uint64_t frame = GetEngine().GetTime().FrameCount();
    const bool shownAgain = frame != lastFrame_ + 1;
    // Stored before the early return, so consecutive frames count as one showing: after frame 10,
    // frame 11 asks nothing, but frame 20 asks again.
    lastFrame_ = frame;
    if (!shownAgain) return;
    // With no callback set the answer is no, and the line shows instead of the button.
    const bool can = settings_.canReshuffle && settings_.canReshuffle();
    if (platform::SceneObject* offer = settings_.offer.get(); offer && offer->ActiveSelf() != can)
        offer->SetActive(can);
    if (platform::SceneObject* none = settings_.noOffer.get(); none && none->ActiveSelf() == can)
        none->SetActive(!can);
}

}  // namespace verdel::scene
