/*
 * Reads the keyboard and the first game controller for the game's polling calls. HandleEvent
 * latches key and pad-button presses as events arrive and follows controllers being plugged in or
 * removed. ReadKeys and ReadPad first pull pending input events, then combine the live held state
 * with the latches and clear them. A press released between two reads is therefore still reported
 * once. Pad state is a bit mask: four direction bits, then one bit per kPadSources entry starting
 * at 0x10.
 */
#include "kit/sdl/sdl_input.h"

#include <algorithm>
#include <iterator>

#include "kit/sdl/key_table.h"
#include "kit/sdl/sdl_backend.h"

namespace kit::sdl {
namespace {

// 35% of full stick deflection, 11468 after integer division.
constexpr int kStickDeadZone = 32767 * 35 / 100;
// Half of full trigger travel, 16383.
constexpr int kTriggerDown = 32767 / 2;

// The D-pad and the left stick both set these four direction bits.
constexpr uint32_t kPadDown = 0x1, kPadLeft = 0x2, kPadRight = 0x4, kPadUp = 0x8;

// One source per button bit, in bit order; the triggers are axes.
struct PadSource {
    SDL_GameControllerButton button;
    SDL_GameControllerAxis trigger;
};

// Entry i sets bit 0x10 << i, so the 19 entries use 0x10 through 0x400000. Reordering entries
// would change the bits callers see, while appending keeps the existing ones.
constexpr PadSource kPadSources[] = {
    {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
    {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
    {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_MISC1, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_PADDLE1, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_PADDLE2, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_PADDLE3, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_PADDLE4, SDL_CONTROLLER_AXIS_INVALID},
    {SDL_CONTROLLER_BUTTON_TOUCHPAD, SDL_CONTROLLER_AXIS_INVALID},
};

// The bit a controller button sets; 0 for none.
uint32_t PadBitOfButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kPadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return kPadUp;
        default: break;
    }
    // For example, BUTTON_X is entry 3 and gives 0x80.
    for (size_t i = 0; i < std::size(kPadSources); ++i) {
        if (kPadSources[i].button == button) return 0x10u << i;
    }
    return 0;
}

}  // namespace

// Live state only; a null pad gives 0.
uint32_t PadBits(SDL_GameController* pad) {
    if (!pad) return 0;
    uint32_t bits = 0;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b))) bits |= PadBitOfButton(b);
    }
    for (size_t i = 0; i < std::size(kPadSources); ++i) {
        const SDL_GameControllerAxis trigger = kPadSources[i].trigger;
        // Triggers are 0..32767. Past halfway the left trigger, entry 6, sets 0x400.
        if (trigger != SDL_CONTROLLER_AXIS_INVALID && SDL_GameControllerGetAxis(pad, trigger) > kTriggerDown) {
            bits |= 0x10u << i;
        }
    }
    const int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    // For example, x = -20000 is below -11468, so the left bit is set as if the D-pad were
    // pressed.
    if (x < -kStickDeadZone) bits |= kPadLeft;
    if (x > kStickDeadZone) bits |= kPadRight;
    if (y < -kStickDeadZone) bits |= kPadUp;
    if (y > kStickDeadZone) bits |= kPadDown;
    return bits;
}

// A fixed name comes first, then the name the current layout gives the key, then SDL's scancode
// name if that is empty. A number with no key gives an empty string.
std::string KeyNumberName(int keyNumber) {
    if (const char* fixed = FixedKeyName(keyNumber)) return fixed;
    const SDL_Scancode scancode = ScancodeOfKeyNumber(keyNumber);
    if (scancode == SDL_SCANCODE_UNKNOWN) return {};
    std::string name = SDL_GetKeyName(SDL_GetKeyFromScancode(scancode));
    return name.empty() ? SDL_GetScancodeName(scancode) : name;
}

Input::Input() {
    // The pad keeps working while another window has the focus, as the keyboard
    // state does not.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Recorded so the destructor quits only a subsystem that started.
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (controllers_) OpenFirstController();
}

Input::~Input() {
    ClosePad();
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Input::OpenFirstController() {
    // Joysticks without a controller mapping are skipped, and the loop stops at the first
    // controller that opens. padId_ is the instance id that later events carry in "which".
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        pad_ = SDL_GameControllerOpen(i);
        if (pad_) padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    }
}

void Input::ClosePad() {
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    padId_ = -1;
    // Presses latched from a pad that is gone are dropped.
    latchedPad_ = 0;
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // Auto-repeat is ignored, since a held key already shows through the keyboard state.
            // Key number 0 means unlisted and is skipped.
            if (!event.key.repeat) {
                if (int k = KeyNumberOfScancode(event.key.keysym.scancode)) latchedKeys_[static_cast<size_t>(k)] = 1;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // Presses from any controller other than the open one are ignored.
            if (pad_ && event.cbutton.which == padId_) latchedPad_ |= PadBitOfButton(event.cbutton.button);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (controllers_ && !pad_) OpenFirstController();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Losing the open pad switches to the next available controller, if there is one.
            if (pad_ && event.cdevice.which == padId_) {
                ClosePad();
                OpenFirstController();
            }
            break;
        default:
            break;
    }
}

// Only keyboard and controller events are taken off the queue. The rest stay for PumpMessages. A
// key read may also latch pad presses, which remain for the next ReadPad.
void Input::TakeInputEvents() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP) > 0) HandleEvent(e);
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) > 0) {
        HandleEvent(e);
    }
}

void Input::ReadKeys(uint8_t states[256]) {
    TakeInputEvents();
    int count = 0;
    const Uint8* keyboard = SDL_GetKeyboardState(&count);
    for (int k = 0; k < 256; ++k) {
        const SDL_Scancode scancode = ScancodeOfKeyNumber(k);
        // The count check keeps the index inside the array SDL returns.
        const bool down = scancode != SDL_SCANCODE_UNKNOWN && scancode < count && keyboard[scancode];
        // A key counts as down if it is held now or was pressed since the last read.
        states[k] = down || latchedKeys_[static_cast<size_t>(k)] ? 1 : 0;
    }
    latchedKeys_.fill(0);
}

uint32_t Input::ReadPad() {
    TakeInputEvents();
    const uint32_t bits = PadBits(pad_) | latchedPad_;
    // Clearing the latch means each latched press is reported by one read only.
    latchedPad_ = 0;
    return bits;
}

void SdlBackend::GetKeyStates(uint8_t states[256]) {
    if (input_) {
        input_->ReadKeys(states);
    } else {
        // Without an Input object, every key reads as up.
        std::fill_n(states, 256, 0);
    }
}

uint32_t SdlBackend::GetPad1State() { return input_ ? input_->ReadPad() : 0; }
std::string SdlBackend::KeyName(int keyNumber) { return KeyNumberName(keyNumber); }

}  // namespace kit::sdl
