/*
 * Keeps a tree of drawable objects. Each container holds its children through heap cells that the
 * child points back to, so a destroyed child only clears its cell and the container frees the cell
 * later. Purge drops emptied cells at the start of each Draw. SortChildren orders the children by
 * z when sorting is on. Draw then offsets each child by the container's position minus its origin.
 */
#include "display/gobject.h"

#include <algorithm>

GObject::~GObject() {
    // The cell stays in the parent's list, empty, until Purge or the parent's destructor frees it.
    if (cell_) cell_->child = nullptr;
}

void GObject::Draw(int, int) {}

GContainer::~GContainer() {
    // Children may refer to siblings as they go; take each cell off first.
    for (GChildCell* cell : children_) {
        if (GObject* child = cell->child) {
            child->cell_ = nullptr;
            cell->child = nullptr;
            delete child;
        }
        delete cell;
    }
    children_.clear();
}

bool GContainer::BeginDraw(int, int) { return true; }
void GContainer::EndDraw(int, int) {}

void GContainer::AddChild(GObject* child) {
    // A null child, or one already in a container, is ignored.
    if (!child || child->cell_) return;
    auto* cell = new GChildCell{child};
    children_.push_back(cell);
    child->cell_ = cell;
}

void GContainer::Purge() {
    // stable_partition keeps live children in their order and moves emptied cells to the end,
    // where they are freed.
    auto keep = std::stable_partition(children_.begin(), children_.end(),
                                      [](GChildCell* c) { return c->child != nullptr; });
    for (auto it = keep; it != children_.end(); ++it) delete *it;
    children_.erase(keep, children_.end());
}

void GContainer::SortChildren() {
    // Insertion sort: stable, allocation-free, and linear on the nearly sorted
    // lists that frame after frame produce.
    for (size_t i = 1; i < children_.size(); ++i) {
        GChildCell* cell = children_[i];
        const int z = cell->child->z_;
        size_t j = i;
        while (j > 0 && children_[j - 1]->child->z_ > z) {
            children_[j] = children_[j - 1];
            --j;
        }
        children_[j] = cell;
    }
}

void GContainer::Draw(int ox, int oy) {
    Purge();
    if (!visible_ || children_.empty() || !BeginDraw(ox, oy)) return;
    if (sort_) SortChildren();
    // For example, x 100, offset 10 and origin 20 place the children at 90.
    const int px = x_ + ox - originX_;
    const int py = y_ + oy - originY_;
    // A child's Draw may destroy siblings; index and re-check each cell.
    for (size_t i = 0; i < children_.size(); ++i) {
        if (GObject* child = children_[i]->child) child->Draw(px, py);
    }
    EndDraw(ox, oy);
}

size_t GContainer::ChildCount() const {
    return static_cast<size_t>(
        std::count_if(children_.begin(), children_.end(), [](GChildCell* c) { return c->child != nullptr; }));
}

GObject* GContainer::ChildAt(size_t index) const {
    for (GChildCell* c : children_) {
        if (!c->child) continue;
        // Counts only live children, skipping emptied cells that have not yet been purged.
        if (index == 0) return c->child;
        --index;
    }
    return nullptr;
}
