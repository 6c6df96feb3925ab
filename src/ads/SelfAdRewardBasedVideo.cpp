#include "SelfAdRewardBasedVideo.hpp"

#include "platform/Engine.hpp"
#include "platform/NumberFormat.hpp"

namespace verdel {

void SelfAdRewardBasedVideo::OnStart() {
    if (platform::Image* holder = settings_.imageHolder.get()) {
        holder->Owner().SetActive(false);
        isShowing_ = false;
    }
    const platform::Ref<SelfAdRewardBasedVideo> self(this);
    if (platform::Button* skip = settings_.btnSkip.get())
        skip->OnClick().Add(this, "SkipReward", [self] {
            if (self) self->SkipReward();
        });
    if (platform::Button* close = settings_.btnClose.get())
        close->OnClick().Add(this, "GetReward", [self] {
            if (self) self->GetReward();
        });
}

void SelfAdRewardBasedVideo::Show() {
    if (isShowing_) return;
    if (platform::Image* holder = settings_.imageHolder.get()) {
        holder->Owner().SetActive(true);
        isShowing_ = true;
        rewarded_ = false;
    }
    // Needs isShowing_ set above, or it returns without a picture. It is the one update of a
    // showing, as this class has no per-frame call.
    UpdateRBVContent(true);
    PrepareButtonsForDisplayingRBV();
    // The label is optional: without it the countdown is left out, and the separate wait below
    // still ends the display time.
    if (settings_.txtCountdown) crtDDCD_ = StartRoutine(DelayedDisplayCountDown(settings_.displayDuration));
    crtDPBAD_ = StartRoutine(DelayedPrepareButtonsAfterDisplayingRBV(settings_.displayDuration));
}

void SelfAdRewardBasedVideo::Destroy() {
    if (platform::Image* holder = settings_.imageHolder.get()) {
        holder->Owner().SetActive(false);
        isShowing_ = false;
        picture_.Release(*holder);
    }
    if (crtDDCD_) StopRoutine(crtDDCD_);
    if (crtDPBAD_) StopRoutine(crtDPBAD_);
}

float SelfAdRewardBasedVideo::RewardAmount(const std::string& typeName) const {
    float amount = -1;
    // Runs through the whole list without stopping, so entries of 5 and then 10 under one name
    // give 10.
    for (const RewardTypeAmountPair& entry : settings_.rewardTypeAmountList)
        if (entry.typeName == typeName) amount = entry.amount;
    return amount;
}

void SelfAdRewardBasedVideo::GetReward() {
    rewarded_ = true;
    // isShowing_ is still true here, so a Show() from a listener returns at once.
    SelfRewardBasedVideo_Rewarded.Invoke();
    Destroy();
}

void SelfAdRewardBasedVideo::SkipReward() {
    rewarded_ = false;
    SelfRewardBasedVideo_Closed.Invoke();
    // Also stops the pending display time, so that wait cannot grant a reward after the skip.
    Destroy();
}

void SelfAdRewardBasedVideo::UpdateRBVContent(bool forcedUpdate) {
    platform::Image* holder = settings_.imageHolder.get();
    if (!isShowing_ || !holder) return;
    picture_.Update(*this, settings_.rbvImageList, settings_.randomized, *holder, settings_.btnRBV.get(),
                    forcedUpdate);
}

void SelfAdRewardBasedVideo::SetShown(const platform::Ref<platform::Button>& button, bool shown) {
    if (button) button->Owner().SetActive(shown);
}

void SelfAdRewardBasedVideo::PrepareButtonsForDisplayingRBV() {
    SetShown(settings_.btnSkip, true);
    SetShown(settings_.btnClose, false);
}

void SelfAdRewardBasedVideo::PrepareButtonsAfterDisplayingRBV() {
    if (settings_.autoRewardAfterDisplay) {
        GetReward();
        return;
    }
    SetShown(settings_.btnSkip, false);
    SetShown(settings_.btnClose, true);
}

// With 5 the label reads 5, 4, 3, 2, 1 for a second each and is emptied when next reaches 0. Each
// step is a new routine whose handle replaces the last one in crtDDCD_, so Destroy() stops the
// step that is waiting.
platform::Routine SelfAdRewardBasedVideo::DelayedDisplayCountDown(float val) {
    if (platform::Text* label = settings_.txtCountdown.get())
        label->SetText(platform::FormatNumber("{0:F0}", val));
    co_await platform::WaitRealSeconds{1};
    // Looked up again because the label may have gone during the wait.
    platform::Text* label = settings_.txtCountdown.get();
    if (const float next = val - 1; label && next > 0) {
        crtDDCD_ = StartRoutine(DelayedDisplayCountDown(next));
    } else {
        crtDDCD_ = {};
        if (label) label->SetText("");
    }
    co_await platform::NextFrame{};
}

platform::Routine SelfAdRewardBasedVideo::DelayedPrepareButtonsAfterDisplayingRBV(float delay) {
    co_await platform::WaitRealSeconds{delay};
    PrepareButtonsAfterDisplayingRBV();
    crtDPBAD_ = {};
    co_await platform::NextFrame{};
}

void SelfAdRewardBasedVideo::VisitLinks(platform::LinkVisitor& visit) {
    visit(settings_.imageHolder);
    visit(settings_.btnRBV);
    visit(settings_.btnSkip);
    visit(settings_.btnClose);
    visit(settings_.txtCountdown);
}

}  // namespace verdel
