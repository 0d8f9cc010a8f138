// The display tree: nodes that draw, and containers that own and draw them
// in z order. A node leaves its container only by being destroyed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class GObject;

// The container's slot for one child; the child pointer is cleared when the
// child is destroyed, and the container drops the cell at its next draw.
struct GChildCell {
    GObject* child;
};

class GObject {
public:
    GObject() = default;
    virtual ~GObject();
    GObject(const GObject&) = delete;
    GObject& operator=(const GObject&) = delete;

    // How far from the origin a node may stand, in pixels: scripts put objects
    // up to the ends of int, and a node that far out is off every screen
    // anyway. Held within this, the sums of a draw (the parents' offsets, an
    // origin, an image's size, a laser's length) stay far from int's ends.
    static constexpr int kFarOff = 1 << 24;
    static int HoldOnCanvas(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kFarOff, kFarOff)); }

    virtual void Draw(int ox, int oy);
    virtual void SetPosition(int x, int y) {
        x_ = HoldOnCanvas(x);
        y_ = HoldOnCanvas(y);
    }

    int x() const { return x_; }
    int y() const { return y_; }
    int z() const { return z_; }
    void SetZ(int z) { z_ = z; }
    int originX() const { return originX_; }
    int originY() const { return originY_; }
    void SetOrigin(int ox, int oy) {
        originX_ = ox;
        originY_ = oy;
    }
    bool visible() const { return visible_ != 0; }
    void SetVisible(bool v) { visible_ = v ? 1 : 0; }
    bool InContainer() const { return cell_ != nullptr; }

protected:
    int x_ = 0, y_ = 0, z_ = 0;
    int originX_ = 0, originY_ = 0;
    uint8_t visible_ = 1;

private:
    friend class GContainer;
    GChildCell* cell_ = nullptr;
};

class GContainer : public GObject {
public:
    GContainer() = default;
    ~GContainer() override;

    void Draw(int ox, int oy) override;
    virtual bool BeginDraw(int ox, int oy);
    virtual void EndDraw(int ox, int oy);

    // Ignored when the child already belongs to a container.
    void AddChild(GObject* child);
    // Orders the children by ascending z; equal z keeps the order they had.
    void SortChildren();
    void SetSortFlag(bool on) { sort_ = on ? 1 : 0; }
    // Children still alive, in draw order (for inspection).
    size_t ChildCount() const;
    GObject* ChildAt(size_t index) const;

protected:
    void ReserveChildren(size_t n) { children_.reserve(n); }
    void Purge();

private:
    std::vector<GChildCell*> children_;
    uint8_t sort_ = 0;
};
