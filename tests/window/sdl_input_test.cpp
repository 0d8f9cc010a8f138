// The SDL back end's input: the key table, key names, latched key presses, a
// real key press through the X server, and the joypad word of a virtual pad.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/input.h"
#include "kit/backend.h"
#include "kit/sdl/key_table.h"
#include "kit/sdl/sdl_input.h"
// After gtest: Xlib's None macro would clash with gtest's type.
#include <SDL_syswm.h>

namespace {

constexpr char kTitle[] = "orvenna input test";

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        kit::InstallBackend(kit::MakeSdlBackend());
        kit::SetWindowMode(true);
        kit::SetWindowTitle(kTitle);
        ASSERT_EQ(kit::Init(), 0);
        ResetInput();
        SetDefaultKeyConfig();
    }
    void TearDown() override {
        ResetInput();
        kit::End();
    }

    static bool KeyDown(int key) {
        uint8_t states[256];
        kit::GetKeyStates(states);
        return states[key] != 0;
    }

    static void PushKey(Uint32 type, SDL_Scancode scancode) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
};

}  // namespace

TEST(SdlKeyTable, EveryKeyNumberRoundTrips) {
    int mapped = 0;
    for (int k = 0; k < 256; ++k) {
        const SDL_Scancode sc = kit::sdl::ScancodeOfKeyNumber(k);
        if (sc == SDL_SCANCODE_UNKNOWN) continue;
        ++mapped;
        EXPECT_EQ(kit::sdl::KeyNumberOfScancode(sc), k) << k;
    }
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        const int k = kit::sdl::KeyNumberOfScancode(static_cast<SDL_Scancode>(sc));
        if (k != 0) {
            EXPECT_EQ(kit::sdl::ScancodeOfKeyNumber(k), sc) << sc;
        }
    }
    EXPECT_GE(mapped, 100);
    // The keys the game binds or names.
    const std::pair<int, SDL_Scancode> named[] = {
        {kKeyEscape, SDL_SCANCODE_ESCAPE}, {kKeyP, SDL_SCANCODE_P},         {kKeyLeftCtrl, SDL_SCANCODE_LCTRL},
        {kKeyLeftShift, SDL_SCANCODE_LSHIFT}, {kKeyZ, SDL_SCANCODE_Z},      {kKeyX, SDL_SCANCODE_X},
        {kKeyC, SDL_SCANCODE_C},             {kKeyUp, SDL_SCANCODE_UP},     {kKeyLeft, SDL_SCANCODE_LEFT},
        {kKeyRight, SDL_SCANCODE_RIGHT},     {kKeyDown, SDL_SCANCODE_DOWN},
    };
    for (auto [k, sc] : named) EXPECT_EQ(kit::sdl::ScancodeOfKeyNumber(k), sc) << k;
    EXPECT_EQ(kit::sdl::ScancodeOfKeyNumber(-1), SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(kit::sdl::ScancodeOfKeyNumber(256), SDL_SCANCODE_UNKNOWN);
}

TEST_F(SdlInput, KeyNames) {
    EXPECT_EQ(kit::KeyName(kKeyZ), "Z");
    EXPECT_EQ(kit::KeyName(kKeyUp), "Up");
    EXPECT_EQ(kit::KeyName(kKeyLeftShift), "Left Shift");
    EXPECT_EQ(kit::KeyName(0), "");
    EXPECT_EQ(kit::KeyName(0x54), "");  // no key has that number
    EXPECT_EQ(kit::KeyName(999), "");
}

TEST_F(SdlInput, APressReleasedBeforeTheReadIsStillSeenOnce) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
    PushKey(SDL_KEYUP, SDL_SCANCODE_Z);
    UpdateInput();
    EXPECT_TRUE(IsButtonPressed(kButtonOk));
    UpdateInput();
    EXPECT_TRUE(IsButtonReleased(kButtonOk));
    // Presses seen by the window's pump are kept for the next read too.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_X);
    PushKey(SDL_KEYUP, SDL_SCANCODE_X);
    EXPECT_EQ(kit::ProcessMessages(), 0);
    EXPECT_TRUE(KeyDown(kKeyX));
    EXPECT_FALSE(KeyDown(kKeyX));
}

