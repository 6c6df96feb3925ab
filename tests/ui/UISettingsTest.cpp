// The sound and music switches on the engine's preferences store and audio pause, and the screen sleep
// time-out by platform.
#include "ui/UISettings.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Engine.hpp"
#include "platform/PreferencesStore.hpp"
#include "ui/CommonUtility.hpp"

namespace verdel {
namespace {

namespace fs = std::filesystem;
using platform::Engine;

// The keys are copied into strings once, for the store calls and comparisons below.
const std::string kAudio{UISettings::KEY_AUDIOENABLE};
const std::string kMusic{UISettings::KEY_MUSICLISTPLAYER};

// What a key holds: its integer, or nothing when it is absent.
std::optional<int> Stored(Engine& engine, const std::string& key) {
    // GetInt alone could not tell an absent key from one that holds the fallback, so presence is
    // asked first.
    if (!engine.Preferences().HasKey(key)) return std::nullopt;
    return engine.Preferences().GetInt(key, -100);
}

// Each row sets up the stored value and the pause, makes one call and then checks its result, the
// pause and the store. The rows show that only 1 counts as on, that an absent key is written as 1,
// and that reading never rewrites a value already there, not even a stray 7.
TEST(UISettings, TheSoundSwitchReadsStoresAndAppliesThePause) {
    const struct {
        const char* name;
        // An empty value means that the key is absent, which is a different case from a stored 0.
        std::optional<int> stored;  // under the sound key before the call
        // In most rows that expect a change this is the opposite of pausedAfter, so a call that
        // leaves the pause alone is caught.
        bool pausedBefore;
        std::function<bool(Engine&)> call;
        bool result, pausedAfter;
        std::optional<int> storedAfter;
    } cases[] = {
        {"empty store, check only: on, written, pause untouched", std::nullopt, true,
         [](Engine& e) { return UISettings::CheckAudioSetting(e, false); }, true, true, 1},
        {"empty store, check and set: on, written, audio runs", std::nullopt, true,
         [](Engine& e) { return UISettings::CheckAudioSetting(e, true); }, true, false, 1},
        {"stored 1, check and set: audio runs", 1, true,
         [](Engine& e) { return UISettings::CheckAudioSetting(e, true); }, true, false, 1},
        {"stored 0, check and set: off, paused, 0 kept", 0, false,
         [](Engine& e) { return UISettings::CheckAudioSetting(e, true); }, false, true, 0},
        {"stored 0, check only: off, pause untouched", 0, false,
         [](Engine& e) { return UISettings::CheckAudioSetting(e, false); }, false, false, 0},
        {"stray 7, check and set: off, paused, 7 kept", 7, false,
         [](Engine& e) { return UISettings::CheckAudioSetting(e, true); }, false, true, 7},
        {"stored 1, switched off and saved", 1, false,
         [](Engine& e) { return UISettings::SetAudioSetting(e, false, true); }, false, true, 0},
        {"stored 0, switched on without saving", 0, true,
         [](Engine& e) { return UISettings::SetAudioSetting(e, true, false); }, true, false, 0},
        {"saving off leaves the pause alone", std::nullopt, false,
         [](Engine& e) {
             // The lambda returns true only to fit the call's signature, so the result column says
             // nothing about saving in this row.
             UISettings::SaveAudioSetting(e, false);
             return true;
         },
         true, false, 0},
    };
    for (const auto& c : cases) {
        Engine engine(1);
        // The key is written only when the row has a value; otherwise the fresh engine's store
        // stays empty, as on a first run.
        if (c.stored) engine.Preferences().SetInt(kAudio, *c.stored);
        engine.GetAudio().SetPaused(c.pausedBefore);
        EXPECT_EQ(c.call(engine), c.result) << c.name;
        EXPECT_EQ(engine.GetAudio().Paused(), c.pausedAfter) << c.name;
        EXPECT_EQ(Stored(engine, kAudio), c.storedAfter) << c.name;
        EXPECT_FALSE(engine.Preferences().HasKey(kMusic)) << c.name << ": the music switch is not touched";
    }
}

// The music switch follows the same reading rule as the sound switch: absent becomes 1 and reads
// as on, 0 and 7 read as off and are kept.
TEST(UISettings, TheMusicSwitchReadsAndStores) {
    const struct {
        std::optional<int> stored;
        bool on;
        std::optional<int> storedAfter;
    } cases[] = {
        {std::nullopt, true, 1},
        {1, true, 1},
        {0, false, 0},
        {7, false, 7},
    };
    for (const auto& c : cases) {
        Engine engine(1);
        if (c.stored) engine.Preferences().SetInt(kMusic, *c.stored);
        const std::string label = c.stored ? std::to_string(*c.stored) : "absent";
        EXPECT_EQ(UISettings::CheckMusicListPlayerSetting(engine), c.on) << label;
        EXPECT_EQ(Stored(engine, kMusic), c.storedAfter) << label;
        EXPECT_FALSE(engine.Preferences().HasKey(kAudio)) << label;
    }
    // Saving is checked in both directions on one engine, so the second call has to overwrite the
    // 0 left by the first.
    Engine engine(1);
    UISettings::SaveMusicListPlayerSetting(engine, false);
    EXPECT_EQ(Stored(engine, kMusic), 0);
    UISettings::SaveMusicListPlayerSetting(engine, true);
    EXPECT_EQ(Stored(engine, kMusic), 1);
}

class UISettingsOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep runs side by side out of each other's folder. A
        // process id can come round again, so leftovers are cleared before the test as well as
        // after it.
        folder_ = fs::temp_directory_path() /
                  (std::string("verdel-ui-") + info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(folder_);
    }
    // This runs after the test body has returned, when the engines and stores declared in it are
    // already destroyed, so the database is no longer in use by them.
    void TearDown() override { fs::remove_all(folder_); }
    fs::path Database() const { return folder_ / "preferences.sqlite"; }

