/*
 * Serves a stream that only runs forwards as if its frames could be indexed, by keeping the latest
 * block and reopening the stream to go back.
 */
#include "AudioStreamReader.hpp"

#include <algorithm>

namespace verdel::platform {

AudioStreamReader::AudioStreamReader(const AudioClip& clip)
    : clip_(clip),
      channels_(static_cast<std::size_t>(std::max(1, clip.channels))),
      block_(BlockFrames * channels_),
      silence_(channels_, 0.0f) {}

const float* AudioStreamReader::Fetch(std::size_t index) {
    const std::size_t length = clip_.FrameCount();
    if (index >= length || !clip_.IsStreamed()) return silence_.data();
    if (!stream_ || index < first_) {
        stream_ = clip_.openStream();
        first_ = filled_ = next_ = 0;
        if (!stream_) return silence_.data();
    }
    // For index 2500 of a long clip this reads three blocks, leaving first_ at 2048 and the frame
    // at offset 452.
    while (next_ <= index) {
        filled_ = std::min(BlockFrames, length - next_);
        stream_->Read(block_.data(), filled_);
        first_ = next_;
        next_ += filled_;
    }
    return &block_[(index - first_) * channels_];
}

}  // namespace verdel::platform
