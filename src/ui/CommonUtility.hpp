// Whether the device's screen may go to sleep: kept awake while a game is on and handed back to the
// system's own setting afterwards, on Android; other platforms leave the screen as it is.
#pragma once

namespace verdel::platform {
class Engine;
}

namespace verdel {

class CommonUtility {
public:
    // Android: the screen never sleeps.
    static void DisableScreenDimming(platform::Engine& engine);
    // Android: the screen sleeps as the system's setting says.
    static void FollowSystemScreenDimming(platform::Engine& engine);
};

}  // namespace verdel
