/*
 * Turns the kit's drawing calls into vertices for the batched renderer. Each draw looks up its
 * image or font, works out screen-space corners and texture coordinates, and hands quads or
 * triangles to GlRenderer, with Put mapping pixels to clip space. Tint and StateFor read the
 * shared state (blend mode and value, brightness, draw area, mirror) at the moment of each draw,
 * so a setter affects only later draws. The 3D path instead transforms vertices by
 * viewProjection_, which every camera setter refreshes through UpdateProjection. The SdlBackend
 * methods at the end forward to Video when it exists and otherwise return -1, 0 or a default.
 */
#include "kit/sdl/sdl_video.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/camera.h"
#include "kit/png_writer.h"
#include "kit/sdl/sdl_backend.h"

namespace kit::sdl {
namespace {

// Half the screen size: dividing by it maps 0..width (or height) onto 0..2, which Put then shifts
// to -1..1.
constexpr float kHalfW = kScreenWidth / 2.0f;
constexpr float kHalfH = kScreenHeight / 2.0f;

// Screen pixels to clip space: x right, y down, the frame's top at +1.
void Put(GlVertex& v, float x, float y, float u, float tv, const uint8_t color[4]) {
    // x 0 gives -1 and x kScreenWidth gives +1; y 0 gives +1 and y kScreenHeight gives -1. With z
    // 0 and w 1 the perspective divide leaves the point where it is.
    v.x = x / kHalfW - 1.0f;
    v.y = 1.0f - y / kHalfH;
    v.z = 0;
    v.w = 1;
    v.u = u;
    v.v = tv;
    std::copy_n(color, 4, v.color);
}

// a times b over 255, rounded to nearest: 200 and 128 give (25600 + 127) / 255 = 100; 255 and 255
// give 255; a 0 on either side gives 0.
uint8_t Scale(int a, int b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

Video::Video(SDL_Window* window, const ScreenConfig& config)
    : window_(window), config_(config), fov_(kDefaultFov), view_(DefaultViewMatrix()) {
    // Done at once so a 3D draw before any camera call uses the default view and field of view.
    UpdateProjection();
}

Video::~Video() = default;

bool Video::Init(std::string& error) {
    int major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    // The version as one number: 3.3 gives 33 and passes, as does 4.0 (40); 3.2 gives 32 and
    // fails.
    if (major * 10 + minor < 33) {
        error = "OpenGL 3.3 is not available";
        return false;
    }
    // The fonts are set up only when the renderer succeeds; the first failure's reason is left in
    // error.
    return renderer_.Init(config_.bilinear, error) && fonts_.Init(error);
}

// ----------------------------------------------------------------- frame --

void Video::Clear() { renderer_.ClearFrame(); }

void Video::Present() {
    int w = 0, h = 0;
    // The drawable's size in pixels, which the window pass is set up with.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    renderer_.BeginWindowPass(w, h);
    // The debug text goes onto the window only, so that the frame (and a
    // screenshot of it) stays as the game drew it.
    if (Font* font = fonts_.Find(0); font && !debugText_.empty()) {
        // DrawTextIn colours and batches through Tint and StateFor, which read these fields; the
        // game's values are put back afterwards so its next frame draws as it set them.
        const int savedMode = blendMode_, savedValue = blendValue_;
        const int savedBright[3] = {bright_[0], bright_[1], bright_[2]};
        SetBlendMode(kBlendAlpha, 255);
        SetDrawBright(255, 255, 255);
        uint8_t white[4];
        Tint(0xFFFFFF, white);
        int y = 0;
        // The test is <= so text ending in a newline still steps through an empty last line. For
        // "a\nb", "a" is drawn at y 0 and "b" at one font height.
        for (size_t start = 0; start <= debugText_.size();) {
            size_t end = debugText_.find('\n', start);
            if (end == std::string::npos) end = debugText_.size();
            DrawTextIn(*font, 0, y, debugText_.substr(start, end - start), white);
            y += font->height();
            start = end + 1;
        }
        SetBlendMode(savedMode, savedValue);
        SetDrawBright(savedBright[0], savedBright[1], savedBright[2]);
    }
    renderer_.EndWindowPass();
    SDL_GL_SwapWindow(window_);
}

void Video::SetDrawArea(const Rect& area) {
    // Clamped to the screen; a reversed area is empty.
    area_.x1 = std::clamp(area.x1, 0, kScreenWidth);
    area_.y1 = std::clamp(area.y1, 0, kScreenHeight);
    // For example x1 100 with x2 50 gives x2 100, a width of 0.
    area_.x2 = std::clamp(area.x2, area_.x1, kScreenWidth);
    area_.y2 = std::clamp(area.y2, area_.y1, kScreenHeight);
}

int Video::SaveScreenPng(const Rect& area, const std::string& path) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    // -1 when the frame cannot be read; 0 only when the file is written as well.
    if (!renderer_.ReadFrame(area, rgb, w, h)) return -1;
    return WriteNewPng(path, w, h, rgb) ? 0 : -1;
}

void Video::PrepareDrawing() {
    // The debug text is the window pass's only draw; its glyphs (printable
    // ASCII) are made now, so that its first showing has its page ready.
    std::vector<GLuint> windowPages;
    if (Font* font = fonts_.Find(0)) {
        std::string ascii;
        for (char c = ' '; c <= '~'; ++c) ascii += c;
        font->Layout(ascii, nullptr);
        windowPages = font->Pages();
    }
    // Every image texture, then every font page, as one list; the window pass's pages go
    // separately.
    std::vector<GLuint> textures = images_.Textures();
    const std::vector<GLuint> pages = fonts_.Pages();
    textures.insert(textures.end(), pages.begin(), pages.end());
    renderer_.Prepare(textures, windowPages);
}

// ----------------------------------------------------------------- state --

void Video::SetBlendMode(int mode, int value) {
    blendMode_ = mode;
    blendValue_ = value;
}

void Video::SetDrawBright(int r, int g, int b) {
    bright_[0] = r;
    bright_[1] = g;
    bright_[2] = b;
}

BatchState Video::StateFor(GLuint texture, bool trans, bool mirror) const {
    // The draw area is copied into the state now, so a later SetDrawArea does not move draws
    // already queued. The fourth field is the opposite of trans.
    return BatchState{texture, blendMode_, mirror, !trans, area_};
}

void Video::Tint(uint32_t rgb, uint8_t out[4]) const {
    // rgb is 0xRRGGBB. For 0xFF8000 at brightness (255, 128, 255): red 255, green Scale(128, 128)
    // = 64, blue 0.
    out[0] = Scale(static_cast<int>((rgb >> 16) & 0xFF), bright_[0]);
    out[1] = Scale(static_cast<int>((rgb >> 8) & 0xFF), bright_[1]);
    out[2] = Scale(static_cast<int>(rgb & 0xFF), bright_[2]);
    // Without blending the value plays no part.
    out[3] = static_cast<uint8_t>(blendMode_ == kBlendNone ? 255 : blendValue_);
}

// -------------------------------------------------------------- geometry --

void Video::ImageQuad(const GlImage& image, const Point corners[4], float px1, float py1, float px2, float py2,
                      bool trans, bool turn) {
    const float tw = static_cast<float>(image.texture->width()), th = static_cast<float>(image.texture->height());
    // Images are blocks of a larger texture: the block's texel position (image.x + px) divided by
    // the texture size gives the coordinate in 0..1.
    float u1 = (image.x + px1) / tw, u2 = (image.x + px2) / tw;
    const float v1 = (image.y + py1) / th, v2 = (image.y + py2) / th;
    // Swapping u alone mirrors the picture left to right while the corners stay put.
    if (turn) std::swap(u1, u2);
    uint8_t color[4];
    Tint(0xFFFFFF, color);
    // Coordinates in corner order, top-left, top-right, bottom-right, bottom-left, matching the
    // corners given.
    const float uv[4][2] = {{u1, v1}, {u2, v1}, {u2, v2}, {u1, v2}};
    // AddQuad gives the four vertices of a new quad in the batch, to be filled here.
    GlVertex* v = renderer_.AddQuad(StateFor(image.texture->id(), trans));
    for (int k = 0; k < 4; ++k) Put(v[k], corners[k].x, corners[k].y, uv[k][0], uv[k][1], color);
}

void Video::ColorQuad(const Point corners[4], const uint8_t color[4]) {
    // No texture; all four vertices share one texture coordinate.
    GlVertex* v = renderer_.AddQuad(StateFor(0, true));
    for (int k = 0; k < 4; ++k) Put(v[k], corners[k].x, corners[k].y, 0.5f, 0.5f, color);
}

void Video::ColorRect(float x1, float y1, float x2, float y2, const uint8_t color[4]) {
    // A rectangle of zero or reversed width or height draws nothing.
    if (x2 <= x1 || y2 <= y1) return;
    const Point corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    ColorQuad(corners, color);
}

// ------------------------------------------------------------ 2D drawing --

void Video::DrawRotated(double x, double y, double cx, double cy, double zoom, double angle, int handle,
                        bool trans, bool turn) {
    const GlImage* image = images_.Find(handle);
    if (!image) return;
    // Clockwise on screen, y running down. The turn mirrors the picture in
    // place: the centre is taken in the mirrored picture's coordinates.
    const double c = std::cos(angle) * zoom, s = std::sin(angle) * zoom;
    const double lx[4] = {-cx, image->w - cx, image->w - cx, -cx};
    const double ly[4] = {-cy, -cy, image->h - cy, image->h - cy};
    Point corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {static_cast<float>(x + lx[i] * c - ly[i] * s), static_cast<float>(y + lx[i] * s + ly[i] * c)};
    ImageQuad(*image, corners, 0, 0, static_cast<float>(image->w), static_cast<float>(image->h), trans, turn);
}

void Video::DrawImage(int x, int y, int handle, bool trans) {
    const GlImage* image = images_.Find(handle);
    if (!image) return;
    const float x1 = static_cast<float>(x), y1 = static_cast<float>(y);
    // At the image's own size, top-left at (x, y).
    const float x2 = x1 + image->w, y2 = y1 + image->h;
    const Point corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    ImageQuad(*image, corners, 0, 0, static_cast<float>(image->w), static_cast<float>(image->h), trans, false);
}

void Video::DrawStretched(int x1, int y1, int x2, int y2, int handle, bool trans) {
    const GlImage* image = images_.Find(handle);
    // Reversed coordinates are not swapped: the corners follow them, so x2 < x1 draws the picture
    // mirrored.
    if (!image || x1 == x2 || y1 == y2) return;
    const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
    const float fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
    const Point corners[4] = {{fx1, fy1}, {fx2, fy1}, {fx2, fy2}, {fx1, fy2}};
    ImageQuad(*image, corners, 0, 0, static_cast<float>(image->w), static_cast<float>(image->h), trans, false);
}

void Video::DrawRect(int x, int y, int sx, int sy, int sw, int sh, int handle, bool trans, bool turn) {
    const GlImage* image = images_.Find(handle);
    if (!image || sw <= 0 || sh <= 0) return;
    // Only the part of the source rectangle inside the image is drawn, where it
    // stands in the rectangle (mirrored with it when turned).
    const int64_t sx2 = int64_t{sx} + sw, sy2 = int64_t{sy} + sh;
    const int cx1 = std::max(sx, 0), cy1 = std::max(sy, 0);
    const int cx2 = static_cast<int>(std::min<int64_t>(sx2, image->w));
    const int cy2 = static_cast<int>(std::min<int64_t>(sy2, image->h));
    if (cx2 <= cx1 || cy2 <= cy1) return;
    const float dx = static_cast<float>(turn ? x + (sx2 - cx2) : x + (int64_t{cx1} - sx));
    const float dy = static_cast<float>(y + (int64_t{cy1} - sy));
    const float w = static_cast<float>(cx2 - cx1), h = static_cast<float>(cy2 - cy1);
    const Point corners[4] = {{dx, dy}, {dx + w, dy}, {dx + w, dy + h}, {dx, dy + h}};
    ImageQuad(*image, corners, static_cast<float>(cx1), static_cast<float>(cy1), static_cast<float>(cx2),
              static_cast<float>(cy2), trans, turn);
}

void Video::DrawQuad(const float corners[4][2], int handle, bool trans) {
    const GlImage* image = images_.Find(handle);
    // The corners are taken in the order top-left, top-right, bottom-right, bottom-left of the
    // picture.
    if (!image) return;
    Point points[4];
    for (int i = 0; i < 4; ++i) points[i] = {corners[i][0], corners[i][1]};
    ImageQuad(*image, points, 0, 0, static_cast<float>(image->w), static_cast<float>(image->h), trans, false);
}

void Video::DrawCircleGauge(int x, int y, double percent, int handle) {
    const GlImage* image = images_.Find(handle);
    if (!image) return;
    if (!(percent > 0)) return;  // nothing, and nothing for a NaN either
    // Percent clamped to 100 and turned into radians: 25 gives pi/2.
    const double sweep = std::min(percent, 100.0) / 100.0 * 2 * std::numbers::pi;
    // The image centred on (x, y); the sector runs from 12 o'clock clockwise.
    // Its edge follows the image's border, through each corner it passes.
    const double hw = image->w / 2.0, hh = image->h / 2.0;
    // The point where a ray from the centre at angle a (0 up, clockwise) meets the image's border:
    // t is the distance to the nearer of the vertical or horizontal edges, 1e300 standing in for
    // no meeting when the ray runs along that axis. For 100 by 50, angle 0 gives (0, -25), the top
    // middle.
    const auto border = [&](double a) {
        const double dx = std::sin(a), dy = -std::cos(a);
        const double t = std::min(std::abs(dx) > 1e-12 ? hw / std::abs(dx) : 1e300,
                                  std::abs(dy) > 1e-12 ? hh / std::abs(dy) : 1e300);
        return Point{static_cast<float>(dx * t), static_cast<float>(dy * t)};
    };
    std::vector<double> angles{0.0};
    // The angles of the four corners, clockwise from the top-right. For 100 by 50 the first is
    // atan2(50, 25), about 1.107.
    const double cornerAngles[4] = {std::atan2(hw, hh), std::numbers::pi - std::atan2(hw, hh),
                                    std::numbers::pi + std::atan2(hw, hh), 2 * std::numbers::pi - std::atan2(hw, hh)};
    for (double a : cornerAngles)
        if (a < sweep) angles.push_back(a);
    // Consecutive angles bound one triangle of a fan from the centre. For 100 by 50 at 25%, the
    // angles are 0, 1.107 and pi/2: two triangles, each edge on the border. A full gauge has five.
    angles.push_back(sweep);

    const float tw = static_cast<float>(image->texture->width()), th = static_cast<float>(image->texture->height());
    const auto put = [&](GlVertex& v, Point p, const uint8_t color[4]) {
        // Texture coordinates follow the point's offset from the image's centre, so the gauge
        // shows the picture unstretched.
        const float u = (image->x + static_cast<float>(hw) + p.x) / tw;
        const float tv = (image->y + static_cast<float>(hh) + p.y) / th;
        Put(v, static_cast<float>(x) + p.x, static_cast<float>(y) + p.y, u, tv, color);
    };
    uint8_t color[4];
    Tint(0xFFFFFF, color);
    GlVertex* v = renderer_.Add(StateFor(image->texture->id(), true), (angles.size() - 1) * 3);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        put(v[i * 3], Point{0, 0}, color);
        put(v[i * 3 + 1], border(angles[i]), color);
        put(v[i * 3 + 2], border(angles[i + 1]), color);
    }
}

void Video::DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool fill) {
    // Swapped so the corners may come in either order; the box spans x1..x2 and y1..y2 in pixel
    // edges, x2 - x1 pixels wide.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    uint8_t c[4];
    Tint(color, c);
    const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
    const float fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
    // A box 2 pixels or less across has no inside, so it is drawn filled; the side strips below
    // would otherwise have no height.
    if (fill || x2 - x1 <= 2 || y2 - y1 <= 2) {
        ColorRect(fx1, fy1, fx2, fy2, c);
        return;
    }
    // The outline is the box's outermost ring of pixels, each pixel once.
    ColorRect(fx1, fy1, fx2, fy1 + 1, c);
    ColorRect(fx1, fy2 - 1, fx2, fy2, c);
    ColorRect(fx1, fy1 + 1, fx1 + 1, fy2 - 1, c);
    ColorRect(fx2 - 1, fy1 + 1, fx2, fy2 - 1, c);
}

