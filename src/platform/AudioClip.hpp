// A sound in memory: interleaved float PCM samples in [-1, 1].
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace verdel::platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    double Seconds() const {
        return sampleRate > 0 && channels > 0 ? static_cast<double>(samples.size()) / channels / sampleRate
                                              : 0;
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace verdel::platform
