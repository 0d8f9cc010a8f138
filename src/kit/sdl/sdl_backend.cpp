#include "kit/sdl/sdl_backend.h"

#include <cstdio>
#include <vector>

#include "kit/sdl/display_presence.h"
#include "kit/sdl/sdl_audio.h"
#include "kit/sdl/sdl_input.h"
#include "kit/sdl/sdl_video.h"

namespace kit {

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<sdl::SdlBackend>(); }

namespace sdl {

// Before anything opens a connection to the display: the start-up question's
// box may be the first.
SdlBackend::SdlBackend() { EndOnLostDisplay(); }

SdlBackend::~SdlBackend() { End(); }

int SdlBackend::Init(const ScreenConfig& config) {
    config_ = config;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "orvenna: cannot start the video system: %s\n", SDL_GetError());
        return -1;
    }
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (ShowsNothingUnasked(driver ? driver : "", SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        std::fprintf(stderr,
                     "orvenna: there is no display to open the window on (SDL found none and fell back to its "
                     "\"%s\" video driver, which shows nothing)\n",
                     driver);
        End();
        return -1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = config.width, h = config.height;
    SDL_DisplayMode desktop{};
    if (!config.windowed && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // Full screen asks the window manager for the whole desktop. Without
        // one (a bare X server) the request goes unheard while SDL already
        // takes the desktop's size as the window's, so the frame would be
        // scaled for a screen the window does not cover: the window is opened
        // at the desktop's size and place from the start.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        x = y = 0;
        w = desktop.w;
        h = desktop.h;
    }
    window_ = SDL_CreateWindow(config.title.c_str(), x, y, w, h, flags);
    if (!window_) {
        std::fprintf(stderr, "orvenna: cannot open a window: %s\n", SDL_GetError());
        End();
        return -1;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::fprintf(stderr, "orvenna: no OpenGL 3.3 core context: %s\n", SDL_GetError());
        End();
        return -1;
    }
    SDL_GL_SetSwapInterval(0);  // frames are paced by sleeping

    std::string error;
    video_ = std::make_unique<Video>(window_, config_);
    if (!video_->Init(error)) {
        std::fprintf(stderr, "orvenna: %s\n", error.c_str());
        End();
        return -1;
    }
    input_ = std::make_unique<Input>();
    audio_ = std::make_unique<Audio>();
    return 0;
}

void SdlBackend::End() {
    audio_.reset();
    input_.reset();
    video_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

bool SdlBackend::PumpMessages() {
    bool closed = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closed = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
        if (input_) input_->HandleEvent(e);
    }
    return closed;
}

uint32_t SdlBackend::NowMs() { return SDL_GetTicks(); }

uint64_t SdlBackend::NowUs() {
    return SDL_GetPerformanceCounter() * 1000000ull / SDL_GetPerformanceFrequency();
}

void SdlBackend::SleepMs(uint32_t ms) { SDL_Delay(ms); }

std::vector<SDL_MessageBoxButtonData> MessageBoxButtons(const MessageBox& box) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const BoxButton& button : box.buttons) {
        Uint32 flags = 0;
        if (button.answer == box.onReturn) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (button.answer == box.onEscape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, static_cast<int>(buttons.size()), button.label.c_str()});
    }
    return buttons;
}

BoxAnswer SdlBackend::ShowBox(const MessageBox& box) {
    // A message is also written to the terminal: the box may not be seen, the terminal line stays.
    // Never waited for: the box may tell of a thread stuck writing to the same stream.
    if (!box.question) TryLog(box.caption + ": " + box.wholeText);
    const std::vector<SDL_MessageBoxButtonData> buttons = MessageBoxButtons(box);
    // SDL has no question icon; the information icon is the nearest.
    const Uint32 flags = (box.question ? SDL_MESSAGEBOX_INFORMATION : 0) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    const SDL_MessageBoxData data = {flags, window_, box.caption.c_str(), box.text.c_str(),
                                     static_cast<int>(buttons.size()), buttons.data(), nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0 || pressed >= static_cast<int>(buttons.size())) {
        return BoxAnswer::None;
    }
    return box.buttons[static_cast<size_t>(pressed)].answer;
}

}  // namespace sdl
}  // namespace kit
