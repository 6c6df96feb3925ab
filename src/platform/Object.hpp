// Base of everything a link can point at (scene objects and components): a name and a life flag that
// links read, so that a destroyed target is seen as absent through every link.
#pragma once

#include <memory>
#include <string>

namespace verdel::platform {

// Shared between an object and every link to it; outlives the object so links can ask after it.
struct LifeFlag {
    bool alive = true;
};

class Object {
public:
    virtual ~Object() = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<LifeFlag>& Life() const { return life_; }

protected:
    Object() = default;
    explicit Object(std::string name) : name_(std::move(name)) {}
    // A copy is a new object: same name, its own identity.
    Object(const Object& other) : name_(other.name_) {}
    Object& operator=(const Object&) = delete;

    void MarkDestroyed() { life_->alive = false; }

private:
    std::string name_;
    std::shared_ptr<LifeFlag> life_ = std::make_shared<LifeFlag>();
};

}  // namespace verdel::platform
