#include "assets/SoundLibrary.hpp"

#include <cmath>
#include <future>

#include "assets/MusicComposer.hpp"
#include "assets/SoundSynth.hpp"

namespace verdel::assets {

namespace {

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

platform::AudioClipPtr TileLaid() {
    // A hard-wood tile set down on a wooden board: a short knock with a little body, no sharp noise.
    SoundSynth s(0.045, 101);
    s.Partials(0, 1480, 0.55, 0.0005, {{1.0, 1.0, 0.0055}, {2.31, 0.45, 0.0028}, {3.9, 0.18, 0.0016}});
    s.Partials(0, 410, 0.6, 0.0008, {{1.0, 1.0, 0.009}, {1.52, 0.3, 0.006}});
    s.NoiseBurst(0, 0.0018, 0.5, 2600);
    return s.Finish("sfx_tile_laid", 0.5, 0.008);
}

platform::AudioClipPtr BoardReady() {
    // Four bell notes rising through D major pentatonic, ringing into each other.
    SoundSynth s(0.62, 102);
    const double notes[] = {74, 76, 81, 86};  // D5 E5 A5 D6
    for (int i = 0; i < 4; ++i) s.Bell(i * 0.085, Midi(notes[i]), i == 3 ? 0.9 : 0.7, i == 3 ? 0.35 : 0.22);
    s.Reverb(0.25, 0.6);
    return s.Finish("sfx_board_ready", 0.7, 0.12);
}

platform::AudioClipPtr Selected() {
    SoundSynth s(0.1, 103);
    s.Partials(0, Midi(91), 0.8, 0.0008, {{1.0, 1.0, 0.028}, {2.76, 0.22, 0.009}, {5.4, 0.06, 0.004}});  // G6
    s.NoiseBurst(0, 0.0008, 0.12, 6000);
    return s.Finish("sfx_selected", 0.5, 0.02);
}

platform::AudioClipPtr Deselected() {
    SoundSynth s(0.09, 104);
    s.Partials(0, Midi(83), 0.7, 0.0015, {{1.0, 1.0, 0.022}, {2.76, 0.12, 0.007}});  // B5
    return s.Finish("sfx_deselected", 0.33, 0.02);
}

platform::AudioClipPtr Matched() {
    // A bright rising fourth, E6 then A6, on bells.
    SoundSynth s(0.5, 105);
    s.Bell(0, Midi(88), 0.75, 0.2);
    s.Bell(0.085, Midi(93), 0.9, 0.26);
    s.Reverb(0.2, 0.5);
    return s.Finish("sfx_matched", 0.7, 0.08);
}

platform::AudioClipPtr Mismatched() {
    // Two soft low knocks, the second a little lower: "no", said kindly.
    SoundSynth s(0.3, 106);
    for (int i = 0; i < 2; ++i) {
        double t = i * 0.115, f = i == 0 ? 174.6 : 155.6;
        s.Partials(t, f, 0.8, 0.003,
                   {{1.0, 1.0, 0.05}, {2.0, 0.35, 0.03}, {3.0, 0.18, 0.02}, {4.02, 0.06, 0.012}});
        s.NoiseBurst(t, 0.004, 0.12, 900);
    }
    return s.Finish("sfx_mismatched", 0.6, 0.04);
}

platform::AudioClipPtr Completed() {
    // An arpeggio up C major pentatonic on zither and bells, landing on a ringing chord.
    SoundSynth s(1.55, 107);
    const double run[] = {72, 74, 76, 79, 81, 84};  // C5 D5 E5 G5 A5 C6
    for (int i = 0; i < 6; ++i) {
        s.Pluck(i * 0.085, Midi(run[i]), 0.55, 0.8, 0.8);
        s.Bell(i * 0.085, Midi(run[i] + 12), 0.18, 0.25);
    }
    const double chord[] = {60, 67, 72, 76, 79, 88};
    for (double note : chord) s.Pluck(0.56, Midi(note), 0.35, 0.7, 1.4);
    s.Bell(0.56, Midi(84), 0.5, 0.6);
    s.Bell(0.56, Midi(91), 0.25, 0.5);
    s.Reverb(0.3, 0.75);
    return s.Finish("sfx_completed", 0.75, 0.35);
}

platform::AudioClipPtr Deadlocked() {
    // A gentle fall down A minor pentatonic on the flute, the last note held.
    SoundSynth s(1.25, 108);
    const double fall[] = {76, 74, 72, 69};  // E5 D5 C5 A4
    for (int i = 0; i < 4; ++i) s.Flute(i * 0.22, Midi(fall[i]), i == 3 ? 0.42 : 0.2, 0.5);
    s.Pluck(0.66, Midi(57), 0.3, 0.4, 1.2);
    s.Reverb(0.35, 0.7);
    return s.Finish("sfx_deadlocked", 0.6, 0.2);
}

}  // namespace

std::future<std::vector<platform::AudioClipPtr>> ComposeMusicInBackground() {
    return std::async(std::launch::async, [] {
        std::vector<std::future<platform::AudioClipPtr>> pieces;
        for (int i = 1; i < MusicComposer::PieceCount(); ++i)
            pieces.push_back(std::async(std::launch::async, [i] { return MusicComposer::Compose(i); }));
        std::vector<platform::AudioClipPtr> music{MusicComposer::Compose(0)};
        for (auto& piece : pieces) music.push_back(piece.get());
        return music;
    });
}

SoundLibrary MakeSoundLibrary(MusicGeneration music) {
    std::future<std::vector<platform::AudioClipPtr>> playlist;
    if (music == MusicGeneration::Compose) playlist = ComposeMusicInBackground();
    SoundLibrary library;
    library.tileLaid = TileLaid();
    library.boardReady = BoardReady();
    library.selected = Selected();
    library.deselected = Deselected();
    library.matched = Matched();
    library.mismatched = Mismatched();
    library.completed = Completed();
    library.deadlocked = Deadlocked();
    if (playlist.valid()) library.music = playlist.get();
    return library;
}

}  // namespace verdel::assets
