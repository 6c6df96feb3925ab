// A panel that is its own scene object: shown and hidden by switching that object on and off. The about
// and privacy panels build on it.
#pragma once

#include "platform/Component.hpp"

namespace verdel {

class MenuUserInterface : public platform::ComponentOf<MenuUserInterface> {
public:
    // Activates the component's own object (shown true) or deactivates it.
    virtual void ShowMenu(bool shown);
    // Whether the component's own object is itself active (whatever its parents).
    bool IsShown() const;
};

}  // namespace verdel
