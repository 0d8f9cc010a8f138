/*
 * Lays menu items out one after another in a single column or row of equal cells on top of
 * SelectTable, and links each new item to its neighbours so that moving past either end wraps
 * round. Each item's place is computed from the item size and margin at the moment it is added, so
 * SetItemLayout must come first. ShowItem adds paging, with topRow_ holding the first visible row.
 */
#include "display/window_command.h"

#include <typeinfo>

#include "display/sprite_string.h"

namespace Window {

namespace {

// Only plain text sprites: a counting number keeps its own width.
Sprite_String* AsPlainText(Sprite_Base* sprite) {
    return typeid(*sprite) == typeid(Sprite_String) ? static_cast<Sprite_String*>(sprite) : nullptr;
}

}  // namespace

void Command::SetItemLayout(int itemHeight, int itemWidth, int margin) {
    itemHeight_ = itemHeight;
    itemWidth_ = itemWidth;
    SetMargin(margin);
}

int Command::AddImageItem(int imageHandle, int alignment) {
    auto* sprite = new Sprite(this);
    sprite->SetGraph(imageHandle);
    int w = 0, h = 0;
    kit::GetImageSize(imageHandle, &w, &h);
    // E.g. an image 40 wide in an item 100 wide gets origin (-30, 0) when centred and (-60, 0)
    // when right-aligned; left alignment leaves the origin untouched.
    if (alignment == kAlignCenter) sprite->SetOrigin((w - itemWidth_) / 2, 0);
    if (alignment == kAlignRight) sprite->SetOrigin(w - itemWidth_, 0);
    return AddItem(sprite);
}

void Command::ShowItem(int index) {
    if (!HasItem(index)) return;
    int top = index;
    if (topRow_ != -1 && paging_ && visibleRows_ > 1) {
        if (index >= topRow_ + visibleRows_) {
            // E.g. topRow_ 0 with 4 visible rows and index 5 gives a new top of 2. An index above
            // topRow_ becomes the top itself.
            top = index + 1 - visibleRows_;
        } else if (index >= topRow_) {
            return;
        }
    }
    topRow_ = top;
    SelectTable::ShowItem(top);
}

int VerticalCommand::AddItem(Sprite_Base* sprite) {
    const int n = ItemCount();
    if (Sprite_String* text = AsPlainText(sprite)) text->SetWidth(width() - 2 * margin());
    AddItemAt(sprite, margin(), margin() + itemHeight() * n, itemWidth(), itemHeight());
    if (n > 0) {
        const Item& first = item(0);
        // Arguments run down, left, right, up: the first item's up and the new item's down close
        // the ring. With n == 1 both items point at each other.
        SetItemLinks(0, 1, first.left, first.right, n);
        SetItemLinks(n, 0, -1, -1, n - 1);
        if (n >= 2) SetItemLinks(n - 1, n, item(n - 1).left, item(n - 1).right, n - 2);
    }
    return n;
}

int HorizontalCommand::AddItem(Sprite_Base* sprite) {
    const int n = ItemCount();
    if (Sprite_String* text = AsPlainText(sprite)) text->SetWidth(itemWidth());
    AddItemAt(sprite, margin() + itemWidth() * n, margin(), itemWidth(), itemHeight());
    if (n > 0) {
        const Item& first = item(0);
        SetItemLinks(0, first.down, n, 1, first.up);
        SetItemLinks(n, -1, n - 1, 0, -1);
        if (n >= 2) SetItemLinks(n - 1, item(n - 1).down, n - 2, n, item(n - 1).up);
    }
    return n;
}

}  // namespace Window
