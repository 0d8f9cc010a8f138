#include "display/module_graphics.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/input.h"
#include "display/viewport.h"

Module_Graphics* g_graphics = nullptr;

namespace {

constexpr uint32_t kSkipAfterMs = 20;
constexpr int kMaxSkippedInRow = 3;
constexpr double kFrameMs = 16.6666666;
int g_screenshotCounter = 0;

// Screenshots go to the real folder, whatever the archives hold.
bool Exists(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0;
}

}  // namespace

void ResetScreenshotCounter() { g_screenshotCounter = 0; }

Module_Graphics::Module_Graphics()
    : lastFrameTime_(kit::NowMs()),
      windowStart_(lastFrameTime_),
      savedView_(std::make_shared<kit::Matrix>(kit::GetViewMatrix())),
      fader_(std::make_unique<ScreenFader>()) {
    ReserveChildren(20);
    SetSortFlag(true);
}

Module_Graphics::~Module_Graphics() {
    delete defaultLayer_;
    defaultLayer_ = nullptr;
    fader_.reset();
    savedView_.reset();
}

void Module_Graphics::EndFrame() {
    const uint32_t now = kit::NowMs();
    // A late frame is not drawn, but never more than three in a row, so
    // fades and scene changes go on however slow the machine is.
    if (now - lastFrameTime_ > kSkipAfterMs && skippedInRow_ < kMaxSkippedInRow) {
        ++skippedInRow_;
        ++totalFrames_;
        lastFrameTime_ = kit::NowMs();
        kit::DebugClear();
        return;
    }
    skippedInRow_ = 0;
    kit::ClearScreen();
    Draw(0, 0);
    kit::Flip();
    if (IsKeyPressed(kKeyP)) TakeScreenshot();
    kit::DebugClear();

    const uint32_t t = kit::NowMs();
    const int wait = static_cast<int>(framesInWindow_ * kFrameMs - static_cast<double>(t - windowStart_));
    if (wait > 0) kit::SleepMs(static_cast<uint32_t>(wait));

    if (framesInWindow_ == 0) windowStart_ = kit::NowMs();
    if (framesInWindow_ + 1 == framesPerWindow_) {
        const uint32_t elapsed = kit::NowMs() - windowStart_;
        // A window measured as taking no time would divide by zero.
        if (elapsed > 0) fps_ = framesPerWindow_ * 1000.0 / elapsed;
        framesInWindow_ = 0;
    } else {
        ++framesInWindow_;
    }
    ++totalFrames_;
    lastFrameTime_ = t;
    if (showFps) {
        char line[64];
        std::snprintf(line, sizeof line, "FPS %02.2f ", fps_);
        kit::DebugPrint(line);
    }
}

void Module_Graphics::StartFade(int from, int to, int frames) {
    fader_->alpha.Set(from);
    fader_->alpha.MoveTo(to, frames);
}

bool Module_Graphics::IsFadeFinished() const { return fader_->alpha.IsFinished(); }

void Module_Graphics::AddToDefaultLayer(GObject* sprite) {
    if (!defaultLayer_) defaultLayer_ = new Viewport(0, 0, kit::kScreenWidth, kit::kScreenHeight, 0);
    defaultLayer_->AddChild(sprite);
}

void Module_Graphics::RestoreCameraView() { kit::SetViewMatrix(*savedView_); }

void Module_Graphics::EndDraw(int, int) {
    kit::SetDrawArea(0, 0, kit::kScreenWidth, kit::kScreenHeight);
    fader_->alpha.Update();
    kit::SetBlendMode(kit::kBlendAlpha, static_cast<int>(fader_->alpha.Get()));
    kit::SetDrawBright(255, 255, 255);
    kit::DrawBox(0, 0, kit::kScreenWidth, kit::kScreenHeight, fader_->color.ToColorCode(), true);
}

void Module_Graphics::TakeScreenshot() {
    // A folder that cannot be made (a read-only game folder) is the cause to
    // name, not the missing folder that saving into it would report.
    if (::mkdir("snapshot", 0755) != 0 && errno != EEXIST) {
        kit::Log(std::string("screenshot not saved: cannot make folder snapshot: ") + std::strerror(errno));
        return;
    }
    char name[64];
    do {
        ++g_screenshotCounter;
        std::snprintf(name, sizeof name, "snapshot/zk%04d.png", g_screenshotCounter);
    } while (Exists(name) && g_screenshotCounter < 10000);
    // Never overwrite: when every number is taken, nothing is saved.
    if (Exists(name)) {
        kit::Log(std::string("screenshot not saved: ") + name + " exists");
        return;
    }
    kit::SaveScreenPng(0, 0, kit::kScreenWidth, kit::kScreenHeight, name);
}