    fs::path folder_;
};

TEST_F(UISettingsOnDisk, TheFirstRunWritesOnUnderBothKeysAndTheyLast) {
    {
        // The inner block ends this engine, and its store with it, before the file is opened
        // again, so the values read below must come from disk.
        Engine engine(1);
        engine.SetPreferences(std::make_unique<platform::PreferencesStore>(Database()));
        // Without a persistent store the checks in this block would still pass from memory, so the
        // test stops here if the file could not be used.
        ASSERT_TRUE(engine.Preferences().IsPersistent());
        EXPECT_TRUE(UISettings::CheckAudioSetting(engine, true));
        EXPECT_FALSE(engine.GetAudio().Paused());
        EXPECT_TRUE(UISettings::CheckMusicListPlayerSetting(engine));
        engine.Frame(1.0 / 60);  // the frame's end commits
    }
    platform::PreferencesStore reopened(Database());  // under the keys stored files have always used
    // The key names are spelled out instead of taken from the constants, so renaming a constant
    // fails here rather than losing players' settings. The fallback of -1 tells a missing key from
    // a stored 0.
    EXPECT_EQ(reopened.GetInt("UISETTINGS_AUDIOENABLE", -1), 1);
    EXPECT_EQ(reopened.GetInt("UISETTINGS_MUSICLISTPLAYER", -1), 1);

    // The next run reads them back and writes nothing new; a switch the player turned off stays off.
    Engine engine(1);
    engine.SetPreferences(std::make_unique<platform::PreferencesStore>(Database()));
    UISettings::SaveAudioSetting(engine, false);
    // No frame is run on this engine and it stays alive, so the change is committed by hand before
    // a second store reads the same file.
    engine.Preferences().Commit();
    Engine later(1);
    later.SetPreferences(std::make_unique<platform::PreferencesStore>(Database()));
    // Saving did not touch the pause, and this engine is new, so the pause expected next can only
    // come from the stored 0 being read and applied.
    EXPECT_FALSE(UISettings::CheckAudioSetting(later, true));
    EXPECT_TRUE(later.GetAudio().Paused());
    EXPECT_TRUE(UISettings::CheckMusicListPlayerSetting(later));
}

TEST(CommonUtility, OnlyAndroidKeepsTheScreenAwakeAndHandsItBack) {
    using platform::RuntimePlatform;
    using platform::Screen;
    // It has to differ from both Screen constants, or a call that does nothing would look the same
    // as one that sets the time-out.
    constexpr int kUntouched = 30;
    const struct {
        RuntimePlatform platform;
        // A plain function pointer is enough here, since both utilities take just the engine and
        // need no captured state.
        void (*call)(Engine&);
        int timeout;
    } cases[] = {
        {RuntimePlatform::Android, CommonUtility::DisableScreenDimming, Screen::NeverSleep},
        {RuntimePlatform::Android, CommonUtility::FollowSystemScreenDimming, Screen::SystemSetting},
        {RuntimePlatform::LinuxDesktop, CommonUtility::DisableScreenDimming, kUntouched},
        {RuntimePlatform::LinuxDesktop, CommonUtility::FollowSystemScreenDimming, kUntouched},
        {RuntimePlatform::WindowsDesktop, CommonUtility::DisableScreenDimming, kUntouched},
        {RuntimePlatform::IPhone, CommonUtility::DisableScreenDimming, kUntouched},
    };
    for (const auto& c : cases) {
        Engine engine(1);
        // The platform is set on the engine, so every row runs the same on whatever machine builds
        // the tests.
        engine.GetApplication().SetPlatform(c.platform);
        engine.GetScreen().SetSleepTimeout(kUntouched);
        int told = 0;
        // The listener is attached after the starting time-out is set, so it counts only what the
        // call under test does: one change on Android and none elsewhere.
        engine.GetScreen().onSleepTimeoutChanged = [&](int) { ++told; };
        c.call(engine);
        const auto label = static_cast<int>(c.platform);
        EXPECT_EQ(engine.GetScreen().SleepTimeout(), c.timeout) << "platform " << label;
        EXPECT_EQ(told, c.timeout == kUntouched ? 0 : 1) << "platform " << label;
    }
}

}  // namespace
}  // namespace verdel
