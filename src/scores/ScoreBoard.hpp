// The base of every score record store: a name id that its owner assigns, and the four operations through
// which the owner alone decides when the records are saved, loaded, emptied in memory or erased on disk.
#pragma once

#include <string>
#include <string_view>

#include "platform/Component.hpp"

namespace verdel {

class ScoreBoard : public platform::ComponentOf<ScoreBoard> {
public:
    ScoreBoard() = default;

    const std::string& NameID() const { return nameID_; }
    // Keeps the text without its white space at both ends: the id is part of every stored key.
    void SetNameID(std::string_view nameID);

    virtual void Save() {}
    virtual void Load() {}
    virtual void Clear() {}
    virtual void Erase() {}

private:
    std::string nameID_;
};

}  // namespace verdel
