// Composes the game's background music: calm pentatonic pieces for plucked zither, flute, pad and wooden
// percussion, made note by note from a fixed seed so every run plays the same music.
#pragma once

#include "platform/AudioClip.hpp"

namespace verdel::assets {

class MusicComposer {
public:
    // Streamed: the clip keeps only the notes and plays them as it goes (a piece's samples would take
    // 11 MB). InMemory: the same samples, rendered into the clip.
    enum class Rendering { Streamed, InMemory };

    // How many different pieces there are.
    static int PieceCount();
    // Composes piece `index` (0 <= index < PieceCount()); each lasts a little over a minute. Takes some
    // tens of milliseconds in an optimised build (a streamed piece is rendered twice to measure its level);
    // the pieces are independent, so they can be made on separate threads.
    static platform::AudioClipPtr Compose(int index, Rendering rendering = Rendering::Streamed);
};

}  // namespace verdel::assets
