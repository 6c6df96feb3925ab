// A lock token guarding one slot of the hint pair. Every copy is a fresh token, so a token is never shared.
#pragma once

#include <mutex>

namespace verdel {

class LockToken {
public:
    LockToken() = default;
    LockToken(const LockToken&) {}
    LockToken& operator=(const LockToken&) { return *this; }
    std::mutex& Mutex() { return mutex_; }

private:
    std::mutex mutex_;
};

}  // namespace verdel
