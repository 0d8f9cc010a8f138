// The back-end protocol behind kit.h. A back end provides the window, the
// clock, dialogs, images, drawing, text, input and sound; the kit's free
// functions forward to the installed one. Files, random numbers and the log
// are shared by all back ends and are not part of it.
#pragma once

#include <memory>

#include "kit/kit.h"

namespace kit {

struct ScreenConfig {
    bool windowed = false;
    int width = kScreenWidth;
    int height = kScreenHeight;
    int bits = 32;
    int refreshHz = 60;
    std::string title;
    bool alwaysRun = false;
    bool bilinear = false;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Window and frame.
    virtual int Init(const ScreenConfig& config) = 0;
    virtual void End() = 0;
    virtual bool PumpMessages() = 0;  // true once the window has been closed
    virtual void ClearScreen() = 0;
    virtual void Flip() = 0;
    virtual void SetDrawArea(const Rect& area) = 0;
    virtual int SaveScreenPng(const Rect& area, const std::string& path) = 0;
    virtual void PrepareDrawing() = 0;

    // Time.
    virtual uint32_t NowMs() = 0;
    virtual uint64_t NowUs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;

    // Dialogs.
    // The button chosen; None when no box could be shown.
    virtual BoxAnswer ShowBox(const MessageBox& box) = 0;

    // Images.
    virtual int LoadImage(const std::string& path) = 0;
    virtual int DeriveImage(int x, int y, int w, int h, int src) = 0;
    virtual int GetImageSize(int handle, int* w, int* h) = 0;
    virtual int DeleteImage(int handle) = 0;
    virtual void DeleteAllImages() = 0;

    // 2D drawing. The blend mode, value and brightness are already clamped.
    virtual void SetBlendMode(int mode, int value) = 0;
    virtual void SetDrawBright(int r, int g, int b) = 0;
    virtual void DrawRotated(double x, double y, double cx, double cy, double zoom, double angle, int handle,
                             bool trans, bool turn) = 0;
    virtual void DrawImage(int x, int y, int handle, bool trans) = 0;
    virtual void DrawStretched(int x1, int y1, int x2, int y2, int handle, bool trans) = 0;
    virtual void DrawRect(int x, int y, int sx, int sy, int sw, int sh, int handle, bool trans, bool turn) = 0;
    virtual void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle,
                          bool trans) = 0;
    virtual void DrawCircleGauge(int x, int y, double percent, int handle) = 0;
    virtual void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool fill) = 0;
    virtual void DrawCircle(int x, int y, int r, uint32_t color, bool fill) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness) = 0;

    // 3D drawing.
    virtual void DrawIndexed3D(const Vertex3D* vertices, int vertexCount, const uint16_t* indices,
                               int triangleCount, int handle, bool trans) = 0;
    virtual void SetPerspective(float fovRadians) = 0;
    virtual void SetCameraPosTarget(Vec3 position, Vec3 target) = 0;
    virtual void SetCameraScreenCenter(float x, float y) = 0;
    virtual Matrix GetViewMatrix() = 0;
    virtual void SetViewMatrix(const Matrix& view) = 0;
    virtual void SetTextureAddress(int mode) = 0;
    virtual void SetLighting(bool on) = 0;

    // Text.
    virtual int CreateFont(const std::string& face, int size, int thickness, int type, bool edge,
                           bool italic) = 0;
    virtual int DeleteFont(int handle) = 0;
    virtual int LoadFontFile(const std::string& path) = 0;
    virtual void DrawText(int x, int y, const std::string& text, uint32_t color, int font) = 0;
    virtual int TextWidth(const std::string& text, int font) = 0;
    virtual void DebugPrint(const std::string& text) = 0;
    virtual void DebugClear() = 0;

    // Input.
    virtual void GetKeyStates(uint8_t states[256]) = 0;
    virtual uint32_t GetPad1State() = 0;
    virtual std::string KeyName(int keyNumber) = 0;

    // Sound.
    virtual void SetSoundCreateType(int type) = 0;
    virtual int LoadSound(const std::string& path) = 0;
    virtual int PlaySound(int handle, int playType, bool fromStart) = 0;
    virtual int StopSound(int handle) = 0;
    virtual int IsSoundPlaying(int handle) = 0;
    virtual int SetSoundVolume(int handle, int volume) = 0;
    virtual int SetSoundLoopSample(int handle, int64_t frame) = 0;
    virtual int DeleteSound(int handle) = 0;
    virtual void DeleteAllSounds() = 0;
};

// Installs the back end that the kit forwards to, replacing (and ending) any
// earlier one. The kit owns it from then on.
void InstallBackend(std::unique_ptr<Backend> backend);
// The installed back end; installs the SDL one on first use.
Backend& ActiveBackend();

// The back end for play: SDL2 window, OpenGL drawing, SDL audio.
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace kit
