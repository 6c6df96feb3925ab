// An ordered list of parameterless callbacks. Invoking it calls each in order; a callback may add or
// remove callbacks of the hook that is invoking it, which takes effect from the next invocation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace verdel::platform {

class EventHook {
public:
    using Callback = std::function<void()>;

    // A callback configured with the scene, not to be removed by name.
    void Add(Callback callback) { Add(nullptr, {}, std::move(callback)); }
    // A callback added by `owner` for its `operation`; Remove(owner, operation) finds it again.
    void Add(const void* owner, std::string_view operation, Callback callback);
    // Removes the earliest callback added by `owner` for `operation`; returns whether one was found.
    bool Remove(const void* owner, std::string_view operation);
    void Clear() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }
    bool Contains(const void* owner, std::string_view operation) const;

    void Invoke() const;

private:
    struct Entry {
        const void* owner;
        std::string operation;
        std::shared_ptr<const Callback> callback;
    };
    std::vector<Entry> entries_;
};

}  // namespace verdel::platform
