#include <gtest/gtest.h>

#include <unordered_map>

#include "core/name_id.h"

TEST(NameId, KnownVectors) {
    EXPECT_EQ(NameId("a").value(), 0x4DB26158u);
    EXPECT_EQ(NameId("abc").value(), 0xC8232689u);
    static_assert(NameId("a").value() == 0x4DB26158u, "constant names hash at compile time");
}

TEST(NameId, EmptyAndNullAreNoName) {
    EXPECT_EQ(NameId("").value(), 0u);
    EXPECT_EQ(NameId(static_cast<const char*>(nullptr)).value(), 0u);
    EXPECT_EQ(NameId(), names::kNone);
}

TEST(NameId, CaseSensitive) { EXPECT_NE(NameId("Power"), NameId("power")); }

TEST(NameId, HighBytesAreUnsigned) {
    // With a signed char the table index would go negative.
    const char text[] = "\xE3\x81\x82\x80\xFF";
    uint32_t h = 5;
    for (unsigned char b : std::string(text)) h = (h >> 8) ^ detail::kCrcTable[(h ^ b) & 0xFF];
    EXPECT_EQ(NameId(text).value(), h);
    EXPECT_EQ(HashName("\x80", 1), (1u >> 8) ^ detail::kCrcTable[(1u ^ 0x80u) & 0xFF]);
}

TEST(NameId, KeysATable) {
    std::unordered_map<NameId, int> table;
    table[NameId("bullet3")] = 3;
    EXPECT_EQ(table.at(names::kBullets[3]), 3);
    EXPECT_EQ(NameId(std::string_view("bullet3")), names::kBullets[3]);
}
