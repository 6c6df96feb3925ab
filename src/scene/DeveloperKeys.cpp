/*
 * Checks for F9 each frame and passes the press to the linked score board.
 */
#include "DeveloperKeys.hpp"

#include "platform/Engine.hpp"

namespace verdel::scene {

void DeveloperKeys::OnFrame() {
    if (GetEngine().GetInput().GetKeyDown(platform::Key::F9) && settings_.scoreBoard)
        settings_.scoreBoard->DebugAction();
}

}  // namespace verdel::scene
