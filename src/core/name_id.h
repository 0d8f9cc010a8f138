// Names from data files and scripts, hashed once to 32-bit identifiers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace detail {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    // Each entry is its index run through eight shift steps, xoring the constant in whenever the
    // bit shifted out is set; because this is constexpr, the table is built at compile time.
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

inline constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace detail

// CRC-32 table walk started from the length, without the final XOR.
constexpr uint32_t HashName(const char* data, size_t length) {
    uint32_t h = static_cast<uint32_t>(length);
    for (size_t i = 0; i < length; ++i) {
        const uint32_t b = static_cast<unsigned char>(data[i]);
        // One byte per step: the low byte of h mixed with the input byte picks a table entry,
        // which replaces the byte shifted out.
        h = (h >> 8) ^ detail::kCrcTable[(h ^ b) & 0xFF];
    }
    return h;
}

class NameId {
public:
    constexpr NameId() = default;
    // A null pointer gives value 0, the same as a default NameId, so it reads as empty.
    constexpr NameId(const char* name) : value_(name ? HashName(name, std::char_traits<char>::length(name)) : 0) {}
    // Explicit, so a string_view converts only on purpose; unlike the pointer form it also hashes
    // bytes past an embedded NUL.
    constexpr explicit NameId(std::string_view name) : value_(HashName(name.data(), name.size())) {}
    // Rebuilds an id from a stored value without hashing.
    static constexpr NameId FromValue(uint32_t value) {
        NameId id;
        id.value_ = value;
        return id;
    }
    constexpr uint32_t value() const { return value_; }
    constexpr bool empty() const { return value_ == 0; }
    // Only hashes are compared, so two names that hash alike are equal.
    constexpr bool operator==(const NameId&) const = default;

private:
    uint32_t value_ = 0;
};

template <>
struct std::hash<NameId> {
    // The hash value itself serves as the bucket hash.
    size_t operator()(const NameId& id) const noexcept { return id.value(); }
};

// Names the code compares against.
namespace names {
inline constexpr NameId kNone{};
inline constexpr NameId kPowerUp{"POWERUP"};
inline constexpr NameId kMoveUp{"MoveUp"};
inline constexpr NameId kMoveDown{"MoveDown"};
inline constexpr NameId kMoveLeft{"MoveLeft"};
inline constexpr NameId kMoveRight{"MoveRight"};
inline constexpr NameId kMoveStop{"MoveStop"};
inline constexpr NameId kItem{"Item"};
inline constexpr NameId kPower{"Power"};
inline constexpr NameId kPoint{"Point"};
inline constexpr NameId kBomb{"Bomb"};
inline constexpr NameId kLife{"Life"};
inline constexpr NameId kPlayer1{"player1"};
inline constexpr NameId kPlayer2{"player2"};
// Entry i holds the id of "bullet" followed by i in decimal, for i from 0 to 23.
inline constexpr std::array<NameId, 24> kBullets = {
    NameId{"bullet0"},  NameId{"bullet1"},  NameId{"bullet2"},  NameId{"bullet3"},  NameId{"bullet4"},
    NameId{"bullet5"},  NameId{"bullet6"},  NameId{"bullet7"},  NameId{"bullet8"},  NameId{"bullet9"},
    NameId{"bullet10"}, NameId{"bullet11"}, NameId{"bullet12"}, NameId{"bullet13"}, NameId{"bullet14"},
    NameId{"bullet15"}, NameId{"bullet16"}, NameId{"bullet17"}, NameId{"bullet18"}, NameId{"bullet19"},
    NameId{"bullet20"}, NameId{"bullet21"}, NameId{"bullet22"}, NameId{"bullet23"},
};
}  // namespace names