void Video::DrawCircle(int x, int y, int r, uint32_t color, bool fill) {
    if (r <= 0) return;
    uint8_t c[4];
    Tint(color, c);
    // Centred on the pixel (x, y); the outline is one pixel wide.
    const float cx = x + 0.5f, cy = y + 0.5f;
    // Filled, the inner radius is 0, so each segment's quad narrows to a triangle at the centre.
    const float outer = static_cast<float>(r), inner = fill ? 0.0f : std::max(0.0f, outer - 1.0f);
    // Four segments per pixel of radius, from 16 to 256: r 2 gives 16, r 10 gives 40, r 100 or
    // more gives 256. In 64 bits so r * 4 cannot overflow.
    const int segments = static_cast<int>(std::clamp<int64_t>(int64_t{r} * 4, 16, 256));  // r may be any int
    for (int i = 0; i < segments; ++i) {
        const double a0 = 2 * std::numbers::pi * i / segments, a1 = 2 * std::numbers::pi * (i + 1) / segments;
        const float c0 = static_cast<float>(std::cos(a0)), s0 = static_cast<float>(std::sin(a0));
        const float c1 = static_cast<float>(std::cos(a1)), s1 = static_cast<float>(std::sin(a1));
        // One ring segment between the inner and outer radii, from angle a0 to a1.
        const Point q[4] = {{cx + c0 * inner, cy + s0 * inner}, {cx + c0 * outer, cy + s0 * outer},
                            {cx + c1 * outer, cy + s1 * outer}, {cx + c1 * inner, cy + s1 * inner}};
        ColorQuad(q, c);
    }
}

