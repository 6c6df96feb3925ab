#include "EventHook.hpp"

#include <algorithm>

namespace verdel::platform {

void EventHook::Add(const void* owner, std::string_view operation, Callback callback) {
    if (!callback) return;
    entries_.push_back(
        {owner, std::string(operation), std::make_shared<const Callback>(std::move(callback))});
}

bool EventHook::Remove(const void* owner, std::string_view operation) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.owner == owner && e.operation == operation; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

bool EventHook::Contains(const void* owner, std::string_view operation) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.owner == owner && e.operation == operation; });
}

void EventHook::Invoke() const {
    // The invocation works on the list as it stood when it began; the callbacks themselves stay alive
    // even if removed (or the hook destroyed) while they run.
    std::vector<std::shared_ptr<const Callback>> snapshot;
    snapshot.reserve(entries_.size());
    for (const Entry& e : entries_) snapshot.push_back(e.callback);
    for (const auto& callback : snapshot) (*callback)();
}

}  // namespace verdel::platform
