#include "SelfAdInterstitial.hpp"

#include "platform/Engine.hpp"

namespace verdel {

void SelfAdInterstitial::OnStart() {
    if (platform::Image* holder = settings_.imageHolder.get()) {
        holder->Owner().SetActive(false);
        isShowing_ = false;
    }
    if (platform::Button* close = settings_.btnClose.get())
        close->OnClick().Add(this, "Close", [self = platform::Ref<SelfAdInterstitial>(this)] {
            if (self) self->Close();
        });
}

void SelfAdInterstitial::OnFrame() { UpdateInterstitialContent(false); }

void SelfAdInterstitial::Show() {
    if (platform::Image* holder = settings_.imageHolder.get()) {
        holder->Owner().SetActive(true);
        isShowing_ = true;
    }
    // Comes after isShowing_ is set, since the update returns early while the view is hidden or
    // has no holder.
    UpdateInterstitialContent(true);
}

void SelfAdInterstitial::Destroy() {
    platform::Image* holder = settings_.imageHolder.get();
    if (!holder) return;
    holder->Owner().SetActive(false);
    isShowing_ = false;
    picture_.Release(*holder);
}

void SelfAdInterstitial::Close() {
    // Listeners run before isShowing_ is cleared, so a Show() made in one is hidden again by
    // Destroy().
    SelfInterstitial_Closed.Invoke();
    Destroy();
}

void SelfAdInterstitial::UpdateInterstitialContent(bool forcedUpdate) {
    platform::Image* holder = settings_.imageHolder.get();
    if (!isShowing_ || !holder) return;
    picture_.Update(*this, settings_.interstitialImageList, settings_.randomized, *holder,
                    settings_.btnInterstitial.get(), forcedUpdate);
}

void SelfAdInterstitial::VisitLinks(platform::LinkVisitor& visit) {
    visit(settings_.imageHolder);
    visit(settings_.btnInterstitial);
    visit(settings_.btnClose);
}

}  // namespace verdel
