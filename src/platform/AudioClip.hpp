// A sound: interleaved float PCM samples in [-1, 1], either held in memory or streamed (made as it plays,
// for long sounds such as music, whose samples would take tens of megabytes). Either way its length is known.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AudioStream.hpp"

namespace verdel::platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // the whole sound; empty for a streamed clip
    // A streamed clip: its length in frames, and a fresh stream from its first frame for each voice.
    std::size_t streamedFrames = 0;
    std::function<std::unique_ptr<AudioStream>()> openStream;

    bool IsStreamed() const { return static_cast<bool>(openStream); }
    std::size_t FrameCount() const {
        if (IsStreamed()) return streamedFrames;
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace verdel::platform
