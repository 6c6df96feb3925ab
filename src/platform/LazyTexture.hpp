// A picture that need not be in memory while it does not show: either held from the start, or made when
// first asked for and let go again once nobody holds it (made anew when asked for after that). For pictures
// that show only now and then, such as a promotion's or one head picture of several. One may also be made
// ahead, beside the start-up's other work, for a first showing that is not to wait for it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "Texture.hpp"

namespace verdel::platform {

class LazyTexture {
public:
    using Maker = std::function<TexturePtr()>;

    LazyTexture() = default;
    LazyTexture(std::nullptr_t) {}  // no picture
    // A picture held from the start (a test's, a stand-in, one made at start-up).
    LazyTexture(TexturePtr held) : held_(std::move(held)) {}
    LazyTexture(std::shared_ptr<Texture> held) : held_(std::move(held)) {}
    // A picture made by `make` whenever it is asked for and nobody holds the one made last. `make` may be
    // called on any thread that asks; calls are one at a time.
    static LazyTexture MadeBy(Maker make);
    // The same, with `ahead` the picture made ahead: held until the first Get takes it or LetGoOfAhead
    // drops it.
    static LazyTexture MadeAheadBy(Maker make, TexturePtr ahead);

    // The picture: the held one, the one made last while anybody still holds it, or one made now.
    TexturePtr Get() const;
    // Whether there is a picture to get (held, or a maker).
    explicit operator bool() const { return held_ || made_; }
    // Whether the picture is in memory now (held, or made and still held by somebody).
    bool InMemory() const;
    // Drops the picture made ahead if no Get took it (it is made again when asked for).
    void LetGoOfAhead() const;

private:
    struct Made {
        std::mutex lock;
        Maker make;
        std::weak_ptr<const Texture> last;
        TexturePtr ahead;  // made ahead, until taken or let go
    };

    TexturePtr held_;
    std::shared_ptr<Made> made_;  // shared by the copies, so they share what was made
};

}  // namespace verdel::platform
