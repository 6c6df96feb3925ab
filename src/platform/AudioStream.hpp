// The frames of a streamed clip, produced in order a block at a time (a synthesiser that plays as it goes),
// so a long sound needs no buffer of its own. Each voice that plays the clip reads its own stream.
#pragma once

#include <cstddef>

namespace verdel::platform {

class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Writes the next `frames` frames (interleaved channels) to `out`; past the clip's end, silence.
    virtual void Read(float* out, std::size_t frames) = 0;
};

}  // namespace verdel::platform
