// The back end for play: an SDL2 window with an OpenGL 3.3 context, SDL
// input and SDL audio. Window, clock and dialogs live in sdl_backend.cpp;
// the drawing, input and sound groups are defined beside their components
// (sdl_video.cpp, sdl_input.cpp, sdl_audio.cpp).
#pragma once

#include <SDL.h>

#include <vector>

#include "kit/backend.h"

namespace kit::sdl {

class Video;
class Input;
class Audio;

// SDL's buttons for a box, in the box's order: each one's id is its index in
// box.buttons, and Return and Escape pick the buttons of the box's answers for
// them. The labels point into the box, which must outlive the result.
std::vector<SDL_MessageBoxButtonData> MessageBoxButtons(const MessageBox& box);

class SdlBackend final : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    int Init(const ScreenConfig& config) override;
    void End() override;
    bool PumpMessages() override;
    void ClearScreen() override;
    void Flip() override;
    void SetDrawArea(const Rect& area) override;
    int SaveScreenPng(const Rect& area, const std::string& path) override;
    void PrepareDrawing() override;
    uint32_t NowMs() override;
    uint64_t NowUs() override;
    void SleepMs(uint32_t ms) override;
    BoxAnswer ShowBox(const MessageBox& box) override;
    int LoadImage(const std::string& path) override;
    int DeriveImage(int x, int y, int w, int h, int src) override;
    int GetImageSize(int handle, int* w, int* h) override;
    int DeleteImage(int handle) override;
    void DeleteAllImages() override;
    void SetBlendMode(int mode, int value) override;
    void SetDrawBright(int r, int g, int b) override;
    void DrawRotated(double x, double y, double cx, double cy, double zoom, double angle, int handle, bool trans,
                     bool turn) override;
    void DrawImage(int x, int y, int handle, bool trans) override;
    void DrawStretched(int x1, int y1, int x2, int y2, int handle, bool trans) override;
    void DrawRect(int x, int y, int sx, int sy, int sw, int sh, int handle, bool trans, bool turn) override;
    void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, bool trans) override;
    void DrawCircleGauge(int x, int y, double percent, int handle) override;
    void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool fill) override;
    void DrawCircle(int x, int y, int r, uint32_t color, bool fill) override;
    void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness) override;
    void DrawIndexed3D(const Vertex3D* vertices, int vertexCount, const uint16_t* indices, int triangleCount,
                       int handle, bool trans) override;
    void SetPerspective(float fovRadians) override;
    void SetCameraPosTarget(Vec3 position, Vec3 target) override;
    void SetCameraScreenCenter(float x, float y) override;
    Matrix GetViewMatrix() override;
    void SetViewMatrix(const Matrix& view) override;
    void SetTextureAddress(int mode) override;
    void SetLighting(bool on) override;
    int CreateFont(const std::string& face, int size, int thickness, int type, bool edge, bool italic) override;
    int DeleteFont(int handle) override;
    int LoadFontFile(const std::string& path) override;
    void DrawText(int x, int y, const std::string& text, uint32_t color, int font) override;
    int TextWidth(const std::string& text, int font) override;
    void DebugPrint(const std::string& text) override;
    void DebugClear() override;
    void GetKeyStates(uint8_t states[256]) override;
    uint32_t GetPad1State() override;
    std::string KeyName(int keyNumber) override;
    void SetSoundCreateType(int type) override;
    int LoadSound(const std::string& path) override;
    int PlaySound(int handle, int playType, bool fromStart) override;
    int StopSound(int handle) override;
    int IsSoundPlaying(int handle) override;
    int SetSoundVolume(int handle, int volume) override;
    int SetSoundLoopSample(int handle, int64_t frame) override;
    int DeleteSound(int handle) override;
    void DeleteAllSounds() override;

    SDL_Window* window() const { return window_; }
    // Draws so far that were the first of their drawing path (GlRenderer::firstUses).
    uint64_t DrawingFirstUses() const;

private:
    ScreenConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdlStarted_ = false;
    std::unique_ptr<Video> video_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Audio> audio_;
};

}  // namespace kit::sdl
