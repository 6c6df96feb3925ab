// A picture made when asked for: made once while anybody holds it, let go with the last holder and made
// again when asked for after that; a picture held from the start is simply that picture.
#include "platform/LazyTexture.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace verdel::platform {
namespace {

TEST(LazyTexture, IsMadeWhenAskedForSharedWhileHeldAndMadeAgainOnceLetGo) {
    int makings = 0;
    const LazyTexture lazy = LazyTexture::MadeBy([&] {
        ++makings;
        return std::make_shared<Texture>("picture", 4, 2);
    });
    const LazyTexture copy = lazy;
    EXPECT_TRUE(lazy);
    EXPECT_FALSE(lazy.InMemory());
    EXPECT_EQ(makings, 0) << "nothing is made before it is asked for";
    TexturePtr held = lazy.Get();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->width, 4);
    EXPECT_EQ(copy.Get(), held) << "copies share the picture while it is held";
    EXPECT_TRUE(copy.InMemory());
    EXPECT_EQ(makings, 1);
    held.reset();
    EXPECT_FALSE(lazy.InMemory()) << "let go with its last holder";
    EXPECT_TRUE(copy.Get());
    EXPECT_EQ(makings, 2);
}

TEST(LazyTexture, APictureMadeAheadIsHeldUntilItsFirstShowingTakesItOrItIsLetGo) {
    int makings = 0;
    const auto make = [&] {
        ++makings;
        return std::make_shared<Texture>("picture", 1, 1);
    };
    const LazyTexture taken = LazyTexture::MadeAheadBy(make, make());
    const LazyTexture dropped = LazyTexture::MadeAheadBy(make, make());
    EXPECT_TRUE(taken.InMemory() && dropped.InMemory());
    TexturePtr shown = taken.Get();
    EXPECT_EQ(makings, 2) << "the first showing takes the picture made ahead";
    taken.LetGoOfAhead();
    EXPECT_TRUE(taken.InMemory()) << "taken, it lives as long as it is held";
    shown.reset();
    EXPECT_FALSE(taken.InMemory());
    dropped.LetGoOfAhead();
    EXPECT_FALSE(dropped.InMemory()) << "not taken, it is let go";
    EXPECT_TRUE(dropped.Get());
    EXPECT_EQ(makings, 3);
}

TEST(LazyTexture, APictureHeldFromTheStartOrNoneAtAll) {
    const auto picture = std::make_shared<Texture>("held", 1, 1);
    const LazyTexture held(picture);
    EXPECT_EQ(held.Get(), picture);
    EXPECT_TRUE(held.InMemory());
    for (const LazyTexture& none : {LazyTexture(), LazyTexture(nullptr), LazyTexture::MadeBy({})}) {
        EXPECT_FALSE(none);
        EXPECT_FALSE(none.Get());
    }
}

}  // namespace
}  // namespace verdel::platform
