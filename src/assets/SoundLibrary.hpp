// The game's sounds and music, synthesised at start-up: the effects of laying, selecting and matching tiles,
// the jingles of a finished or stuck game, and a playlist of calm background pieces.
#pragma once

#include <future>
#include <vector>

#include "platform/AudioClip.hpp"

namespace verdel::assets {

struct SoundLibrary {
    platform::AudioClipPtr tileLaid;            // a soft wooden click, ~45 ms
    platform::AudioClipPtr boardReady;          // a rising chime, ~0.6 s
    platform::AudioClipPtr selected;            // a light pluck
    platform::AudioClipPtr deselected;          // a lower, softer pluck
    platform::AudioClipPtr matched;             // a bright two-note chime
    platform::AudioClipPtr mismatched;          // a dull, short double thud
    platform::AudioClipPtr completed;           // a happy arpeggio fanfare, ~1.5 s
    platform::AudioClipPtr deadlocked;          // a gentle descending phrase, ~1.2 s
    std::vector<platform::AudioClipPtr> music;  // the playlist, each piece a minute or more, streamed
};

enum class MusicGeneration { Compose, Skip };

// Makes every sound (44100 Hz mono, peaks below 0.9). The effects take about 10 ms in an optimised build.
// With `Compose` the playlist is composed too, one thread per piece while this thread makes the effects:
// about 250 ms more (each piece is rendered twice to measure its level, then kept as notes only). `Skip`
// leaves the playlist empty, for runs without sound or when the playlist comes from ComposeMusicInBackground.
SoundLibrary MakeSoundLibrary(MusicGeneration music = MusicGeneration::Compose);

// Starts composing the playlist on background threads and returns at once; the future holds the pieces,
// in playlist order. Lets start-up go on without waiting for the music.
std::future<std::vector<platform::AudioClipPtr>> ComposeMusicInBackground();

}  // namespace verdel::assets
