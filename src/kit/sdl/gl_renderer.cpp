/*
 * Draws the game's frame with OpenGL 3.3 core: four shader variants, one stream vertex and index
 * buffer, two samplers, a white texture for untextured draws, and a 640x480 off-screen frame with
 * a small scratch target. Callers get vertex room from Add or AddQuad under a BatchState; Reserve
 * appends to a CPU-side batch and Flush sends it in one glDrawElements when the state changes, the
 * batch fills, or a target switch needs it. ApplyState picks texture, sampler, program, blending
 * and scissor from the batch's state and records each new combination in paths_. BeginWindowPass
 * and EndWindowPass scale the frame onto the window and back, and Init must succeed before any
 * other call.
 */
#include "kit/sdl/gl_renderer.h"

#include <algorithm>
#include <cstddef>

namespace kit::sdl {
namespace {

// Positions arrive already in clip space, so the shader has no matrix uniform.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = aPos;
    vUv = aUv;
    vColor = aColor;
}
)";

// Kept to texture times colour where it can be: llvmpipe draws that shape
// on a fast path several times quicker than anything more.
const char* const kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#if OPAQUE
    vec4 c = vec4(texture(uTexture, vUv).rgb, 1.0) * vColor;
#else
    vec4 c = texture(uTexture, vUv) * vColor;
#endif
#if PREMULTIPLY
    fragColor = vec4(c.rgb * c.a, c.a);
#else
    fragColor = c;
#endif
}
)";

// Returns 0 with the driver's log, cut to 1024 bytes, in error when compilation fails.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The fragment shader is only compiled once the vertex shader compiled; the shaders are deleted
// either way, GL ignoring a zero name and keeping attached shaders until their program goes.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            error = "shader program does not link";
            glDeleteProgram(program);
            program = 0;
        }
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// Side of the scratch target Prepare draws into.
constexpr int kScratchSide = 4;

// Sampler objects on unit 0 override the texture's own parameters, so one texture can be drawn
// clamped in one batch and mirrored in the next.
GLuint MakeSampler(GLint wrap, GLint filter) {
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
    return s;
}

}  // namespace

// Names still zero after a failed Init are ignored by the GL delete calls.
GlRenderer::~GlRenderer() {
    for (GLuint program : programs_) glDeleteProgram(program);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteFramebuffers(1, &frameBuffer_);
    glDeleteTextures(1, &frameTexture_);
    glDeleteTextures(1, &white_);
    glDeleteFramebuffers(1, &scratchBuffer_);
    glDeleteTextures(1, &scratchTexture_);
    glDeleteSamplers(1, &clampSampler_);
    glDeleteSamplers(1, &mirrorSampler_);
}

bool GlRenderer::Init(bool bilinear, std::string& error) {
    // The variant number's bit 1 sets OPAQUE and bit 2 PREMULTIPLY, matching ApplyState's program
    // index; variant 3 has both. The #version line has to come first, so it is prepended here with
    // the defines.
    for (int variant = 0; variant < 4; ++variant) {
        const std::string fragment = std::string("#version 330 core\n#define OPAQUE ") + (variant & 1 ? "1" : "0") +
                                     "\n#define PREMULTIPLY " + (variant & 2 ? "1" : "0") + "\n" + kFragmentShader;
        programs_[variant] = Link(kVertexShader, fragment.c_str(), error);
        if (!programs_[variant]) return false;
        glUseProgram(programs_[variant]);
        // The program must be current for glUniform1i; the sampler stays on unit 0 for every draw.
        glUniform1i(glGetUniformLocation(programs_[variant], "uTexture"), 0);
    }

    glGenVertexArrays(1, &vao_);
    // The vertex array records the attribute layout and the element buffer binding, so Flush need
    // not set them up again.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fixed capacity: Reserve keeps each batch at kMaxBatchVertices or below, so Flush's sub-data
    // uploads always fit.
    glBufferData(GL_ARRAY_BUFFER, kMaxBatchVertices * sizeof(GlVertex), nullptr, GL_STREAM_DRAW);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // Quads need 1.5 indices per vertex, triangle lists 1.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, kMaxBatchVertices * 3 / 2 * sizeof(uint16_t), nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(GlVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, u)));
    glEnableVertexAttribArray(2);
    // Colour bytes are normalised, 255 reaching the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GlVertex, color)));

    const GLint filter = bilinear ? GL_LINEAR : GL_NEAREST;
    clampSampler_ = MakeSampler(GL_CLAMP_TO_EDGE, filter);
    mirrorSampler_ = MakeSampler(GL_MIRRORED_REPEAT, filter);

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);

    glGenTextures(1, &frameTexture_);
    glBindTexture(GL_TEXTURE_2D, frameTexture_);
    // No alpha channel: the frame is opaque whatever the blending leaves in it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kScreenWidth, kScreenHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // Nearest filtering, as the frame is only ever blitted, never sampled through this texture's
    // parameters.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &frameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the off-screen frame cannot be drawn to";
        return false;
    }
    // Where Prepare draws: the frame's format (the driver's code depends on it), a few pixels.
    glGenTextures(1, &scratchTexture_);
    glBindTexture(GL_TEXTURE_2D, scratchTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kScratchSide, kScratchSide, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &scratchBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, scratchBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scratchTexture_, 0);
    // The frame stays bound as the draw target between calls; the scratch and window targets are
    // bound only inside Prepare and the window pass.
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glViewport(0, 0, kScreenWidth, kScreenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    ClearFrame();
    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL reported an error while starting";
        return false;
    }
    return true;
}

