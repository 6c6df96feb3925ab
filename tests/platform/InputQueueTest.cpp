// Key changes that come between two frames are handed out one a frame for each key, and the queue says it
// is busy (the window must not sleep) until the last of them was handed out.
#include "platform/InputQueue.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace verdel::platform {
namespace {

TEST(InputQueue, KeyChangesBetweenFramesShowOneAFrameAndKeepTheQueueBusyUntilThen) {
    InputQueue queue;
    Input input;
    EXPECT_FALSE(queue.Busy());
    queue.Key(Key::Space, true);
    queue.Key(Key::Space, true);  // auto-repeat: nothing new
    queue.Key(Key::Space, false);
    queue.ScriptKey(Key::Escape, true);
    std::vector<std::pair<bool, bool>> held;  // Space, Escape: in each frame
    std::vector<bool> busy;                   // before each frame
    for (int frame = 0; frame < 3; ++frame) {
        busy.push_back(queue.Busy());
        input.BeginFrame();
        queue.Fill(input);
        held.emplace_back(input.GetKey(Key::Space), input.GetKey(Key::Escape));
    }
    EXPECT_EQ(held, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}, {false, true}}));
    EXPECT_EQ(busy, (std::vector<bool>{true, true, false}));
    queue.Key(Key::Escape, false);
    EXPECT_TRUE(queue.Busy());
}

}  // namespace
}  // namespace verdel::platform
