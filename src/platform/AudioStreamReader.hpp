// One voice's window onto a streamed clip: serves frames by index, reading the clip's stream forwards a
// block at a time; an index behind the block (a loop starting over) opens the stream afresh.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "AudioClip.hpp"

namespace verdel::platform {

class AudioStreamReader {
public:
    // About 23 ms at 44100 Hz: a device's pull needs one or two blocks.
    static constexpr std::size_t BlockFrames = 1024;

    explicit AudioStreamReader(const AudioClip& clip);

    // The `channels` samples of frame `index`; silence at and past the clip's end. Indexes that only grow
    // (as a voice plays) read the stream once; a jump ahead reads through the frames in between.
    const float* Frame(std::size_t index) {
        if (index >= first_ && index - first_ < filled_) return &block_[(index - first_) * channels_];
        return Fetch(index);
    }

private:
    const float* Fetch(std::size_t index);

    const AudioClip& clip_;
    std::size_t channels_;
    std::unique_ptr<AudioStream> stream_;
    std::vector<float> block_;
    std::vector<float> silence_;
    std::size_t first_ = 0;   // the frame at block_[0]
    std::size_t filled_ = 0;  // frames in block_
    std::size_t next_ = 0;    // the frame the stream gives next
};

}  // namespace verdel::platform
