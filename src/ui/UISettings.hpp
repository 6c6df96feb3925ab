// The player's two switches, sound and music, kept in the preferences store as 1 (on) or 0 (off); the sound
// switch is applied to the engine's global audio pause. A component with nothing of its own: every operation
// is class-level and works on the store and the mixer of the engine it is given.
#pragma once

#include <string_view>

#include "platform/Component.hpp"

namespace verdel::platform {
class Engine;
}

namespace verdel {

class UISettings : public platform::ComponentOf<UISettings> {
public:
    static constexpr std::string_view KEY_AUDIOENABLE = "UISETTINGS_AUDIOENABLE";
    static constexpr std::string_view KEY_MUSICLISTPLAYER = "UISETTINGS_MUSICLISTPLAYER";

    // Whether sound is on. An absent key counts as on and is written as 1; any stored value but 1 is off.
    // With `set` the switch is applied to the audio pause (and the stored value corrected, should the pause
    // not take it); without, nothing else changes.
    static bool CheckAudioSetting(platform::Engine& engine, bool set);
    // Pauses all audio (on false) or lets it run (true); returns whether audio runs afterwards, saving
    // that with `save`.
    static bool SetAudioSetting(platform::Engine& engine, bool on, bool save);
    static void SaveAudioSetting(platform::Engine& engine, bool on);
    // Whether the background music is on; an absent key counts as on and is written as 1.
    static bool CheckMusicListPlayerSetting(platform::Engine& engine);
    static void SaveMusicListPlayerSetting(platform::Engine& engine, bool on);

private:
    // The value a key holds when it is absent.
    static constexpr int kAbsent = -1;
};

}  // namespace verdel
