// The store links on the desktop: a market:// link to a product opens its page on the store's web site.
#include "app/StoreLink.hpp"

#include <gtest/gtest.h>

namespace verdel::app {
namespace {

TEST(StoreLink, AProductsMarketLinkBecomesItsWebPageAndAnythingElseStaysAsItIs) {
    struct Case {
        const char* link;
        std::string opened;
    };
    const Case cases[] = {
        {"market://details?id=com.verdel.mahjongtile",
         "https://play.google.com/store/apps/details?id=com.verdel.mahjongtile"},
        {"https://example.org/page", "https://example.org/page"},
        // Not a plain id: left as it is, which the opener refuses (it takes web links only).
        {"market://details?id=", "market://details?id="},
        {"market://details?id=a&b=c", "market://details?id=a&b=c"},
        {"market://details?id=x y", "market://details?id=x y"},
        {"market://search?q=mahjong", "market://search?q=mahjong"},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopLink(c.link), c.opened) << c.link;
}

}  // namespace
}  // namespace verdel::app
