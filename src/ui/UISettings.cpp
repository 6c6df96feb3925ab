/*
 * Keeps the sound and music switches in the preferences as 1 or 0. The check functions may also
 * write: an absent key is stored as on. The sound switch can be applied to the mixer as well,
 * whose resulting state then wins over the stored one; the music switch is only read and stored
 * here.
 */
#include "UISettings.hpp"

#include "platform/Engine.hpp"
#include "platform/PreferencesStore.hpp"

namespace verdel {

namespace {

void SaveSwitch(platform::Engine& engine, std::string_view key, bool on) {
    engine.Preferences().SetInt(key, on ? 1 : 0);
}

}  // namespace

bool UISettings::CheckAudioSetting(platform::Engine& engine, bool set) {
    int stored = engine.Preferences().GetInt(KEY_AUDIOENABLE, kAbsent);
    if (stored == kAbsent) {
        SaveAudioSetting(engine, true);
        stored = 1;
    }
    // A stored number other than 1 reads as off.
    bool on = stored == 1;
    if (!set) return on;
    const bool applied = SetAudioSetting(engine, on, false);
    // If 1 was stored but the mixer stays paused, 0 is written and false returned.
    if (applied != on) {
        SaveAudioSetting(engine, applied);
        on = applied;
    }
    return on;
}

bool UISettings::SetAudioSetting(platform::Engine& engine, bool on, bool save) {
    platform::AudioMixer& audio = engine.GetAudio();
    audio.SetPaused(!on);
    const bool running = !audio.Paused();
    if (save) SaveAudioSetting(engine, running);
    return running;
}

void UISettings::SaveAudioSetting(platform::Engine& engine, bool on) {
    SaveSwitch(engine, KEY_AUDIOENABLE, on);
}

bool UISettings::CheckMusicListPlayerSetting(platform::Engine& engine) {
    const int stored = engine.Preferences().GetInt(KEY_MUSICLISTPLAYER, kAbsent);
    if (stored == kAbsent) {
        SaveMusicListPlayerSetting(engine, true);
        return true;
    }
    return stored == 1;
}

void UISettings::SaveMusicListPlayerSetting(platform::Engine& engine, bool on) {
    SaveSwitch(engine, KEY_MUSICLISTPLAYER, on);
}

}  // namespace verdel
