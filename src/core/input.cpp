/*
 * Turns the keyboard and the first pad into per-button hold counters, and keeps the bindings that
 * map each button to a key code and a pad mask. All state lives in one InputState reached through
 * S(). InitInput fills the name tables, sets the default bindings and then lets the key config
 * file override them. UpdateInput must run once per frame: it saves the previous key and pad
 * snapshots before reading new ones, and the edge tests IsKeyPressed and IsPadPressed compare
 * against those snapshots.
 */
#include "core/input.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/save_file.h"
#include "kit/kit.h"

namespace {

struct DefaultBinding {
    int key;
    int pad;
};

// Default bindings, one per button in button order. A key and a pad bit may serve two buttons: the
// first and third entries both use Z and 0x10, and the second and fourth both use X and 0x20.
constexpr DefaultBinding kDefaults[kButtonCount] = {
    {kKeyZ, 0x10},     {kKeyX, 0x20},    {kKeyZ, 0x10},     {kKeyX, 0x20},
    {kKeyC, 0x40},     {kKeyLeftShift, 0x80}, {kKeyEscape, 0x100}, {kKeyLeftCtrl, 0x200},
    {kKeyUp, 0x8},     {kKeyDown, 0x1},  {kKeyRight, 0x4},  {kKeyLeft, 0x2},
};

constexpr const char* kPadNames[32] = {
    "DOWN", "LEFT", "RIGHT", "UP", "A", "B", "C", "X", "Y", "Z", "L",  "R", "START", "M", "D", "F",
    "G",    "H",    "I",     "J",  "K", "LL", "N", "O", "P", "RR", "S", "T", "U",    "V", "W", "XX",
};

// The config file's size: the pad masks of twelve buttons, four bytes each from offset 0, then
// their key codes from offset 48.
constexpr int kKeyConfigSize = 96;

constexpr int kMenuGroup[] = {kButtonOk, kButtonCancel, kButtonMenu, kButtonSkip};
constexpr int kPlayGroup[] = {kButtonShot, kButtonBomb, kButtonSlow, kButtonCharge};

struct InputState {
    uint8_t keys[256] = {};
    uint8_t previousKeys[256] = {};
    uint32_t pad = 0;
    uint32_t previousPad = 0;
    int hold[kButtonCount] = {};
    int keyCodes[kButtonCount] = {};
    int padMasks[kButtonCount] = {};
    std::string keyNames[256];
    std::unordered_map<uint32_t, std::string> padNames;
};

InputState& S() {
    static InputState state;
    return state;
}

bool ValidButton(int b) { return b >= 0 && b < kButtonCount; }

// Binds value v to button b. For buttons before kButtonUp, another member of b's group (kMenuGroup
// for menu buttons, else kPlayGroup) that already holds v takes b's old value, so the two swap:
// with Shot on Z and Bomb on X, assigning Z to Bomb leaves Shot on X. Only the first such member
// is swapped; other buttons are set without any check.
void Assign(int (&values)[kButtonCount], int b, int v) {
    if (!ValidButton(b)) return;
    if (b < kButtonUp) {
        for (int member : IsMenuButton(b) ? kMenuGroup : kPlayGroup) {
            if (values[member] == v) {
                values[member] = values[b];
                break;
            }
        }
    }
    values[b] = v;
}

}  // namespace

void InitInput() {
    InputState& s = S();
    for (int bit = 0; bit < 32; ++bit) s.padNames[1u << bit] = kPadNames[bit];
    BuildKeyNames();
    SetDefaultKeyConfig();
    // Loaded last so that a valid file overrides the defaults; a missing or wrongly sized file
    // leaves them in place.
    LoadKeyConfig(kKeyConfigFile);
}

void UpdateInput() {
    InputState& s = S();
    s.previousPad = s.pad;
    std::memcpy(s.previousKeys, s.keys, sizeof s.keys);
    s.pad = kit::GetPad1State();
    kit::GetKeyStates(s.keys);
    for (int b = 0; b < kButtonCount; ++b) {
        const int code = s.keyCodes[b];
        // Key codes are range-checked here because SetButtonKeyCode stores any value. A button
        // counts as down when either its pad bits or its key is down.
        const bool keyDown = code >= 0 && code < 256 && s.keys[code] != 0;
        const bool down = (s.pad & static_cast<uint32_t>(s.padMasks[b])) != 0 || keyDown;
        int& c = s.hold[b];
        // hold counts the frames held, starting from 1, so IsButtonPressed sees 1 on the first
        // frame. Once a press ends the counter becomes -1, and a new press starts again at 1 from
        // either 0 or -1.
        if (down) {
            c = c == -1 ? 1 : c + 1;
        } else {
            c = c != 0 ? -1 : 0;
        }
    }
}

// Clears everything, bindings and name tables included, so InitInput is needed again before the
// bindings or names mean anything.
void ResetInput() { S() = InputState{}; }

