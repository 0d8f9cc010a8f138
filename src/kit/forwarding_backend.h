// A back end that passes every call on to another one, for back ends that
// change a few of its answers (a driven clock and keys, a log of what is
// drawn) and leave the rest to the real one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/backend.h"

namespace kit {

// Each Backend override calls the same method on inner_ with the same arguments and returns its
// result unchanged. A subclass overrides only the calls it changes. Inside such an override it can
// call this class's version to reach the inner back end.
class ForwardingBackend : public Backend {
public:
    // Takes ownership of the inner back end; every call below dereferences inner_ directly.
    explicit ForwardingBackend(std::unique_ptr<Backend> inner) : inner_(std::move(inner)) {}

    // Success or failure of Init is decided by the inner back end alone.
    int Init(const ScreenConfig& config) override { return inner_->Init(config); }
    void End() override { inner_->End(); }
    // The inner back end's answer on whether the window should close passes through unchanged.
    bool PumpMessages() override { return inner_->PumpMessages(); }
    // Both clocks read the inner back end; overriding only one of NowMs and NowUs leaves the other
    // on the inner clock.
    uint32_t NowMs() override { return inner_->NowMs(); }
    uint64_t NowUs() override { return inner_->NowUs(); }
    void SleepMs(uint32_t ms) override { inner_->SleepMs(ms); }
    BoxAnswer ShowBox(const MessageBox& box) override { return inner_->ShowBox(box); }
    // The caller's 256-entry array is filled by the inner back end directly, with no copy in
    // between.
    void GetKeyStates(uint8_t states[256]) override { inner_->GetKeyStates(states); }
    uint32_t GetPad1State() override { return inner_->GetPad1State(); }
    void ClearScreen() override { inner_->ClearScreen(); }
    void Flip() override { inner_->Flip(); }
    // Draw area, blend mode and brightness are held by the inner back end, so later forwarded
    // draws use them.
    void SetDrawArea(const Rect& area) override { inner_->SetDrawArea(area); }
    int SaveScreenPng(const Rect& area, const std::string& path) override {
        return inner_->SaveScreenPng(area, path);
    }
    void PrepareDrawing() override { inner_->PrepareDrawing(); }
    // Image handles are the inner back end's own, so later forwarded draws and deletes refer to
    // the same images.
    int LoadImage(const std::string& path) override { return inner_->LoadImage(path); }
    int DeriveImage(int x, int y, int w, int h, int src) override { return inner_->DeriveImage(x, y, w, h, src); }
    int GetImageSize(int handle, int* w, int* h) override { return inner_->GetImageSize(handle, w, h); }
    int DeleteImage(int handle) override { return inner_->DeleteImage(handle); }
    void DeleteAllImages() override { inner_->DeleteAllImages(); }
    void SetBlendMode(int mode, int value) override { inner_->SetBlendMode(mode, value); }
    void SetDrawBright(int r, int g, int b) override { inner_->SetDrawBright(r, g, b); }
    void DrawRotated(double x, double y, double cx, double cy, double zoom, double angle, int handle, bool trans,
                     bool turn) override {
        inner_->DrawRotated(x, y, cx, cy, zoom, angle, handle, trans, turn);
    }
    void DrawImage(int x, int y, int handle, bool trans) override { inner_->DrawImage(x, y, handle, trans); }
    void DrawStretched(int x1, int y1, int x2, int y2, int handle, bool trans) override {
        inner_->DrawStretched(x1, y1, x2, y2, handle, trans);
    }
    void DrawRect(int x, int y, int sx, int sy, int sw, int sh, int handle, bool trans, bool turn) override {
        inner_->DrawRect(x, y, sx, sy, sw, sh, handle, trans, turn);
    }
    void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, bool trans) override {
        inner_->DrawQuad(x1, y1, x2, y2, x3, y3, x4, y4, handle, trans);
    }
    void DrawCircleGauge(int x, int y, double percent, int handle) override {
        inner_->DrawCircleGauge(x, y, percent, handle);
    }
    void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool fill) override {
        inner_->DrawBox(x1, y1, x2, y2, color, fill);
    }
    void DrawCircle(int x, int y, int r, uint32_t color, bool fill) override {
        inner_->DrawCircle(x, y, r, color, fill);
    }
    void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness) override {
        inner_->DrawLine(x1, y1, x2, y2, color, thickness);
    }
    // The caller's vertex and index arrays are passed through without being copied here.
    void DrawIndexed3D(const Vertex3D* vertices, int vertexCount, const uint16_t* indices, int triangleCount,
                       int handle, bool trans) override {
        inner_->DrawIndexed3D(vertices, vertexCount, indices, triangleCount, handle, trans);
    }
    // All camera state lives in the inner back end; GetViewMatrix reports whatever it holds after
    // these calls.
    void SetPerspective(float fovRadians) override { inner_->SetPerspective(fovRadians); }
    void SetCameraPosTarget(Vec3 position, Vec3 target) override {
        inner_->SetCameraPosTarget(position, target);
    }
    void SetCameraScreenCenter(float x, float y) override { inner_->SetCameraScreenCenter(x, y); }
    Matrix GetViewMatrix() override { return inner_->GetViewMatrix(); }
    void SetViewMatrix(const Matrix& view) override { inner_->SetViewMatrix(view); }
    void SetTextureAddress(int mode) override { inner_->SetTextureAddress(mode); }
    void SetLighting(bool on) override { inner_->SetLighting(on); }
    // Font handles come from the inner back end and are only meaningful to it.
    int CreateFont(const std::string& face, int size, int thickness, int type, bool edge, bool italic) override {
        return inner_->CreateFont(face, size, thickness, type, edge, italic);
    }
    int DeleteFont(int handle) override { return inner_->DeleteFont(handle); }
    int LoadFontFile(const std::string& path) override { return inner_->LoadFontFile(path); }
    void DrawText(int x, int y, const std::string& text, uint32_t color, int font) override {
        inner_->DrawText(x, y, text, color, font);
    }
    int TextWidth(const std::string& text, int font) override { return inner_->TextWidth(text, font); }
    void DebugPrint(const std::string& text) override { inner_->DebugPrint(text); }
    void DebugClear() override { inner_->DebugClear(); }
    // Key names come from the inner back end's own naming.
    std::string KeyName(int keyNumber) override { return inner_->KeyName(keyNumber); }
    void SetSoundCreateType(int type) override { inner_->SetSoundCreateType(type); }
    // Sound handles come from the inner back end, like image and font handles.
    int LoadSound(const std::string& path) override { return inner_->LoadSound(path); }
    int PlaySound(int handle, int playType, bool fromStart) override {
        return inner_->PlaySound(handle, playType, fromStart);
    }
    int StopSound(int handle) override { return inner_->StopSound(handle); }
    int IsSoundPlaying(int handle) override { return inner_->IsSoundPlaying(handle); }
    int SetSoundVolume(int handle, int volume) override { return inner_->SetSoundVolume(handle, volume); }
    int SetSoundLoopSample(int handle, int64_t frame) override { return inner_->SetSoundLoopSample(handle, frame); }
    int DeleteSound(int handle) override { return inner_->DeleteSound(handle); }
    void DeleteAllSounds() override { inner_->DeleteAllSounds(); }

protected:
    // Protected, so a subclass can call the inner back end directly from its own overrides.
    std::unique_ptr<Backend> inner_;
};

}  // namespace kit