TEST_F(SdlInput, ARealKeyPressReachesTheButtons) {
    if (!std::getenv("DISPLAY") || std::system("command -v xdotool > /dev/null") != 0) {
        GTEST_SKIP() << "needs an X display and xdotool";
    }
    // The test's own window by its id: a search by title may also meet the
    // window of the test before, which the server has not yet taken down.
    // SDL falls back to a video driver of its own when it cannot reach the
    // X server: the window is then nowhere a key can be sent to.
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11") << "SDL did not reach the X server";
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info)) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    // A key goes to the window with the keyboard focus. SDL takes the focus
    // in on the server's word some frames later; a loaded machine takes its
    // time over each step, so the waits are for the step, bounded by the clock.
    ASSERT_EQ(SDL_SetWindowInputFocus(window), 0) << "the window is not mapped: " << SDL_GetError();
    const auto waitFor = [](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            kit::ProcessMessages();
            kit::SleepMs(5);
        }
        return done();
    };
    ASSERT_TRUE(waitFor([window] { return SDL_GetKeyboardFocus() == window; })) << "the window never had the focus";

    const std::string command =
        "timeout 60 xdotool key --delay 0 --window " + std::to_string(info.info.x11.window) + " x > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    bool seen = false;
    EXPECT_TRUE(waitFor([&seen] {
        UpdateInput();
        return seen = seen || IsButtonPressed(kButtonCancel);
    })) << "the key press never reached the buttons";
}

TEST_F(SdlInput, VirtualPadBits) {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    EXPECT_EQ(kit::GetPad1State(), 0u);

    struct ButtonCase {
        SDL_GameControllerButton button;
        uint32_t bit;
    };
    const ButtonCase buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x1}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x2},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x4}, {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x8},
        {SDL_CONTROLLER_BUTTON_A, 0x10}, {SDL_CONTROLLER_BUTTON_B, 0x20},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x40}, {SDL_CONTROLLER_BUTTON_X, 0x80},
        {SDL_CONTROLLER_BUTTON_Y, 0x100}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x200},
        {SDL_CONTROLLER_BUTTON_START, 0x1000}, {SDL_CONTROLLER_BUTTON_BACK, 0x2000},
    };
    for (const ButtonCase& c : buttons) {
        SDL_JoystickSetVirtualButton(joystick, c.button, SDL_PRESSED);
        EXPECT_EQ(kit::GetPad1State(), c.bit) << SDL_GameControllerGetStringForButton(c.button);
        SDL_JoystickSetVirtualButton(joystick, c.button, SDL_RELEASED);
        EXPECT_EQ(kit::GetPad1State(), 0u);
    }

    struct AxisCase {
        SDL_GameControllerAxis axis;
        Sint16 value;
        uint32_t bits;
    };
    const AxisCase axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, 0x2}, {SDL_CONTROLLER_AXIS_LEFTX, 32767, 0x4},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, 0x8}, {SDL_CONTROLLER_AXIS_LEFTY, 32767, 0x1},
        {SDL_CONTROLLER_AXIS_LEFTX, 8000, 0},     // inside the dead zone
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0},   // the right stick is no direction
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 0x400}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 0x800},
    };
    for (const AxisCase& c : axes) {
        SDL_JoystickSetVirtualAxis(joystick, c.axis, c.value);
        EXPECT_EQ(kit::GetPad1State(), c.bits) << SDL_GameControllerGetStringForAxis(c.axis) << " " << c.value;
        SDL_JoystickSetVirtualAxis(joystick, c.axis, 0);
        EXPECT_EQ(kit::GetPad1State(), 0u);
    }

    // A tap between two reads still counts once.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    SDL_PumpEvents();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
    SDL_PumpEvents();
    EXPECT_EQ(kit::GetPad1State(), 0x20u);
    EXPECT_EQ(kit::GetPad1State(), 0u);

    // Unplugged, the pad reads nothing; a new one takes its place.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    EXPECT_EQ(kit::GetPad1State(), 0x10u);
    SDL_JoystickClose(joystick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    EXPECT_EQ(kit::GetPad1State(), 0u);
    const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(second, 0);
    joystick = SDL_JoystickOpen(second);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);
    EXPECT_EQ(kit::GetPad1State(), 0x100u);
    // Through the buttons: Menu is bound to 0x100.
    UpdateInput();
    EXPECT_TRUE(IsButtonPressed(kButtonMenu));
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(second);
}
