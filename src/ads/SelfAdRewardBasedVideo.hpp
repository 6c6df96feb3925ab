// The game's own rewarded promotion: a picture (portrait or landscape version, with its link), a skip button
// and a countdown of the display time; when the time is up it grants the reward by itself or offers a close
// button that grants it. Every wait counts real time, so it runs on while the game is frozen.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ads/AdOrientation.hpp"
#include "ads/FullScreenPicture.hpp"
#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/EventHook.hpp"
#include "platform/Image.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/Text.hpp"

namespace verdel {

class SelfAdRewardBasedVideo : public platform::ComponentOf<SelfAdRewardBasedVideo> {
public:
    using Orientation = AdOrientation;
    using ImageURLPair = FullScreenPicture::ImageURLPair;

    struct RewardTypeAmountPair {
        std::string typeName;  // a kind of reward
        float amount = -1;     // how much of it a viewing grants
    };

    struct Settings {
        std::vector<ImageURLPair> rbvImageList{};
        float displayDuration = 5;           // seconds of real time before the reward
        bool autoRewardAfterDisplay = true;  // grant it by itself, or show the close button that grants it
        std::vector<RewardTypeAmountPair> rewardTypeAmountList{};
        bool randomized = true;                        // pictures at random or in list order
        platform::Ref<platform::Image> imageHolder{};  // its object is shown and hidden
        platform::Ref<platform::Button> btnRBV{};      // the picture's button; opens the URL
        platform::Ref<platform::Button> btnSkip{};     // ends the showing without the reward
        platform::Ref<platform::Button> btnClose{};    // ends it with the reward, once the time is up
        platform::Ref<platform::Text> txtCountdown{};  // the whole seconds left
    };
    SelfAdRewardBasedVideo() = default;
    explicit SelfAdRewardBasedVideo(Settings settings) : settings_(std::move(settings)) {}

    // Starts a showing: a picture, the skip button, the countdown and the display time. Nothing while a
    // showing is under way.
    void Show();
    // Hides the view and stops the countdown and the display time; the label keeps its text.
    void Destroy();
    bool IsShowing() const { return isShowing_; }
    // Whether the last showing ended with the reward.
    bool IsRewarded() const { return rewarded_; }
    // The amount configured for a kind of reward (the last entry of that name), -1 for none.
    float RewardAmount(const std::string& typeName) const;

    // Invoked when the reward is granted / when the showing is skipped; either way before the view hides.
    platform::EventHook SelfRewardBasedVideo_Rewarded;
    platform::EventHook SelfRewardBasedVideo_Closed;

    void VisitLinks(platform::LinkVisitor& visit) override;

protected:
    void OnStart() override;

private:
    void GetReward();
    void SkipReward();
    void UpdateRBVContent(bool forcedUpdate);
    void PrepareButtonsForDisplayingRBV();
    void PrepareButtonsAfterDisplayingRBV();
    // One second of the countdown: shows `val`, and a second later hands over to the next step or empties
    // the label.
    platform::Routine DelayedDisplayCountDown(float val);
    platform::Routine DelayedPrepareButtonsAfterDisplayingRBV(float delay);
    // Shows or hides a button's object.
    static void SetShown(const platform::Ref<platform::Button>& button, bool shown);

    Settings settings_;
    platform::RoutineHandle crtDDCD_;   // the countdown's latest step
    platform::RoutineHandle crtDPBAD_;  // the end of the display time
    bool isShowing_ = false;
    bool rewarded_ = false;
    FullScreenPicture picture_;
};

}  // namespace verdel
