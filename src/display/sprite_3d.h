// Textured 3D sprites of the stage backgrounds: a flat quadrangle laid into
// the depth (a ground), the same with a scrolling texture, and an open
// tunnel seen from inside. Their vertices are in the kit's 3D space, where
// y runs up the screen (3D y = 480 - screen y) and z into it; they are drawn
// opaque, with the sprite's blend mode and value.
#pragma once

#include <cstdint>
#include <vector>

#include "display/sprite_base.h"
#include "kit/kit.h"

class IHasVertex {
public:
    const std::vector<kit::Vertex3D>& vertices() const { return vertices_; }

protected:
    IHasVertex() = default;
    explicit IHasVertex(size_t count) : vertices_(count) {}
    ~IHasVertex() = default;

    std::vector<kit::Vertex3D> vertices_;
};

// How often the texture repeats across (u) and along (v) a 3D sprite.
class IVScroll {
public:
    virtual void SetRepeatU(float value) = 0;
    virtual void SetRepeatV(float value) = 0;

protected:
    ~IVScroll() = default;
};

class Sprite_3DSquare : public Sprite_Base, public IHasVertex {
public:
    explicit Sprite_3DSquare(GContainer* parent);

    // Vertex 0 top-left and 1 top-right at depth z + depth, 2 bottom-left and
    // 3 bottom-right at depth z. The corners take the parent's y offset but
    // not its x offset, so x is placed as in screen coordinates about the
    // camera's centre.
    void Draw(int ox, int oy) override;

    int texture() const { return texture_; }
    void SetTexture(int handle) { texture_ = handle; }
    void SetZ3D(int z) { z3d_ = z; }
    void SetSize(int width, int height, int depth) {
        width_ = width;
        height_ = height;
        depth_ = depth;
    }

protected:
    int32_t texture_ = 0;
    int32_t z3d_ = 0;
    int32_t width_ = 0, height_ = 0, depth_ = 0;
};

class Sprite_3DSquereVScroll : public Sprite_3DSquare, public IVScroll {
public:
    using Sprite_3DSquare::Sprite_3DSquare;

    void SetRepeatU(float value) override;
    void SetRepeatV(float value) override;
    // Moves the texture along v; a positive scroll wraps by repeat V so the
    // values stay small, a negative one never wraps.
    void Update() override;

    void SetVSpeed(float speed) { vSpeed_ = speed; }

private:
    float repeatU_ = 1.0f;
    float repeatV_ = 1.0f;
    float vSpeed_ = 0.0f;
};

class Sprite_3DTunnel : public Sprite_Base, public IHasVertex, public IVScroll {
public:
    explicit Sprite_3DTunnel(GContainer* parent);

    // Take effect at the next BuildMesh.
    void SetRepeatU(float value) override { repeatU_ = value; }
    void SetRepeatV(float value) override { repeatV_ = value; }
    // A ring of n segments: n + 1 pairs of vertices (the last closing the
    // ring with the texture's far edge), each pair a near inner and a far
    // outer point, and two triangles a segment.
    void BuildMesh(int segments);
    // Places the ring about (ox + x, 480 - (y - oy)) and draws it.
    void Draw(int ox, int oy) override;
    // Moves the texture along v, without wrapping.
    void Update() override;

    int texture() const { return texture_; }
    void SetTexture(int handle) { texture_ = handle; }
    void SetZ3D(int z) { z3d_ = z; }
    void SetRadii(int inner, int outer) {
        innerRadius_ = inner;
        outerRadius_ = outer;
    }
    void SetDepth(int depth) { depth_ = depth; }
    void SetVSpeed(float speed) { vSpeed_ = speed; }
    const std::vector<uint16_t>& indices() const { return indices_; }

private:
    float repeatU_ = 1.0f;
    float repeatV_ = 1.0f;
    float vSpeed_ = 0.0f;
    int32_t texture_ = 0;
    std::vector<uint16_t> indices_;
    int32_t z3d_ = 0;
    int32_t innerRadius_ = 0, outerRadius_ = 0;
    int32_t depth_ = 0;
};
