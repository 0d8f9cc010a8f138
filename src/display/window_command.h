// Menus laid out in rows or columns of equal items: text sprites or images,
// linked into a ring, optionally shown a page of rows at a time.
#pragma once

#include <cstdint>

#include "display/window_select_table.h"

namespace Window {

class Command : public SelectTable {
public:
    enum Alignment : int { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

    using SelectTable::SelectTable;

    // Places the sprite (already a child of this window) as the next item and
    // links it in; returns its index.
    virtual int AddItem(Sprite_Base* sprite) = 0;
    // Scrolls so that the item's row is in view: with paging, only when it
    // has left the visible rows, and then by as little as needed.
    void ShowItem(int index) override;

    // Set before the first item is added.
    void SetItemLayout(int itemHeight, int itemWidth, int margin);
    // An image item aligned within the item width; returns its index.
    int AddImageItem(int imageHandle, int alignment);

    int itemHeight() const { return itemHeight_; }
    int itemWidth() const { return itemWidth_; }
    int topRow() const { return topRow_; }
    void SetTopRow(int row) { topRow_ = row; }
    void SetPaging(bool on) { paging_ = on ? 1 : 0; }
    void SetVisibleRows(int rows) { visibleRows_ = rows; }

private:
    int32_t itemHeight_ = 0;
    int32_t itemWidth_ = 0;
    int32_t topRow_ = -1;
    uint8_t paging_ = 0;
    int32_t visibleRows_ = 1;
};

// Items stacked downwards in a ring: down from the last goes to the first.
// Text items are as wide as the window inside its margins.
class VerticalCommand : public Command {
public:
    using Command::Command;
    int AddItem(Sprite_Base* sprite) override;
};

// Items side by side in a ring: right from the last goes to the first.
// Text items are one item width wide.
class HorizontalCommand : public Command {
public:
    using Command::Command;
    int AddItem(Sprite_Base* sprite) override;
};

}  // namespace Window
