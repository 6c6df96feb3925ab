#include "LazyTexture.hpp"

namespace verdel::platform {

LazyTexture LazyTexture::MadeBy(Maker make) {
    LazyTexture lazy;
    if (!make) return lazy;
    lazy.made_ = std::make_shared<Made>();
    lazy.made_->make = std::move(make);
    return lazy;
}

LazyTexture LazyTexture::MadeAheadBy(Maker make, TexturePtr ahead) {
    LazyTexture lazy = MadeBy(std::move(make));
    if (!lazy.made_) return LazyTexture(std::move(ahead));
    lazy.made_->last = ahead;
    lazy.made_->ahead = std::move(ahead);
    return lazy;
}

TexturePtr LazyTexture::Get() const {
    if (held_ || !made_) return held_;
    const std::lock_guard<std::mutex> hold(made_->lock);
    // Taken by its first holder: from then on it lives as long as somebody holds it.
    if (made_->ahead) return std::move(made_->ahead);
    if (TexturePtr last = made_->last.lock()) return last;
    TexturePtr picture = made_->make();
    made_->last = picture;
    return picture;
}

void LazyTexture::LetGoOfAhead() const {
    if (!made_) return;
    TexturePtr dropped;  // destroyed outside the lock
    const std::lock_guard<std::mutex> hold(made_->lock);
    dropped = std::move(made_->ahead);
}

bool LazyTexture::InMemory() const {
    if (held_ || !made_) return static_cast<bool>(held_);
    const std::lock_guard<std::mutex> hold(made_->lock);
    return !made_->last.expired();
}

}  // namespace verdel::platform
