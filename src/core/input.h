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
void UpdateInput();

bool IsButtonDown(int button);
bool IsButtonPressed(int button);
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
bool IsMenuButton(int button);

void BuildKeyNames();
std::string GetKeyName(int code);
std::string GetPadButtonName(uint32_t mask);

void LoadKeyConfig(const std::string& path);
// Writes the whole file; false (with a message on standard error) when it failed,
// in which case the old file is left as it was.
bool SaveKeyConfig(const std::string& path);