void Video::DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness) {
    const float dx = static_cast<float>(x2 - x1), dy = static_cast<float>(y2 - y1);
    // A line from a point to itself draws nothing.
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0 || thickness <= 0) return;
    uint8_t c[4];
    Tint(color, c);
    // A band of the given width along the line through the pixel centres.
    const float nx = -dy / length * thickness / 2, ny = dx / length * thickness / 2;
    const float ax = x1 + 0.5f, ay = y1 + 0.5f, bx = x2 + 0.5f, by = y2 + 0.5f;
    const Point corners[4] = {{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
    ColorQuad(corners, c);
}

// ------------------------------------------------------------ 3D drawing --

void Video::UpdateProjection() {
    // The view combined with the projection for the current field of view and screen centre; each
    // setter below calls this, so 3D draws always see the latest camera.
    viewProjection_ = Multiply(view_, PerspectiveLH(fov_, centerX_, centerY_));
}

void Video::SetPerspective(float fovRadians) {
    // A field of view of 0 or a half turn or more has no projection.
    if (!(fovRadians > 0.0f && fovRadians < static_cast<float>(std::numbers::pi))) return;
    fov_ = fovRadians;
    UpdateProjection();
}

void Video::SetCameraPosTarget(Vec3 position, Vec3 target) {
    // Up is +y.
    view_ = LookAtLH(position, target, {0, 1, 0});
    UpdateProjection();
}

void Video::SetCameraScreenCenter(float x, float y) {
    centerX_ = x;
    centerY_ = y;
    UpdateProjection();
}

void Video::SetViewMatrix(const Matrix& view) {
    view_ = view;
    UpdateProjection();
}

void Video::DrawIndexed3D(const Vertex3D* vertices, int vertexCount, const uint16_t* indices, int triangleCount,
                          int handle, bool trans) {
    const GlImage* image = images_.Find(handle);
    if (!image) return;
    const float tw = static_cast<float>(image->texture->width()), th = static_cast<float>(image->texture->height());
    // Vertex u and v in 0..1 across the image map into its block of the texture. For an image at x
    // 64, 64 wide, in a 256-wide texture, u 0 gives 0.25 and u 1 gives 0.5.
    const float uScale = image->w / tw, vScale = image->h / th;
    const float uOffset = image->x / tw, vOffset = image->y / th;
    const int alpha = blendMode_ == kBlendNone ? 255 : blendValue_;
    // Each vertex is transformed once here; the triangles below copy the transformed vertices, one
    // set of three per triangle.
    std::vector<GlVertex> transformed(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex3D& in = vertices[i];
        GlVertex& out = transformed[static_cast<size_t>(i)];
        float clip[4];
        TransformPoint(viewProjection_, in.pos, clip);
        out.x = clip[0];
        out.y = clip[1];
        out.z = clip[2];
        out.w = clip[3];
        out.u = uOffset + in.u * uScale;
        out.v = vOffset + in.v * vScale;
        for (int k = 0; k < 3; ++k) out.color[k] = Scale(in.dif[k], bright_[k]);
        // Vertex rgb is scaled by the brightness and its alpha by the blend value, 255 when not
        // blending.
        out.color[3] = Scale(in.dif[3], alpha);
    }
    // One state for the whole mesh, with the mirror addressing set by SetTextureAddress.
    const BatchState state = StateFor(image->texture->id(), trans, mirror_);
    for (int t = 0; t < triangleCount; ++t) {
        const uint16_t* tri = indices + t * 3;
        // A triangle naming a vertex that is not there is left out.
        if (tri[0] >= vertexCount || tri[1] >= vertexCount || tri[2] >= vertexCount) continue;
        GlVertex* v = renderer_.Add(state, 3);
        for (int k = 0; k < 3; ++k) v[k] = transformed[tri[k]];
    }
}

// ------------------------------------------------------------------ text --

void Video::DrawTextIn(Font& font, int x, int y, const std::string& text, const uint8_t color[4]) {
    // Lays the text out once per call, the layout handing each glyph with its pen position; each
    // glyph becomes a quad of its page's block at (x + ox, y + oy).
    const auto place = [&](const uint8_t c[4], int ox, int oy) {
        font.Layout(text, [&](const Glyph& g, int pen) {
            const float gx = static_cast<float>(x + ox + pen + g.offsetX), gy = static_cast<float>(y + oy);
            const float tw = static_cast<float>(g.page->width()), th = static_cast<float>(g.page->height());
            const float u1 = g.x / tw, v1 = g.y / th, u2 = (g.x + g.w) / tw, v2 = (g.y + g.h) / th;
            const Point q[4] = {{gx, gy}, {gx + g.w, gy}, {gx + g.w, gy + g.h}, {gx, gy + g.h}};
            const float uv[4][2] = {{u1, v1}, {u2, v1}, {u2, v2}, {u1, v2}};
            GlVertex* v = renderer_.AddQuad(StateFor(g.page->id(), true));
            for (int k = 0; k < 4; ++k) Put(v[k], q[k].x, q[k].y, uv[k][0], uv[k][1], c);
        });
    };
    if (font.edge()) {
        // The edge: the text in black one pixel out in every direction, under the text.
        const uint8_t black[4] = {0, 0, 0, color[3]};
        // The eight copies are batched before the text, so the text lies over them.
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox)
                if (ox || oy) place(black, ox, oy);
    }
    place(color, 0, 0);
}

