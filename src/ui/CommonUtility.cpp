/*
 * Both entry points hand a timeout to one helper, which returns before touching the screen on any
 * platform but Android, so callers need no platform check of their own.
 */
#include "CommonUtility.hpp"

#include "platform/Engine.hpp"

namespace verdel {

namespace {

void SetSleepTimeoutOnAndroid(platform::Engine& engine, int timeout) {
    if (engine.GetApplication().Platform() != platform::RuntimePlatform::Android) return;
    engine.GetScreen().SetSleepTimeout(timeout);
}

}  // namespace

void CommonUtility::DisableScreenDimming(platform::Engine& engine) {
    SetSleepTimeoutOnAndroid(engine, platform::Screen::NeverSleep);
}

void CommonUtility::FollowSystemScreenDimming(platform::Engine& engine) {
    SetSleepTimeoutOnAndroid(engine, platform::Screen::SystemSetting);
}

}  // namespace verdel
