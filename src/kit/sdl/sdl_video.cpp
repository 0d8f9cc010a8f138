// First cut of the video component: the window clears and presents. The
// renderer (images, sprites, text, 3D) replaces the bodies below.
#include "kit/sdl/sdl_video.h"

#include <SDL_opengl.h>

#include "kit/camera.h"
#include "kit/sdl/sdl_backend.h"

namespace kit::sdl {

Video::Video(SDL_Window* window, const ScreenConfig& config) : window_(window), config_(config) {}
Video::~Video() = default;

bool Video::Init(std::string& error) {
    int major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    if (major * 10 + minor < 33) {
        error = "OpenGL 3.3 is not available";
        return false;
    }
    return true;
}

void Video::Clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Video::Present() { SDL_GL_SwapWindow(window_); }

void SdlBackend::ClearScreen() { video_->Clear(); }
void SdlBackend::Flip() { video_->Present(); }
void SdlBackend::SetDrawArea(const Rect&) {}
int SdlBackend::SaveScreenBmp(const Rect&, const std::string&) { return -1; }
int SdlBackend::LoadImage(const std::string&) { return -1; }
int SdlBackend::DeriveImage(int, int, int, int, int) { return -1; }
int SdlBackend::GetImageSize(int, int*, int*) { return -1; }
int SdlBackend::DeleteImage(int) { return -1; }
void SdlBackend::DeleteAllImages() {}
void SdlBackend::SetBlendMode(int, int) {}
void SdlBackend::SetDrawBright(int, int, int) {}
void SdlBackend::DrawRotated(double, double, double, double, double, double, int, bool, bool) {}
void SdlBackend::DrawImage(int, int, int, bool) {}
void SdlBackend::DrawStretched(int, int, int, int, int, bool) {}
void SdlBackend::DrawRect(int, int, int, int, int, int, int, bool, bool) {}
void SdlBackend::DrawQuad(int, int, int, int, int, int, int, int, int, bool) {}
void SdlBackend::DrawCircleGauge(int, int, double, int) {}
void SdlBackend::DrawBox(int, int, int, int, uint32_t, bool) {}
void SdlBackend::DrawCircle(int, int, int, uint32_t, bool) {}
void SdlBackend::DrawLine(int, int, int, int, uint32_t, int) {}
void SdlBackend::DrawIndexed3D(const Vertex3D*, int, const uint16_t*, int, int, bool) {}
void SdlBackend::SetPerspective(float) {}
void SdlBackend::SetCameraPosTarget(Vec3, Vec3) {}
void SdlBackend::SetCameraScreenCenter(float, float) {}
Matrix SdlBackend::GetViewMatrix() { return DefaultViewMatrix(); }
void SdlBackend::SetViewMatrix(const Matrix&) {}
void SdlBackend::SetTextureAddress(int) {}
void SdlBackend::SetLighting(bool) {}
int SdlBackend::CreateFont(const std::string&, int, int, int, bool, bool) { return -1; }
int SdlBackend::DeleteFont(int) { return -1; }
int SdlBackend::LoadFontFile(const std::string&) { return -1; }
void SdlBackend::DrawText(int, int, const std::string&, uint32_t, int) {}
int SdlBackend::TextWidth(const std::string&, int) { return 0; }
void SdlBackend::DebugPrint(const std::string&) {}
void SdlBackend::DebugClear() {}

}  // namespace kit::sdl
