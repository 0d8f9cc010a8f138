// Twelve logical buttons over the keyboard and the first joypad, with a hold
// counter per button updated once a frame, their bindings and display names.
#pragma once

#include <cstdint>
#include <string>

enum InputButton : int {
    kButtonOk = 0,
    kButtonCancel = 1,
    kButtonShot = 2,
    kButtonCharge = 3,
    kButtonBomb = 4,
    kButtonSlow = 5,
    kButtonMenu = 6,
    kButtonSkip = 7,
    kButtonUp = 8,
    kButtonDown = 9,
    kButtonRight = 10,
    kButtonLeft = 11,
    kButtonCount = 12,
};

// Key numbers (DirectInput scan codes) the game names.
inline constexpr int kKeyEscape = 1;
inline constexpr int kKeyP = 25;
inline constexpr int kKeyLeftCtrl = 29;
inline constexpr int kKeyLeftShift = 42;
inline constexpr int kKeyZ = 44;
inline constexpr int kKeyX = 45;
inline constexpr int kKeyC = 46;
inline constexpr int kKeyUp = 200;
inline constexpr int kKeyLeft = 203;
inline constexpr int kKeyRight = 205;
inline constexpr int kKeyDown = 208;

inline constexpr char kKeyConfigFile[] = "keyconfig.dat";

void InitInput();
// The per-frame poll: reads the first joypad and the keyboard and moves each
// button's hold counter: 1, 2, 3, ... while down; -1 from the first poll it is
// up after having been down; 0 until it is first pressed. A key code outside
// 0..255 is never down.
void UpdateInput();
// Everything back to the program-start state: counters, key states, bindings
// and names all zero or empty.
void ResetInput();

bool IsButtonDown(int button);
// Down in the latest poll and not in the one before.
bool IsButtonPressed(int button);
// A level, not an edge: true on every poll while the button is up after
// having been down (the charge and slash code rely on that), false before
// it was ever pressed.
bool IsButtonReleased(int button);
int GetButtonHold(int button);

bool IsKeyPressed(int code);
bool IsPadPressed(uint32_t mask);

struct DirectionVector {
    double x = 0, y = 0;
};
DirectionVector GetDirectionVector(bool normalise);

void GetButtonBinding(int button, int* padMask, int* keyCode);
int GetButtonPadMask(int button);
int GetButtonKeyCode(int button);
void SetButtonPadMask(int button, int mask);
void SetButtonKeyCode(int button, int code);
void SetDefaultKeyConfig();
// OK, Cancel, Menu and Skip.
bool IsMenuButton(int button);
// The configuration screen's rule for giving button b (0..7) a key code or a
// pad mask v: buttons form two groups, the menu group OK, Cancel, Menu, Skip
// and the play group Shot, Bomb, Slow, Charge/Slash; the first member of b's
// group (in that order) that already has v takes b's old value, then b gets v.
// So values stay distinct within a group and may be shared across groups.
// Buttons 8..11 belong to no group and just take v.
void AssignButtonKeyCode(int button, int code);
void AssignButtonPadMask(int button, int mask);

void BuildKeyNames();
std::string GetKeyName(int code);
// The name of a one-bit mask; "" for any other mask (which is then remembered
// with that empty name).
std::string GetPadButtonName(uint32_t mask);

// keyconfig.dat: exactly 96 bytes, little-endian signed 32-bit values, the 12
// pad masks then the 12 key codes. Read through the kit's file layer; a
// missing file or one of another size leaves the bindings as they are, and a
// file holding a key code outside 0..255 is rejected whole (the bindings stay
// as they are, with a message on standard error).
void LoadKeyConfig(const std::string& path);
// Writes the whole file; false (with a message on standard error) when it failed,
// in which case the old file is left as it was.
bool SaveKeyConfig(const std::string& path);
