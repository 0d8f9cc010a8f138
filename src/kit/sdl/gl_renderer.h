// The batched OpenGL renderer: every draw becomes triangles in one vertex
// buffer, drawn in one call until the texture, blend mode, texture
// addressing or draw area changes. The frame is drawn into a 640x480
// off-screen target, which keeps its content after the frame is shown.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "kit/kit.h"
#include "kit/sdl/gl.h"

namespace kit::sdl {

// One vertex in clip space (x, y, z, w), so that 2D draws and perspective
// 3D draws share a batch; the colour carries brightness and blend value.
struct GlVertex {
    float x, y, z, w;
    float u, v;
    uint8_t color[4];
};

struct BatchState {
    GLuint texture = 0;
    int blend = kBlendAlpha;
    bool mirror = false;  // mirrored repetition instead of clamping
    bool opaque = false;  // the texture's alpha channel is ignored
    Rect area{0, 0, kScreenWidth, kScreenHeight};
    bool operator==(const BatchState&) const = default;
};

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // false, with the reason, when the shaders or the frame target fail.
    bool Init(bool bilinear, std::string& error);

    // Room for n more vertices, a list of triangles, under the given state;
    // draws what is pending first when the state differs from the batch's.
    // n is at most kMaxBatchVertices.
    GlVertex* Add(const BatchState& state, size_t n);
    // Room for one quad: corners top-left, top-right, bottom-right, bottom-left.
    GlVertex* AddQuad(const BatchState& state);
    static constexpr size_t kMaxBatchVertices = 16384;
    void Flush();

    // Clears the whole frame to black, whatever the draw area.
    void ClearFrame();
    // Starts drawing onto the window: the frame scaled with its aspect kept,
    // black bars around it. Draws after this land on the window, over the
    // frame, until EndWindowPass (which leaves the frame target bound).
    void BeginWindowPass(int drawableW, int drawableH);
    void EndWindowPass();
    // The frame's pixels inside the rectangle (clamped to the screen) as
    // r, g, b rows top-down; false when the rectangle is empty.
    bool ReadFrame(const Rect& area, std::vector<uint8_t>& rgb, int& w, int& h);

    // The driver builds the code of a draw (shader, blending, texture
    // sampling) the first time that combination is drawn, which takes tens of
    // milliseconds on a software renderer. This draws each texture once under
    // every blend, alpha handling and addressing into a small target of the
    // frame's format, and each window texture once as the window pass draws
    // it, so that no later frame waits on that work. The frame is untouched.
    void Prepare(const std::vector<GLuint>& textures, const std::vector<GLuint>& windowTextures);
    // How many draws so far were the first of their path (texture, shader,
    // blending, addressing, target): each is a wait for the driver's build.
    uint64_t firstUses() const { return firstUses_; }
    // A texture that goes: its name may come back for a new one, which then
    // starts with no path drawn.
    void Forget(GLuint texture);

    GLuint whiteTexture() const { return white_; }
    // Number of draw calls made so far: the batching's yardstick.
    uint64_t drawCalls() const { return drawCalls_; }

private:
    GlVertex* Reserve(const BatchState& state, size_t vertices);
    void ApplyState();
    // A quad over the whole target in the given state, drawn at once.
    void DrawWhole(const BatchState& state);

    GLuint programs_[4] = {};  // by opaque (1) and premultiplied (2)
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint frameTexture_ = 0, frameBuffer_ = 0;
    GLuint clampSampler_ = 0, mirrorSampler_ = 0;
    GLuint white_ = 0;
    std::vector<GlVertex> vertices_;
    std::vector<uint16_t> indices_;
    BatchState state_;
    bool windowPass_ = false;
    int viewport_[4] = {0, 0, kScreenWidth, kScreenHeight};
    uint64_t drawCalls_ = 0;
    GLuint scratchTexture_ = 0, scratchBuffer_ = 0;
    // Paths drawn so far: texture, program, blending, mirrored, onto the window.
    std::set<std::tuple<GLuint, int, int, bool, bool>> paths_;
    uint64_t firstUses_ = 0;
};

}  // namespace kit::sdl
