// A QR code of a text as a picture for a panel (the store link, the game's web page): dark square modules on
// a light ground inside the standard quiet zone, each module a whole number of pixels so it stays crisp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Texture.hpp"

namespace verdel::assets {

class QrCodePicture {
public:
    // How much of a damaged or smudged code a scanner can still read back: about 15, 25 or 30 per cent. The
    // lowest level (7 %) is left out on purpose: a code on a screen meets glare and moiré.
    enum class ErrorCorrection { Medium, Quartile, High };

    struct Settings {
        // The picture is the largest square of whole-pixel modules that fits in this many pixels per side.
        int maxSidePixels = 256;
        ErrorCorrection errorCorrection = ErrorCorrection::Medium;
    };

    // Light margin around the code, in modules, that scanners need to find it.
    static constexpr int kQuietZoneModules = 4;
    static constexpr std::uint32_t kDarkColor = platform::PackRgba(0x1a, 0x1a, 0x1a);
    static constexpr std::uint32_t kLightColor = platform::PackRgba(0xff, 0xff, 0xff);

    // The code of `text` (its bytes, normally UTF-8). A text that cannot be made into a code that fits gives
    // no picture and a reason in plain words.
    static QrCodePicture Make(std::string_view text, const Settings& settings);
    static QrCodePicture Make(std::string_view text) { return Make(text, Settings{}); }

    explicit operator bool() const { return picture_ != nullptr; }
    // Null when the text could not be encoded.
    const platform::TexturePtr& Picture() const { return picture_; }
    // Why there is no picture; empty when there is one.
    const std::string& Reason() const { return reason_; }
    // Modules per side of the code itself, without the quiet zone (21 to 177).
    int Modules() const { return modules_; }
    int PixelsPerModule() const { return pixelsPerModule_; }

private:
    platform::TexturePtr picture_;
    std::string reason_;
    int modules_ = 0;
    int pixelsPerModule_ = 0;
};

}  // namespace verdel::assets
