// The kit's random integers: 0 to n inclusive, scaled from one Mersenne Twister draw.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "kit/kit.h"

TEST(KitRandom, DrawsFromZeroToNInclusive) {
    kit::SeedRandom(7);
    for (int n : {0, 1, 3}) {
        SCOPED_TRACE(n);
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) seen.insert(kit::Rand(n));
        std::set<int> all;
        for (int v = 0; v <= n; ++v) all.insert(v);
        EXPECT_EQ(seen, all) << "n itself is drawn, nothing above it";
    }
    for (int i = 0; i < 400; ++i) {
        const int v = kit::Rand(INT_MAX);
        ASSERT_GE(v, 0);
    }
}

// The standard engine's first value for its default seed 5489 is 3499211612,
// which is 0.8147 of the 32-bit range.
TEST(KitRandom, ScalesTheDrawOntoTheRange) {
    kit::SeedRandom(5489);
    EXPECT_EQ(kit::PeekRandom(), 3499211612u);
    EXPECT_EQ(kit::Rand(99), 81);
    kit::SeedRandom(5489);
    EXPECT_EQ(kit::Rand(3), 3);
}

TEST(KitRandom, ANegativeMaximumGivesZero) {
    kit::SeedRandom(1);
    for (int n : {-1, -2, INT_MIN}) EXPECT_EQ(kit::Rand(n), 0) << n;
}
