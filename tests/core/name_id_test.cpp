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

// Bytes from 0x80 up index the table as unsigned values; a signed char would send the
// index negative. The values are zlib's CRC-32 started from the inverted length,
// with its final XOR undone.
TEST(NameId, HighBytesAreUnsigned) {
    EXPECT_EQ(NameId("\xE3\x81\x82\x80\xFF").value(), 0x06415B09u);
    EXPECT_EQ(HashName("\x80", 1), 0x9ABFB3B6u);
    EXPECT_EQ(HashName("\xFF\xFF\xFF\xFF", 4), 0x51D9B7B4u);
    EXPECT_EQ(NameId("あいう").value(), 0xDC8A456Eu);
}

TEST(NameId, KeysATable) {
    std::unordered_map<NameId, int> table;
    table[NameId("bullet3")] = 3;
    EXPECT_EQ(table.at(names::kBullets[3]), 3);
    EXPECT_EQ(NameId(std::string_view("bullet3")), names::kBullets[3]);
}