bool IsButtonDown(int b) { return ValidButton(b) && S().hold[b] > 0; }
bool IsButtonPressed(int b) { return ValidButton(b) && S().hold[b] == 1; }
bool IsButtonReleased(int b) { return ValidButton(b) && S().hold[b] == -1; }
int GetButtonHold(int b) { return ValidButton(b) ? S().hold[b] : 0; }

bool IsKeyPressed(int code) {
    if (code < 0 || code > 255) return false;
    return S().keys[code] != 0 && S().previousKeys[code] == 0;
}

bool IsPadPressed(uint32_t mask) { return (S().pad & mask) != 0 && (S().previousPad & mask) == 0; }

DirectionVector GetDirectionVector(bool normalise) {
    DirectionVector v;
    const bool right = IsButtonDown(kButtonRight), left = IsButtonDown(kButtonLeft);
    const bool down = IsButtonDown(kButtonDown), up = IsButtonDown(kButtonUp);
    // Opposite directions held together cancel to 0; y grows downward.
    if (right != left) v.x = right ? 1.0 : -1.0;
    if (down != up) v.y = down ? 1.0 : -1.0;
    // Only a diagonal is scaled. The factor is the float 0.7071 widened to double, so each
    // component comes out near 0.7071 with float precision, not exactly the square root of one
    // half.
    if (normalise && v.x != 0 && v.y != 0) {
        const double diagonal = static_cast<double>(0.7071f);
        v.x *= diagonal;
        v.y *= diagonal;
    }
    return v;
}

void GetButtonBinding(int b, int* padMask, int* keyCode) {
    if (padMask) *padMask = GetButtonPadMask(b);
    if (keyCode) *keyCode = GetButtonKeyCode(b);
}

int GetButtonPadMask(int b) { return ValidButton(b) ? S().padMasks[b] : 0; }
int GetButtonKeyCode(int b) { return ValidButton(b) ? S().keyCodes[b] : 0; }

void SetButtonPadMask(int b, int mask) {
    if (ValidButton(b)) S().padMasks[b] = mask;
}

void SetButtonKeyCode(int b, int code) {
    if (ValidButton(b)) S().keyCodes[b] = code;
}

void SetDefaultKeyConfig() {
    for (int b = 0; b < kButtonCount; ++b) {
        S().keyCodes[b] = kDefaults[b].key;
        S().padMasks[b] = kDefaults[b].pad;
    }
}

bool IsMenuButton(int b) {
    return b == kButtonOk || b == kButtonCancel || b == kButtonMenu || b == kButtonSkip;
}

void AssignButtonKeyCode(int b, int code) { Assign(S().keyCodes, b, code); }
void AssignButtonPadMask(int b, int mask) { Assign(S().padMasks, b, mask); }

void BuildKeyNames() {
    for (int k = 0; k < 256; ++k) S().keyNames[k] = kit::KeyName(k);
}

std::string GetKeyName(int code) {
    if (code < 0 || code > 255) return {};
    return S().keyNames[code];
}

// InitInput names only single-bit masks, so a mask with several bits set has no name here.
std::string GetPadButtonName(uint32_t mask) {
    // Unknown masks are remembered with an empty name.
    return S().padNames[mask];
}

void LoadKeyConfig(const std::string& path) {
    const int64_t size = kit::FileSize(path);
    // The size is checked before reading and again after, so a file that changes between the two
    // checks is refused as well.
    if (size != kKeyConfigSize) return;
    std::vector<uint8_t> bytes;
    if (!kit::ReadWholeFile(path, bytes) || bytes.size() != kKeyConfigSize) return;
    int masks[kButtonCount], codes[kButtonCount];
    // Every key code is checked before any binding changes, so a bad file leaves all bindings as
    // they were. Pad masks are taken as they are.
    for (int b = 0; b < kButtonCount; ++b) {
        masks[b] = GetInt32LE(&bytes[4 * b]);
        codes[b] = GetInt32LE(&bytes[48 + 4 * b]);
        if (codes[b] < 0 || codes[b] > 255) {
            kit::Log("orvenna: " + path + ": key code " + std::to_string(codes[b]) + " of button " +
                     std::to_string(b) + " is outside 0..255; the file is ignored and the bindings are kept");
            return;
        }
    }
    for (int b = 0; b < kButtonCount; ++b) {
        S().padMasks[b] = masks[b];
        S().keyCodes[b] = codes[b];
    }
}

bool SaveKeyConfig(const std::string& path) {
    std::vector<uint8_t> bytes;
    // Written in the layout LoadKeyConfig reads: all pad masks, then all key codes.
    for (int b = 0; b < kButtonCount; ++b) PutInt32LE(bytes, S().padMasks[b]);
    for (int b = 0; b < kButtonCount; ++b) PutInt32LE(bytes, S().keyCodes[b]);
    return WriteFileWhole(path, bytes);
}
