/*
 * Builds and draws the 3D background sprites. A square's texture corners are set once at
 * construction and its positions recomputed at each Draw; the scrolling square shifts v at each
 * Update. A tunnel's texture coordinates and indices are made by BuildMesh and its ring positions
 * at each Draw, so BuildMesh must come first, or Draw draws nothing.
 */
#include "display/sprite_3d.h"

#include "core/trig.h"

namespace {

// Two triangles, 0-1-2 and 3-2-1, covering the quadrangle.
constexpr uint16_t kSquareIndices[6] = {0, 1, 2, 3, 2, 1};
// 2n + 2 vertices must stay addressable by 16-bit indices.
constexpr int kMaxTunnelSegments = 32766;

}  // namespace

Sprite_3DSquare::Sprite_3DSquare(GContainer* parent) : Sprite_Base(parent), IHasVertex(4) {
    // Texture corners: 0 at (0,0), 1 at (1,0), 2 at (0,1), 3 at (1,1).
    vertices_[1].u = 1;
    vertices_[2].v = 1;
    vertices_[3].u = 1;
    vertices_[3].v = 1;
}

void Sprite_3DSquare::Draw(int, int oy) {
    // A handle of 0 or below, such as a failed load's -1, draws nothing.
    if (!visible_ || texture_ <= 0) return;
    ApplyBlend();
    const auto left = static_cast<float>(x_);
    const auto right = static_cast<float>(x_ + width_);
    // Screen y turned upward: y 100 with no offset gives top 380.
    const auto top = static_cast<float>(kit::kScreenHeight - y_ - oy);
    const auto bottom = top - static_cast<float>(height_);
    const auto nearZ = static_cast<float>(z3d_);
    const auto farZ = static_cast<float>(z3d_ + depth_);
    vertices_[0].pos = {left, top, farZ};
    vertices_[1].pos = {right, top, farZ};
    vertices_[2].pos = {left, bottom, nearZ};
    vertices_[3].pos = {right, bottom, nearZ};
    kit::DrawIndexed3D(vertices_.data(), 4, kSquareIndices, 2, texture_, false);
}

void Sprite_3DSquereVScroll::SetRepeatU(float value) {
    repeatU_ = value;
    // Only the right-hand corners change, so u runs from 0 to the repeat count.
    vertices_[1].u = value;
    vertices_[3].u = value;
}

void Sprite_3DSquereVScroll::SetRepeatV(float value) {
    repeatV_ = value;
    vertices_[2].v = value;
    vertices_[3].v = value;
}

void Sprite_3DSquereVScroll::Update() {
    for (kit::Vertex3D& v : vertices_) v.v += vSpeed_;
    // All four shift by the same amount, keeping their spacing: with repeat 1 and speed 0.3, v
    // goes 0.3, 0.6, 0.9, 1.2, then back to 0.2.
    if (vertices_[0].v > repeatV_) {
        for (kit::Vertex3D& v : vertices_) v.v -= repeatV_;
    }
}

Sprite_3DTunnel::Sprite_3DTunnel(GContainer* parent) : Sprite_Base(parent) {}

void Sprite_3DTunnel::BuildMesh(int segments) {
    vertices_.clear();
    indices_.clear();
    // An out-of-range count leaves both lists empty, and Draw then draws nothing.
    if (segments < 1 || segments > kMaxTunnelSegments) return;
    // n + 1 pairs: 4 segments give 10 vertices and 24 indices.
    vertices_.resize(2 * static_cast<size_t>(segments) + 2);
    for (int k = 0; k <= segments; ++k) {
        // u goes from 0 at the first pair to 2 x repeat U at the last.
        const float u = repeatU_ * static_cast<float>(2 * k) / static_cast<float>(segments);
        vertices_[2 * k].u = u;
        vertices_[2 * k + 1].u = u;
        // Inner points keep v 0, outer points take repeat V.
        vertices_[2 * k + 1].v = repeatV_;
    }
    indices_.reserve(6 * static_cast<size_t>(segments));
    for (int k = 0; k < segments; ++k) {
        const int i = 2 * k;
        // Triangles (i, i+2, i+1) and (i+3, i+2, i+1): for the first segment, 0-2-1 and 3-2-1.
        for (int n : {i, i + 2, i + 1, i + 3, i + 2, i + 1}) indices_.push_back(static_cast<uint16_t>(n));
    }
}

void Sprite_3DTunnel::Draw(int ox, int oy) {
    if (!visible_ || texture_ <= 0 || indices_.empty()) return;
    ApplyBlend();
    // The segment count is read back from the vertex count BuildMesh made.
    const int segments = static_cast<int>(vertices_.size() / 2) - 1;
    const auto cx = static_cast<float>(ox + x_);
    const auto cy = static_cast<float>(kit::kScreenHeight - (y_ - oy));
    const auto nearZ = static_cast<float>(z3d_);
    const auto farZ = static_cast<float>(z3d_ + depth_);
    for (int k = 0; k <= segments; ++k) {
        // 4096 / 2n steps a pair: the pairs go once round the ring.
        const int angle = 4096 * k / (2 * segments);
        const auto c = static_cast<float>(FastCos(angle));
        const auto s = static_cast<float>(FastSin(angle));
        vertices_[2 * k].pos = {innerRadius_ * c + cx, innerRadius_ * s + cy, nearZ};
        vertices_[2 * k + 1].pos = {outerRadius_ * c + cx, outerRadius_ * s + cy, farZ};
    }
    kit::DrawIndexed3D(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(), 2 * segments,
                       texture_, false);
}

void Sprite_3DTunnel::Update() {
    for (kit::Vertex3D& v : vertices_) v.v += vSpeed_;
}