// Example: with 16380 vertices pending, asking for 8 exceeds kMaxBatchVertices, so the pending
// ones are drawn first. The pointer is only valid until the next Reserve, since the vector may
// move when it grows.
GlVertex* GlRenderer::Reserve(const BatchState& state, size_t vertices) {
    // llvmpipe slows down sharply on very long draws: a batch is cut into pieces of moderate size.
    if (!(state == state_) || vertices_.size() + vertices > kMaxBatchVertices) {
        Flush();
        state_ = state;
    }
    const size_t at = vertices_.size();
    vertices_.resize(at + vertices);
    return vertices_.data() + at;
}

GlVertex* GlRenderer::Add(const BatchState& state, size_t n) {
    GlVertex* v = Reserve(state, n);
    // Indices are offsets within the current batch, which kMaxBatchVertices keeps within uint16_t.
    const auto first = static_cast<uint16_t>(v - vertices_.data());
    for (size_t i = 0; i < n; ++i) indices_.push_back(static_cast<uint16_t>(first + i));
    return v;
}

GlVertex* GlRenderer::AddQuad(const BatchState& state) {
    GlVertex* v = Reserve(state, 4);
    const auto first = static_cast<uint16_t>(v - vertices_.data());
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from top-left to bottom-right.
    for (uint16_t k : {0, 1, 2, 0, 2, 3}) indices_.push_back(static_cast<uint16_t>(first + k));
    return v;
}

void GlRenderer::ApplyState() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state_.texture ? state_.texture : white_);
    glBindSampler(0, state_.mirror ? mirrorSampler_ : clampSampler_);
    // The source is not premultiplied, save for multiplication: dest * (1 - a + a * src).
    const bool multiply = state_.blend == kBlendMul;
    // Multiplication uses the premultiplying program; with src factor DST_COLOR and dst factor 1 -
    // a it gives dest * (1 - a + a * c). Example: c 0.5, a 1 halves the destination; a 0 leaves it
    // unchanged.
    const int program = (state_.opaque ? 1 : 0) | (multiply ? 2 : 0);
    glUseProgram(programs_[program]);
    GLenum src = GL_SRC_ALPHA, dst = GL_ONE_MINUS_SRC_ALPHA, eq = GL_FUNC_ADD;
    int blend = kBlendAlpha;
    switch (state_.blend) {
        case kBlendAdd: dst = GL_ONE; blend = kBlendAdd; break;
        // Reverse subtract gives dest - src * a, clamped at 0.
        case kBlendSub: dst = GL_ONE; eq = GL_FUNC_REVERSE_SUBTRACT; blend = kBlendSub; break;
        case kBlendMul: src = GL_DST_COLOR; blend = kBlendMul; break;
        default: break;  // none and alpha: source over
    }
    // A texture of 0 is recorded as the white texture it draws with, and every mode outside add,
    // sub and mul is recorded as alpha, since they reach the same GL state.
    if (paths_.emplace(state_.texture ? state_.texture : white_, program, blend, state_.mirror, windowPass_).second)
        ++firstUses_;
    glBlendEquation(eq);
    glBlendFunc(src, dst);
    if (windowPass_) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& a = state_.area;
    if (a == Rect{0, 0, kScreenWidth, kScreenHeight}) {
        glDisable(GL_SCISSOR_TEST);  // the frame's own edge clips alike, at less cost
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL's scissor origin is the bottom-left corner; example: area rows 10 to 110 give y 480 - 110
    // = 370 and height 100.
    glScissor(a.x1, kScreenHeight - a.y2, a.x2 - a.x1, a.y2 - a.y1);
}

