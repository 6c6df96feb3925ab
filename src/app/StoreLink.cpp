/*
 * Rewrites market links by prefix and passes other links through.
 */
#include "StoreLink.hpp"

#include <algorithm>
#include <cctype>

namespace verdel::app {

std::string DesktopLink(std::string_view url) {
    constexpr std::string_view kMarket = "market://details?id=";
    if (!url.starts_with(kMarket)) return std::string(url);
    const std::string_view id = url.substr(kMarket.size());
    // all_of is true for an empty range, so the empty id needs its own test. An id such as
    // "a.b&x=1" fails at '&'.
    const bool plain = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
    return plain ? std::string(kWebStorePage) + std::string(id) : std::string(url);
}

}  // namespace verdel::app