void Video::DrawText(int x, int y, const std::string& text, uint32_t color, int font) {
    Font* f = fonts_.Find(font);
    // An unknown font or empty text draws nothing.
    if (!f || text.empty()) return;
    uint8_t c[4];
    Tint(color, c);
    DrawTextIn(*f, x, y, text, c);
}

int Video::TextWidth(const std::string& text, int font) {
    Font* f = fonts_.Find(font);
    // Layout without a callback only measures; an unknown font measures 0.
    return f ? f->Layout(text, nullptr) : 0;
}

// ------------------------------------------------ the back end's drawing --

void SdlBackend::ClearScreen() {
    if (video_) video_->Clear();
}
void SdlBackend::Flip() {
    if (video_) video_->Present();
}
void SdlBackend::SetDrawArea(const Rect& area) {
    if (video_) video_->SetDrawArea(area);
}
int SdlBackend::SaveScreenPng(const Rect& area, const std::string& path) {
    return video_ ? video_->SaveScreenPng(area, path) : -1;
}
void SdlBackend::PrepareDrawing() {
    if (video_) video_->PrepareDrawing();
}
// 0 when there is no video.
uint64_t SdlBackend::DrawingFirstUses() const { return video_ ? video_->renderer().firstUses() : 0; }
int SdlBackend::LoadImage(const std::string& path) { return video_ ? video_->images().Load(path) : -1; }
int SdlBackend::DeriveImage(int x, int y, int w, int h, int src) {
    return video_ ? video_->images().Derive(x, y, w, h, src) : -1;
}
int SdlBackend::GetImageSize(int handle, int* w, int* h) {
    const GlImage* image = video_ ? video_->images().Find(handle) : nullptr;
    // w and h are written only on success.
    if (!image) return -1;
    *w = image->w;
    *h = image->h;
    return 0;
}
// Draws still waiting in the batch may use a texture about to go: they are drawn first.
int SdlBackend::DeleteImage(int handle) {
    if (!video_) return -1;
    video_->renderer().Flush();
    const GlImage* image = video_->images().Find(handle);
    // A texture still shared with another image stays known to the renderer; only its last image
    // forgets it.
    if (image && image->texture.use_count() == 1) video_->renderer().Forget(image->texture->id());
    return video_->images().Delete(handle);
}
void SdlBackend::DeleteAllImages() {
    if (!video_) return;
    video_->renderer().Flush();
    // Every texture is forgotten before the table that owns them is emptied, after the pending
    // draws are flushed.
    for (GLuint texture : video_->images().Textures()) video_->renderer().Forget(texture);
    video_->images().Clear();
}
void SdlBackend::SetBlendMode(int mode, int value) {
    if (video_) video_->SetBlendMode(mode, value);
}
void SdlBackend::SetDrawBright(int r, int g, int b) {
    if (video_) video_->SetDrawBright(r, g, b);
}
void SdlBackend::DrawRotated(double x, double y, double cx, double cy, double zoom, double angle, int handle,
                             bool trans, bool turn) {
    if (video_) video_->DrawRotated(x, y, cx, cy, zoom, angle, handle, trans, turn);
}
void SdlBackend::DrawImage(int x, int y, int handle, bool trans) {
    if (video_) video_->DrawImage(x, y, handle, trans);
}
void SdlBackend::DrawStretched(int x1, int y1, int x2, int y2, int handle, bool trans) {
    if (video_) video_->DrawStretched(x1, y1, x2, y2, handle, trans);
}
void SdlBackend::DrawRect(int x, int y, int sx, int sy, int sw, int sh, int handle, bool trans, bool turn) {
    if (video_) video_->DrawRect(x, y, sx, sy, sw, sh, handle, trans, turn);
}
void SdlBackend::DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, bool trans) {
    const float corners[4][2] = {{float(x1), float(y1)}, {float(x2), float(y2)}, {float(x3), float(y3)},
                                 {float(x4), float(y4)}};
    if (video_) video_->DrawQuad(corners, handle, trans);
}
void SdlBackend::DrawCircleGauge(int x, int y, double percent, int handle) {
    if (video_) video_->DrawCircleGauge(x, y, percent, handle);
}
void SdlBackend::DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool fill) {
    if (video_) video_->DrawBox(x1, y1, x2, y2, color, fill);
}
void SdlBackend::DrawCircle(int x, int y, int r, uint32_t color, bool fill) {
    if (video_) video_->DrawCircle(x, y, r, color, fill);
}
void SdlBackend::DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness) {
    if (video_) video_->DrawLine(x1, y1, x2, y2, color, thickness);
}
void SdlBackend::DrawIndexed3D(const Vertex3D* vertices, int vertexCount, const uint16_t* indices,
                               int triangleCount, int handle, bool trans) {
    if (video_) video_->DrawIndexed3D(vertices, vertexCount, indices, triangleCount, handle, trans);
}
void SdlBackend::SetPerspective(float fovRadians) {
    if (video_) video_->SetPerspective(fovRadians);
}
void SdlBackend::SetCameraPosTarget(Vec3 position, Vec3 target) {
    if (video_) video_->SetCameraPosTarget(position, target);
}
void SdlBackend::SetCameraScreenCenter(float x, float y) {
    if (video_) video_->SetCameraScreenCenter(x, y);
}
// Without video, the default view.
Matrix SdlBackend::GetViewMatrix() { return video_ ? video_->GetViewMatrix() : DefaultViewMatrix(); }
void SdlBackend::SetViewMatrix(const Matrix& view) {
    if (video_) video_->SetViewMatrix(view);
}
void SdlBackend::SetTextureAddress(int mode) {
    if (video_) video_->SetTextureAddress(mode);
}
// Drawing is unlit: the vertex colours are used as they are, whatever is asked.
void SdlBackend::SetLighting(bool) {}
int SdlBackend::CreateFont(const std::string& face, int size, int thickness, int type, bool edge, bool italic) {
    return video_ ? video_->fonts().Create(face, size, thickness, type, edge, italic) : -1;
}
int SdlBackend::DeleteFont(int handle) {
    if (!video_) return -1;
    video_->renderer().Flush();
    // Handle 0's pages stay known to the renderer; it is the font that Present and PrepareDrawing
    // use for the debug text.
    if (Font* font = handle != 0 ? video_->fonts().Find(handle) : nullptr)
        for (GLuint page : font->Pages()) video_->renderer().Forget(page);
    return video_->fonts().Delete(handle);
}
int SdlBackend::LoadFontFile(const std::string& path) { return video_ ? video_->fonts().LoadFile(path) : -1; }
void SdlBackend::DrawText(int x, int y, const std::string& text, uint32_t color, int font) {
    if (video_) video_->DrawText(x, y, text, color, font);
}
int SdlBackend::TextWidth(const std::string& text, int font) { return video_ ? video_->TextWidth(text, font) : 0; }
void SdlBackend::DebugPrint(const std::string& text) {
    if (video_) video_->DebugPrint(text);
}
void SdlBackend::DebugClear() {
    if (video_) video_->DebugClear();
}

}  // namespace kit::sdl
