#include "LazyTexture.hpp"

namespace verdel::platform {

LazyTexture LazyTexture::MadeBy(Maker make) {
    LazyTexture lazy;
    if (!make) return lazy;
    lazy.made_ = std::make_shared<Made>();
    lazy.made_->make = std::move(make);
    return lazy;
}

TexturePtr LazyTexture::Get() const {
    if (held_ || !made_) return held_;
    const std::lock_guard<std::mutex> hold(made_->lock);
    if (TexturePtr last = made_->last.lock()) return last;
    TexturePtr picture = made_->make();
    made_->last = picture;
    return picture;
}

bool LazyTexture::InMemory() const {
    if (held_ || !made_) return static_cast<bool>(held_);
    const std::lock_guard<std::mutex> hold(made_->lock);
    return !made_->last.expired();
}

}  // namespace verdel::platform