// An empty batch returns before any GL state is touched.
void GlRenderer::Flush() {
    if (vertices_.empty()) return;
    ApplyState();
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The buffers keep their storage: orphaning it costs llvmpipe fresh pages every frame.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GlVertex)),
                    vertices_.data());
    // Uses the element buffer the vertex array holds; Init left that array bound.
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                    indices_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

void GlRenderer::DrawWhole(const BatchState& state) {
    GlVertex* v = AddQuad(state);
    // Each row is clip x, clip y, u, v: texture row 0 lands at the top of the target.
    const float corners[4][4] = {{-1, 1, 0, 0}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, -1, 0, 1}};
    for (int k = 0; k < 4; ++k) {
        v[k] = GlVertex{corners[k][0], corners[k][1], 0, 1, corners[k][2], corners[k][3], {255, 255, 255, 255}};
    }
    Flush();
}

// Pending draws go to the frame first, before the target changes. Each texture, the white one
// included, gets 4 blends x 2 alpha handlings x 2 addressings, 16 draws.
void GlRenderer::Prepare(const std::vector<GLuint>& textures, const std::vector<GLuint>& windowTextures) {
    Flush();
    glBindFramebuffer(GL_FRAMEBUFFER, scratchBuffer_);
    glViewport(0, 0, kScratchSide, kScratchSide);
    std::vector<GLuint> all = textures;
    all.push_back(white_);
    for (GLuint texture : all)
        for (int blend : {kBlendAlpha, kBlendAdd, kBlendSub, kBlendMul})
            for (bool opaque : {false, true})
                for (bool mirror : {false, true}) DrawWhole(BatchState{texture, blend, mirror, opaque});
    // The window pass draws only the debug text: alpha blending, clamped.
    // What lands on the window now is covered by the next frame's copy.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // With windowPass_ set, ApplyState skips the scissor and the paths are recorded as window
    // paths.
    windowPass_ = true;
    for (GLuint texture : windowTextures) DrawWhole(BatchState{texture, kBlendAlpha, false, false});
    windowPass_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glViewport(0, 0, kScreenWidth, kScreenHeight);
}

// firstUses_ is not lowered; only the record of which paths were built goes.
void GlRenderer::Forget(GLuint texture) {
    std::erase_if(paths_, [texture](const auto& path) { return std::get<0>(path) == texture; });
}

void GlRenderer::ClearFrame() {
    Flush();
    // The clear obeys the scissor, so it is turned off to reach the whole frame; the next
    // ApplyState sets it again as needed.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::BeginWindowPass(int drawableW, int drawableH) {
    Flush();
    // The largest 4:3 rectangle that fits, centred.
    int w = drawableW, h = drawableW * kScreenHeight / kScreenWidth;
    if (h > drawableH) {
        h = drawableH;
        w = drawableH * kScreenWidth / kScreenHeight;
    }
    const int x = (drawableW - w) / 2, y = (drawableH - h) / 2;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    glDisable(GL_SCISSOR_TEST);
    // A window of the frame's own size is covered pixel for pixel: no bars to
    // clear, and a plain copy gives what filtering would, at less cost.
    const bool exact = w == kScreenWidth && h == kScreenHeight && w == drawableW && h == drawableH;
    if (!exact) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, kScreenWidth, kScreenHeight, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      exact ? GL_NEAREST : GL_LINEAR);
    // Binding GL_FRAMEBUFFER to 0 sets both the draw and the read target to the window for the
    // draws that follow.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(x, y, w, h);
    windowPass_ = true;
}

// Draws pending for the window are sent before the frame target comes back.
void GlRenderer::EndWindowPass() {
    Flush();
    windowPass_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glViewport(0, 0, kScreenWidth, kScreenHeight);
}

bool GlRenderer::ReadFrame(const Rect& area, std::vector<uint8_t>& rgb, int& w, int& h) {
    Flush();
    // Example: an area from x -10 to 100 reads columns 0 to 100, w 100.
    const int x1 = std::clamp(area.x1, 0, kScreenWidth), x2 = std::clamp(area.x2, 0, kScreenWidth);
    const int y1 = std::clamp(area.y1, 0, kScreenHeight), y2 = std::clamp(area.y2, 0, kScreenHeight);
    w = x2 - x1;
    h = y2 - y1;
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    // Read as RGBA so each row is w * 4 bytes, always a multiple of the 4-byte pack alignment,
    // whatever w is; the alpha byte is dropped below.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x1, kScreenHeight - y2, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // The frame's row 0 is the screen's bottom row.
    rgb.resize(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = rows.data() + static_cast<size_t>(h - 1 - y) * w * 4;
        uint8_t* dst = rgb.data() + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return true;
}

}  // namespace kit::sdl
