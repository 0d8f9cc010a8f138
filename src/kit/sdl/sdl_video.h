// Images, 2D and 3D drawing and text on the window's OpenGL context: the
// kit's drawing state (blend mode and value, brightness, draw area, camera)
// and the geometry of every draw, handed to the batched renderer.
#pragma once

#include <SDL.h>

#include <string>

#include "kit/backend.h"
#include "kit/sdl/font_cache.h"
#include "kit/sdl/gl_renderer.h"
#include "kit/sdl/gl_texture.h"

namespace kit::sdl {

class Video {
public:
    Video(SDL_Window* window, const ScreenConfig& config);
    ~Video();
    // false, with the reason, when the context cannot draw.
    bool Init(std::string& error);

    void Clear();
    void Present();
    void SetDrawArea(const Rect& area);
    int SaveScreenPng(const Rect& area, const std::string& path);
    void PrepareDrawing();

    ImageTable& images() { return images_; }
    FontTable& fonts() { return fonts_; }

    void SetBlendMode(int mode, int value);
    void SetDrawBright(int r, int g, int b);
    void DrawRotated(double x, double y, double cx, double cy, double zoom, double angle, int handle, bool trans,
                     bool turn);
    void DrawImage(int x, int y, int handle, bool trans);
    void DrawStretched(int x1, int y1, int x2, int y2, int handle, bool trans);
    void DrawRect(int x, int y, int sx, int sy, int sw, int sh, int handle, bool trans, bool turn);
    void DrawQuad(const float corners[4][2], int handle, bool trans);
    void DrawCircleGauge(int x, int y, double percent, int handle);
    void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool fill);
    void DrawCircle(int x, int y, int r, uint32_t color, bool fill);
    void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness);

    void DrawIndexed3D(const Vertex3D* vertices, int vertexCount, const uint16_t* indices, int triangleCount,
                       int handle, bool trans);
    void SetPerspective(float fovRadians);
    void SetCameraPosTarget(Vec3 position, Vec3 target);
    void SetCameraScreenCenter(float x, float y);
    Matrix GetViewMatrix() const { return view_; }
    void SetViewMatrix(const Matrix& view);
    void SetTextureAddress(int mode) { mirror_ = mode == kAddressMirror; }

    void DrawText(int x, int y, const std::string& text, uint32_t color, int font);
    int TextWidth(const std::string& text, int font);
    void DebugPrint(const std::string& text) { debugText_ += text; }
    void DebugClear() { debugText_.clear(); }

    GlRenderer& renderer() { return renderer_; }

private:
    struct Point {
        float x, y;
    };
    BatchState StateFor(GLuint texture, bool trans, bool mirror = false) const;
    // The draw colour: rgb times the brightness, alpha the blend value.
    void Tint(uint32_t rgb, uint8_t out[4]) const;
    // A quad of the image's block (px1, py1)-(px2, py2) onto the corners
    // top-left, top-right, bottom-right, bottom-left.
    void ImageQuad(const GlImage& image, const Point corners[4], float px1, float py1, float px2, float py2,
                   bool trans, bool turn);
    void ColorQuad(const Point corners[4], const uint8_t color[4]);
    void ColorRect(float x1, float y1, float x2, float y2, const uint8_t color[4]);
    void DrawTextIn(Font& font, int x, int y, const std::string& text, const uint8_t color[4]);
    void UpdateProjection();

    SDL_Window* window_;
    ScreenConfig config_;
    GlRenderer renderer_;
    ImageTable images_;
    FontTable fonts_;

    int blendMode_ = kBlendNone;
    int blendValue_ = 255;
    int bright_[3] = {255, 255, 255};
    Rect area_{0, 0, kScreenWidth, kScreenHeight};

    float fov_;
    float centerX_ = kScreenWidth / 2.0f, centerY_ = kScreenHeight / 2.0f;
    Matrix view_;
    Matrix viewProjection_;
    bool mirror_ = false;

    std::string debugText_;
};

}  // namespace kit::sdl
