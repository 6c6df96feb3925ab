// Weak links between scene objects and components. A link tests as absent once its target is destroyed,
// so no dangling pointer is ever reachable through one.
#pragma once

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Object.hpp"

namespace verdel::platform {

class LinkVisitor;

class RefBase {
public:
    // The target while it lives, else nullptr.
    Object* Target() const { return life_ && life_->alive ? target_ : nullptr; }
    explicit operator bool() const { return Target() != nullptr; }
    void Reset() {
        target_ = nullptr;
        life_.reset();
    }

protected:
    RefBase() = default;
    explicit RefBase(Object* target) : target_(target), life_(target ? target->Life() : nullptr) {}
    friend class LinkRemapper;

    Object* target_ = nullptr;
    std::shared_ptr<LifeFlag> life_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    Ref(T& target) : RefBase(&target) {}
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Target()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // Two links are equal when they lead to the same living target (two absent links are equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
};

// Walks the links a component holds; used to re-point links when a template is copied.
class LinkVisitor {
public:
    virtual ~LinkVisitor() = default;
    virtual void Visit(RefBase& link) = 0;

    void operator()(RefBase& link) { Visit(link); }
    template <class T>
    void operator()(std::vector<Ref<T>>& links) {
        for (auto& link : links) Visit(link);
    }
};

// Re-points links whose targets lie inside a copied tree to the matching copies; other links stay.
class LinkRemapper final : public LinkVisitor {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    void Visit(RefBase& link) override {
        auto it = map_.find(link.target_);
        if (it == map_.end() || !link.life_ || !link.life_->alive) return;
        link.target_ = it->second;
        link.life_ = it->second->Life();
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace verdel::platform
