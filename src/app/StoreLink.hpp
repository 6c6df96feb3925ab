// What the store links do on the desktop: a desktop has no handler for the phone store's market:// links,
// so a link to a product's store page opens the same page on the store's web site instead.
#pragma once

#include <string>
#include <string_view>

namespace verdel::app {

// The web page that shows a product of the store; the product's id follows it.
inline constexpr std::string_view kWebStorePage = "https://play.google.com/store/apps/details?id=";

// "market://details?id=ID" as the web store page of ID; any other link as it stands. An id is letters,
// digits, '.' and '_' only; a link with anything else in it is left as it stands (and is refused by the
// opener, which takes only web links).
std::string DesktopLink(std::string_view url);

}  // namespace verdel::app
