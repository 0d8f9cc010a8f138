// A window holding selectable items: a cursor moved between them with the
// direction buttons (with key repeat) along each item's four links, the
// current item highlighted, OK and Cancel handed to callbacks, and the system
// cursor sounds played.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "display/sprite_base.h"
#include "display/window_base.h"

namespace Window {

class SelectTable : public Base {
public:
    enum HighlightMode : int { kHighlightBrightness = 0, kHighlightBlend = 1, kHighlightCallback = 2 };
    // Indices SetCallback takes besides the items' own.
    static constexpr int kCancelCallback = -1;
    static constexpr int kCursorMoveCallback = -2;

    using IndexCallback = std::function<void(int index)>;
    using HighlightCallback = std::function<void(int index, Sprite_Base* sprite, bool highlighted)>;

    struct Item {
        int32_t x = 0, y = 0, width = 0, height = 0;
        int32_t down = -1, left = -1, right = -1, up = -1;  // -1: no move that way
        Sprite_Base* sprite = nullptr;
        IndexCallback decide;  // empty: the item cannot be chosen
    };

    using Base::Base;

    // Once a frame while the menu is shown: scroll, key repeat, one cursor
    // move, then OK and Cancel (both may act in the same frame, OK first).
    // Callbacks run inside it: they may change the menu, but not destroy it.
    void Update() override;
    // Scrolls the item's top-left corner to the inside of the margin.
    virtual void ShowItem(int index);

    // The sprite must already be a child of this window; it is moved to
    // (x, y) and given the normal look. Returns the new item's index.
    int AddItemAt(Sprite_Base* sprite, int x, int y, int width, int height);
    // Both throw std::out_of_range for an index that names no item.
    void SetItemLinks(int index, int down, int left, int right, int up);
    void SetItemPosition(int index, int x, int y);
    // Makes index current and highlighted; an index that names no item
    // leaves no item current.
    void Select(int index);
    void HighlightItem(int index);
    void UnhighlightItem(int index);
    // kCancelCallback, kCursorMoveCallback or an item index; others are ignored.
    void SetCallback(int index, IndexCallback callback);
    void SetHighlightCallback(HighlightCallback callback) { highlightCallback_ = std::move(callback); }

    int current() const { return current_; }
    int ItemCount() const { return static_cast<int>(items_.size()); }
    const Item& item(int index) const { return items_.at(static_cast<size_t>(index)); }

    bool enabled() const { return enabled_ != 0; }
    // A menu that becomes enabled ignores each direction already held at that
    // moment until it is released: a direction held for something else (the
    // ship, the previous menu) must not move a cursor the player has not seen.
    void SetEnabled(bool on);
    void SetHighlightMode(int mode) { highlightMode_ = mode; }
    void SetHighlightValues(int highlighted, int normal) {
        highlightedValue_ = highlighted;
        normalValue_ = normal;
    }
    void SetAutoScroll(bool on) { autoScroll_ = on ? 1 : 0; }
    void SetScrollFrames(int frames) { scrollFrames_ = frames; }

protected:
    bool HasItem(int index) const { return index >= 0 && index < ItemCount(); }

private:
    Item& At(int index);
    void ApplyLook(int index, bool highlighted);
    void UpdateRepeat();
    void MoveCursor();

    int32_t scrollFrames_ = 6;
    uint8_t autoScroll_ = 0;
    int32_t current_ = -1;
    int32_t repeat_[4] = {0, 0, 0, 0};  // down, left, right, up
    bool heldBeforeEnabled_[4] = {false, false, false, false};
    IndexCallback cancel_;
    IndexCallback cursorMove_;
    std::vector<Item> items_;
    uint8_t enabled_ = 1;
    int32_t highlightMode_ = kHighlightBrightness;
    int32_t highlightedValue_ = 255;
    int32_t normalValue_ = 100;
    HighlightCallback highlightCallback_;
};

}  // namespace Window
