// Composes the game's background music: calm pentatonic pieces for plucked zither, flute, pad and wooden
// percussion, made note by note from a fixed seed so every run plays the same music.
#pragma once

#include "platform/AudioClip.hpp"

namespace verdel::assets {

class MusicComposer {
public:
    // How many different pieces there are.
    static int PieceCount();
    // Composes and renders piece `index` (0 <= index < PieceCount()); each lasts a little over a minute.
    // Takes some tens of milliseconds in an optimised build; the pieces are independent, so they can be
    // made on separate threads.
    static platform::AudioClipPtr Compose(int index);
};

}  // namespace verdel::assets
