#include "assets/QrCodePicture.hpp"

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace verdel::assets {

namespace {

QRecLevel LevelOf(QrCodePicture::ErrorCorrection level) {
    switch (level) {
        case QrCodePicture::ErrorCorrection::Medium:
            return QR_ECLEVEL_M;
        case QrCodePicture::ErrorCorrection::Quartile:
            return QR_ECLEVEL_Q;
        case QrCodePicture::ErrorCorrection::High:
            return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_M;
}

using EncodedCode = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

}  // namespace

QrCodePicture QrCodePicture::Make(std::string_view text, const Settings& settings) {
    QrCodePicture result;
    if (text.empty()) {
        result.reason_ = "there is no text to put in a QR code";
        return result;
    }
    // The encoder reads a C string: a NUL inside would silently cut the text short on the code.
    if (text.find('\0') != std::string_view::npos) {
        result.reason_ = "the text holds a NUL character, which a QR code of text cannot carry";
        return result;
    }
    const std::string terminated(text);
    // Version 0 lets the encoder pick the smallest code that holds the text. The text goes in byte mode
    // where it has to, with digit and capital-letter runs packed tighter; case sensitive, so a link keeps its
    // lower-case letters.
    errno = 0;
    EncodedCode code(
        QRcode_encodeString(terminated.c_str(), 0, LevelOf(settings.errorCorrection), QR_MODE_8, 1),
        &QRcode_free);
    if (!code) {
        const int error = errno;
        result.reason_ =
            error == ERANGE ? "the text is too long for a QR code (" + std::to_string(text.size()) +
                                  " bytes at this error correction level)"
            : error == ENOMEM ? "there was not enough memory to make the QR code"
                              : std::string("the QR code could not be made: ") + std::strerror(error);
        return result;
    }

    const int modules = code->width;
    const int sideModules = modules + 2 * kQuietZoneModules;
    const int pixelsPerModule = settings.maxSidePixels / sideModules;
    if (pixelsPerModule < 1) {
        result.reason_ = "the QR code needs at least " + std::to_string(sideModules) +
                         " pixels per side, and only " + std::to_string(settings.maxSidePixels) +
                         " were given";
        return result;
    }

    const int side = sideModules * pixelsPerModule;
    auto picture = std::make_shared<platform::Texture>("QR code: " + terminated, side, side, kLightColor);
    for (int row = 0; row < modules; ++row)
        for (int column = 0; column < modules; ++column) {
            // Bit 0 of each module's byte says dark; the other bits say what part of the code it belongs to.
            if ((code->data[static_cast<std::size_t>(row) * modules + column] & 1) == 0) continue;
            const int left = (kQuietZoneModules + column) * pixelsPerModule;
            const int top = (kQuietZoneModules + row) * pixelsPerModule;
            for (int y = top; y < top + pixelsPerModule; ++y)
                for (int x = left; x < left + pixelsPerModule; ++x) picture->At(x, y) = kDarkColor;
        }

    result.picture_ = std::move(picture);
    result.modules_ = modules;
    result.pixelsPerModule_ = pixelsPerModule;
    return result;
}

}  // namespace verdel::assets
