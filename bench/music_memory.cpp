// Resident memory and CPU of the background music, side by side: the playlist as the game makes it (streamed
// clips that render as they play) and the same pieces held in memory as float samples. Each way runs in a
// child process of its own that composes every piece and plays each to its end through the engine's mixer,
// pulled in 1024-frame blocks at 48 kHz stereo as the desktop's audio device does. Reports each child's peak
// resident memory (VmHWM) above what it had before the music, what stays resident once the music is made
// and played, the time to compose and the share of a core the mixing takes; exits 1 when the streamed music
// adds more than 4 MB. Run: `cmake --preset bench && cmake --build --preset bench -j8 &&
// build/bench/music_memory`.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "assets/GameAssets.hpp"
#include "assets/MusicComposer.hpp"
#include "platform/AudioMixer.hpp"

namespace {

using namespace verdel;
using Clock = std::chrono::steady_clock;

constexpr double kBudgetMegabytes = 4;

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0 && line[std::strlen(field)] == ':')
            return std::stol(line.substr(std::strlen(field) + 1));
    return -1;
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

struct Outcome {
    long baselineKb = 0, peakKb = 0, afterKb = 0;  // resident before, at the peak, and with the music made
    double composeSeconds = 0, musicSeconds = 0, mixSeconds = 0;
};

std::vector<platform::AudioClipPtr> ComposeInMemory() {
    // As the game composes: one thread per piece.
    std::vector<std::future<platform::AudioClipPtr>> pieces;
    for (int i = 0; i < assets::MusicComposer::PieceCount(); ++i)
        pieces.push_back(std::async(std::launch::async, [i] {
            return assets::MusicComposer::Compose(i, assets::MusicComposer::Rendering::InMemory);
        }));
    std::vector<platform::AudioClipPtr> music;
    for (auto& piece : pieces) music.push_back(piece.get());
    return music;
}

Outcome Run(bool streamed) {
    Outcome outcome;
    outcome.baselineKb = StatusKilobytes("VmRSS");
    const auto composing = Clock::now();
    const std::vector<platform::AudioClipPtr> music =
        streamed ? assets::GameAssets::Music().get() : ComposeInMemory();
    outcome.composeSeconds = Seconds(composing);

    platform::AudioMixer mixer;
    constexpr int kFrames = 1024, kChannels = 2, kRate = 48000;
    std::vector<float> out(kFrames * kChannels);
    const auto mixing = Clock::now();
    for (const platform::AudioClipPtr& piece : music) {
        const platform::AudioMixer::VoiceId voice = mixer.Play(piece, 1, false, nullptr, false);
        while (mixer.IsPlaying(voice)) mixer.Mix(out.data(), kFrames, kChannels, kRate);
        outcome.musicSeconds += piece->Seconds();
    }
    outcome.mixSeconds = Seconds(mixing);
    outcome.peakKb = StatusKilobytes("VmHWM");
    outcome.afterKb = StatusKilobytes("VmRSS");
    return outcome;
}

// Runs one way in a child process and reads its outcome back through a pipe.
bool RunInChild(bool streamed, Outcome& outcome) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(pipeFds[0]);
        const Outcome measured = Run(streamed);
        const bool written = write(pipeFds[1], &measured, sizeof measured) == sizeof measured;
        _exit(written ? 0 : 1);
    }
    close(pipeFds[1]);
    const bool read_ = read(pipeFds[0], &outcome, sizeof outcome) == sizeof outcome;
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return read_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
    std::printf("%-34s %12s %12s %12s %12s %10s %10s\n", "music", "before (MB)", "peak (MB)", "added (MB)",
                "kept (MB)", "compose", "mix CPU");
    double streamedAdded = -1;
    for (bool streamed : {false, true}) {
        Outcome o;
        if (!RunInChild(streamed, o)) {
            std::fprintf(stderr, "the %s run failed\n", streamed ? "streamed" : "in-memory");
            return 2;
        }
        const double added = (o.peakKb - o.baselineKb) / 1024.0;
        if (streamed) streamedAdded = added;
        std::printf("%-34s %12.1f %12.1f %12.1f %12.1f %7.0f ms %8.2f %%\n",
                    streamed ? "streamed (as the game plays it)" : "held in memory (float samples)",
                    o.baselineKb / 1024.0, o.peakKb / 1024.0, added, (o.afterKb - o.baselineKb) / 1024.0,
                    o.composeSeconds * 1000, 100 * o.mixSeconds / o.musicSeconds);
    }
    std::printf(
        "(mix CPU: mixing time per second of music, on one core; budget for the streamed music: %.0f MB)\n",
        kBudgetMegabytes);
    return streamedAdded <= kBudgetMegabytes ? 0 : 1;
}
