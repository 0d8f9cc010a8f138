// The headless back end: no window and no device. Tests drive it: a settable
// clock, a scripted window close, scripted dialog answers and input, and a
// log of every call made to it with the drawing state it was made in. An
// unknown font measures 0 wide, as on the real back end.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "kit/backend.h"

namespace kit::headless {

struct Call {
    std::string op;            // the back-end operation, e.g. "DrawBox"
    std::vector<double> args;  // its numeric arguments in order
    std::string text;          // its text or path argument, if any
    // The mesh of a 3D draw, as passed.
    std::vector<Vertex3D> vertices;
    std::vector<uint16_t> indices;
    // The drawing state the call was made in.
    int blendMode = kBlendNone;
    int blendValue = 255;
    int bright[3] = {255, 255, 255};
    Rect area{0, 0, kScreenWidth, kScreenHeight};
};

using Box = MessageBox;

class HeadlessBackend final : public Backend {
public:
    // --- test controls
    bool failInit = false;
    uint32_t nowMs = 0;                  // the clock; SleepMs advances it
    bool sleepAdvancesClock = true;
    int closeAfterPumps = -1;            // the window closes at this pump (1 = the first); -1 never
    std::deque<BoxAnswer> answers;       // answers for boxes with a choice; None once empty
    std::vector<Box> boxes;              // every box shown
    std::function<void(const Box&)> onBox;  // runs as each box shows (the player reading it)
    std::vector<Call> calls;             // every call, in order
    bool logCalls = true;
    bool logDraws = true;                // false leaves drawing out of the log, for long runs
    uint8_t keys[256] = {};
    uint32_t pad = 0;
    std::function<void(int pump)> onPump;  // runs at each pump, before the close test
    int pumps = 0;
    std::string lastSavedScreen;

    // Puts a test's own mark into the call log, between the kit's calls.
    void Mark(const std::string& op, std::vector<double> args = {}) {
        Call call;
        call.op = op;
        call.args = std::move(args);
        calls.push_back(std::move(call));
    }
    // Number of calls of one operation.
    int Count(const std::string& op) const;
    // The operations logged, in order, filtered to those named.
    std::vector<std::string> Ops(const std::vector<std::string>& only = {}) const;

    // --- Backend
    int Init(const ScreenConfig& config) override;
    void End() override;
    bool PumpMessages() override;
    void ClearScreen() override;
    void Flip() override;
    void SetDrawArea(const Rect& area) override;
    int SaveScreenPng(const Rect& area, const std::string& path) override;
    void PrepareDrawing() override;
    uint32_t NowMs() override { return nowMs; }
    uint64_t NowUs() override { return static_cast<uint64_t>(nowMs) * 1000; }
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
    Matrix GetViewMatrix() override { return view_; }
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
    uint32_t GetPad1State() override { return pad; }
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

    // --- state the tests can read
    struct Image {
        int w = 0, h = 0;
        std::string path;
    };
    struct Font {
        std::string face;
        int size = 0;
    };
    struct Sound {
        std::string path;
        bool playing = false;
        int playType = 0;
        int volume = 255;
        int64_t loopSample = 0;
    };
    const std::map<int, Image>& images() const { return images_; }
    const std::map<int, Font>& fonts() const { return fonts_; }
    const std::map<int, Sound>& sounds() const { return sounds_; }
    const std::string& debugText() const { return debugText_; }
    const ScreenConfig& config() const { return config_; }
    // Default font size used for the fixed text metrics.
    static constexpr int kDefaultFontSize = 16;

private:
    Call& Log(const std::string& op, std::vector<double> args = {}, std::string text = {});
    int NextHandle() { return nextHandle_++; }

    ScreenConfig config_;
    bool running_ = false;
    Call state_;
    Matrix view_;
    std::map<int, Image> images_;
    std::map<int, Font> fonts_;
    std::map<int, Sound> sounds_;
    std::string debugText_;
    int nextHandle_ = 1;
};

// Installs a fresh headless back end and returns it (the kit owns it).
HeadlessBackend& Install();

}  // namespace kit::headless
