/*
 * Maps between SDL scancodes, the game's key numbers and the game's fixed key names, all taken
 * from one constant list of rows. Tables() builds three lookup arrays from that list the first
 * time it is called. The three public functions range-check their argument and then index those
 * arrays. So an out-of-range or unlisted input yields 0, SDL_SCANCODE_UNKNOWN or null rather than
 * an out-of-bounds read.
 */
#include "kit/sdl/key_table.h"

#include <array>

namespace kit::sdl {
namespace {

// One row of the mapping. The key number and the scancode must each appear in only one row, or the
// later row overwrites the earlier one in the lookups.
struct KeyTableRow {
    uint8_t keyNumber;
    SDL_Scancode scancode;
    const char* name;  // null: the character the keyboard layout puts on the key
};

// Key numbers are the PC keyboard's set-1 scan codes, with 0x80 added for the
// extended (E0-prefixed) keys, as DirectInput numbers them. The names are the
// game's own, short enough for the key table of the configuration screen,
// where SDL's (such as "AC Bookmarks" or "Keypad Enter") run too long.
constexpr KeyTableRow kRows[] = {
    {0x01, SDL_SCANCODE_ESCAPE, "Escape"},
    {0x02, SDL_SCANCODE_1, nullptr},
    {0x03, SDL_SCANCODE_2, nullptr},
    {0x04, SDL_SCANCODE_3, nullptr},
    {0x05, SDL_SCANCODE_4, nullptr},
    {0x06, SDL_SCANCODE_5, nullptr},
    {0x07, SDL_SCANCODE_6, nullptr},
    {0x08, SDL_SCANCODE_7, nullptr},
    {0x09, SDL_SCANCODE_8, nullptr},
    {0x0A, SDL_SCANCODE_9, nullptr},
    {0x0B, SDL_SCANCODE_0, nullptr},
    {0x0C, SDL_SCANCODE_MINUS, nullptr},
    {0x0D, SDL_SCANCODE_EQUALS, nullptr},
    {0x0E, SDL_SCANCODE_BACKSPACE, "Backspace"},
    {0x0F, SDL_SCANCODE_TAB, "Tab"},
    {0x10, SDL_SCANCODE_Q, nullptr},
    {0x11, SDL_SCANCODE_W, nullptr},
    {0x12, SDL_SCANCODE_E, nullptr},
    {0x13, SDL_SCANCODE_R, nullptr},
    {0x14, SDL_SCANCODE_T, nullptr},
    {0x15, SDL_SCANCODE_Y, nullptr},
    {0x16, SDL_SCANCODE_U, nullptr},
    {0x17, SDL_SCANCODE_I, nullptr},
    {0x18, SDL_SCANCODE_O, nullptr},
    {0x19, SDL_SCANCODE_P, nullptr},
    {0x1A, SDL_SCANCODE_LEFTBRACKET, nullptr},
    {0x1B, SDL_SCANCODE_RIGHTBRACKET, nullptr},
    {0x1C, SDL_SCANCODE_RETURN, "Enter"},
    {0x1D, SDL_SCANCODE_LCTRL, "Left Ctrl"},
    {0x1E, SDL_SCANCODE_A, nullptr},
    {0x1F, SDL_SCANCODE_S, nullptr},
    {0x20, SDL_SCANCODE_D, nullptr},
    {0x21, SDL_SCANCODE_F, nullptr},
    {0x22, SDL_SCANCODE_G, nullptr},
    {0x23, SDL_SCANCODE_H, nullptr},
    {0x24, SDL_SCANCODE_J, nullptr},
    {0x25, SDL_SCANCODE_K, nullptr},
    {0x26, SDL_SCANCODE_L, nullptr},
    {0x27, SDL_SCANCODE_SEMICOLON, nullptr},
    {0x28, SDL_SCANCODE_APOSTROPHE, nullptr},
    {0x29, SDL_SCANCODE_GRAVE, nullptr},
    {0x2A, SDL_SCANCODE_LSHIFT, "Left Shift"},
    {0x2B, SDL_SCANCODE_BACKSLASH, nullptr},
    {0x2C, SDL_SCANCODE_Z, nullptr},
    {0x2D, SDL_SCANCODE_X, nullptr},
    {0x2E, SDL_SCANCODE_C, nullptr},
    {0x2F, SDL_SCANCODE_V, nullptr},
    {0x30, SDL_SCANCODE_B, nullptr},
    {0x31, SDL_SCANCODE_N, nullptr},
    {0x32, SDL_SCANCODE_M, nullptr},
    {0x33, SDL_SCANCODE_COMMA, nullptr},
    {0x34, SDL_SCANCODE_PERIOD, nullptr},
    {0x35, SDL_SCANCODE_SLASH, nullptr},
    {0x36, SDL_SCANCODE_RSHIFT, "Right Shift"},
    {0x37, SDL_SCANCODE_KP_MULTIPLY, "Num *"},
    {0x38, SDL_SCANCODE_LALT, "Left Alt"},
    {0x39, SDL_SCANCODE_SPACE, "Space"},
    {0x3A, SDL_SCANCODE_CAPSLOCK, "Caps Lock"},
    {0x3B, SDL_SCANCODE_F1, "F1"},
    {0x3C, SDL_SCANCODE_F2, "F2"},
    {0x3D, SDL_SCANCODE_F3, "F3"},
    {0x3E, SDL_SCANCODE_F4, "F4"},
    {0x3F, SDL_SCANCODE_F5, "F5"},
    {0x40, SDL_SCANCODE_F6, "F6"},
    {0x41, SDL_SCANCODE_F7, "F7"},
    {0x42, SDL_SCANCODE_F8, "F8"},
    {0x43, SDL_SCANCODE_F9, "F9"},
    {0x44, SDL_SCANCODE_F10, "F10"},
    {0x45, SDL_SCANCODE_NUMLOCKCLEAR, "Num Lock"},
    {0x46, SDL_SCANCODE_SCROLLLOCK, "Scroll Lock"},
    {0x47, SDL_SCANCODE_KP_7, "Num 7"},
    {0x48, SDL_SCANCODE_KP_8, "Num 8"},
    {0x49, SDL_SCANCODE_KP_9, "Num 9"},
    {0x4A, SDL_SCANCODE_KP_MINUS, "Num -"},
    {0x4B, SDL_SCANCODE_KP_4, "Num 4"},
    {0x4C, SDL_SCANCODE_KP_5, "Num 5"},
    {0x4D, SDL_SCANCODE_KP_6, "Num 6"},
    {0x4E, SDL_SCANCODE_KP_PLUS, "Num +"},
    {0x4F, SDL_SCANCODE_KP_1, "Num 1"},
    {0x50, SDL_SCANCODE_KP_2, "Num 2"},
    {0x51, SDL_SCANCODE_KP_3, "Num 3"},
    {0x52, SDL_SCANCODE_KP_0, "Num 0"},
    {0x53, SDL_SCANCODE_KP_PERIOD, "Num ."},
    {0x56, SDL_SCANCODE_NONUSBACKSLASH, nullptr},
    {0x57, SDL_SCANCODE_F11, "F11"},
    {0x58, SDL_SCANCODE_F12, "F12"},
    {0x64, SDL_SCANCODE_F13, "F13"},
    {0x65, SDL_SCANCODE_F14, "F14"},
    {0x66, SDL_SCANCODE_F15, "F15"},
    {0x70, SDL_SCANCODE_INTERNATIONAL2, "Kana"},
    {0x73, SDL_SCANCODE_INTERNATIONAL1, "Ro"},  // also ABNT C1
    {0x79, SDL_SCANCODE_INTERNATIONAL4, "Henkan"},  // convert
    {0x7B, SDL_SCANCODE_INTERNATIONAL5, "Muhenkan"},  // no convert
    {0x7D, SDL_SCANCODE_INTERNATIONAL3, "Yen"},
    {0x8D, SDL_SCANCODE_KP_EQUALS, "Num ="},
    {0x90, SDL_SCANCODE_AUDIOPREV, "Prev Track"},
    {0x99, SDL_SCANCODE_AUDIONEXT, "Next Track"},
    {0x9C, SDL_SCANCODE_KP_ENTER, "Num Enter"},
    {0x9D, SDL_SCANCODE_RCTRL, "Right Ctrl"},
    {0xA0, SDL_SCANCODE_AUDIOMUTE, "Mute"},
    {0xA1, SDL_SCANCODE_CALCULATOR, "Calculator"},
    {0xA2, SDL_SCANCODE_AUDIOPLAY, "Play"},
    {0xA4, SDL_SCANCODE_AUDIOSTOP, "Stop"},
    {0xAE, SDL_SCANCODE_VOLUMEDOWN, "Vol Down"},
    {0xB0, SDL_SCANCODE_VOLUMEUP, "Vol Up"},
    {0xB2, SDL_SCANCODE_AC_HOME, "Web Home"},
    {0xB3, SDL_SCANCODE_KP_COMMA, "Num ,"},
    {0xB5, SDL_SCANCODE_KP_DIVIDE, "Num /"},
    {0xB7, SDL_SCANCODE_PRINTSCREEN, "PrtSc"},
    {0xB8, SDL_SCANCODE_RALT, "Right Alt"},
    {0xC5, SDL_SCANCODE_PAUSE, "Pause"},
    {0xC7, SDL_SCANCODE_HOME, "Home"},
    {0xC8, SDL_SCANCODE_UP, "Up"},
    {0xC9, SDL_SCANCODE_PAGEUP, "PgUp"},
    {0xCB, SDL_SCANCODE_LEFT, "Left"},
    {0xCD, SDL_SCANCODE_RIGHT, "Right"},
    {0xCF, SDL_SCANCODE_END, "End"},
    {0xD0, SDL_SCANCODE_DOWN, "Down"},
    {0xD1, SDL_SCANCODE_PAGEDOWN, "PgDn"},
    {0xD2, SDL_SCANCODE_INSERT, "Insert"},
    {0xD3, SDL_SCANCODE_DELETE, "Delete"},
    {0xDB, SDL_SCANCODE_LGUI, "Left Win"},
    {0xDC, SDL_SCANCODE_RGUI, "Right Win"},
    {0xDD, SDL_SCANCODE_APPLICATION, "App Menu"},
    {0xDE, SDL_SCANCODE_POWER, "Power"},
    {0xDF, SDL_SCANCODE_SLEEP, "Sleep"},
    {0xE5, SDL_SCANCODE_AC_SEARCH, "Search"},
    {0xE6, SDL_SCANCODE_AC_BOOKMARKS, "Bookmarks"},
    {0xE7, SDL_SCANCODE_AC_REFRESH, "Refresh"},
    {0xE8, SDL_SCANCODE_AC_STOP, "Web Stop"},
    {0xE9, SDL_SCANCODE_AC_FORWARD, "Web Fwd"},
    {0xEA, SDL_SCANCODE_AC_BACK, "Web Back"},
    {0xEB, SDL_SCANCODE_COMPUTER, "Computer"},
    {0xEC, SDL_SCANCODE_MAIL, "Mail"},
    {0xED, SDL_SCANCODE_MEDIASELECT, "Media"},
};

// keyNumber is indexed by scancode, and scancode and name are indexed by key number. The
// value-initialised 0 in keyNumber serves as "no number", because no row uses key number 0.
struct Lookup {
    std::array<uint8_t, SDL_NUM_SCANCODES> keyNumber{};
    std::array<SDL_Scancode, 256> scancode{};
    std::array<const char*, 256> name{};
};

// A function-local static is built on the first call, and C++ makes that first build happen once
// even with several threads. Later calls return the same tables.
const Lookup& Tables() {
    static const Lookup lookup = [] {
        Lookup l;
        // Makes every key number without a row map to SDL_SCANCODE_UNKNOWN.
        l.scancode.fill(SDL_SCANCODE_UNKNOWN);
        // Each row fills all three directions at once. A null name stays null, which is how
        // FixedKeyName tells layout-named keys apart.
        for (const KeyTableRow& row : kRows) {
            l.keyNumber[row.scancode] = row.keyNumber;
            l.scancode[row.keyNumber] = row.scancode;
            l.name[row.keyNumber] = row.name;
        }
        return l;
    }();
    return lookup;
}

}  // namespace

int KeyNumberOfScancode(SDL_Scancode scancode) {
    // Rejects values outside the array before indexing. A listed scancode such as SDL_SCANCODE_A
    // gives its row's number, and an unlisted one such as SDL_SCANCODE_F16 gives 0.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return Tables().keyNumber[scancode];
}

SDL_Scancode ScancodeOfKeyNumber(int keyNumber) {
    // Key numbers outside 0..255 and numbers with no row, such as 0x54, both give
    // SDL_SCANCODE_UNKNOWN.
    if (keyNumber < 0 || keyNumber > 255) return SDL_SCANCODE_UNKNOWN;
    return Tables().scancode[static_cast<size_t>(keyNumber)];
}

// For example, 0x9C gives "Num Enter" while 0x1E gives null. The returned pointers point to string
// literals and stay valid for the whole run.
const char* FixedKeyName(int keyNumber) {
    if (keyNumber < 0 || keyNumber > 255) return nullptr;
    return Tables().name[static_cast<size_t>(keyNumber)];
}

}  // namespace kit::sdl
