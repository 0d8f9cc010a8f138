// The root of the display tree and the frame pacer: draws the tree, shows the
// frame, takes screenshots, sleeps to hold 60 frames a second, and owns the
// screen fade that scene changes use.
#pragma once

#include <memory>

#include "core/rgb_color.h"
#include "core/single_fader.h"
#include "display/gobject.h"
#include "kit/kit.h"

class Viewport;

struct ScreenFader {
    Kel::SingleFader<double> alpha;  // 0 clear .. 255 opaque
    RGBColor color;
};

class Module_Graphics : public GContainer {
public:
    Module_Graphics();
    ~Module_Graphics() override;

    void EndFrame();
    void StartFade(int from, int to, int frames);
    bool IsFadeFinished() const;
    double FadeAlpha() const { return fader_->alpha.Get(); }
    void AddToDefaultLayer(GObject* sprite);
    void RestoreCameraView();
    void EndDraw(int ox, int oy) override;

    bool showFps = false;
    double fps() const { return fps_; }
    uint32_t totalFrames() const { return totalFrames_; }

private:
    void TakeScreenshot();

    uint32_t framesPerWindow_ = 60;
    uint32_t totalFrames_ = 0;
    uint32_t framesInWindow_ = 0;
    double fps_ = 60.0;
    int skippedInRow_ = 0;
    uint32_t lastFrameTime_;
    uint32_t windowStart_;
    std::shared_ptr<kit::Matrix> savedView_;
    Viewport* defaultLayer_ = nullptr;
    std::unique_ptr<ScreenFader> fader_;
};

// The one root while scenes run; null before and after.
extern Module_Graphics* g_graphics;

// Screenshot numbers start again from 1 (a new run, for tests).
void ResetScreenshotCounter();
