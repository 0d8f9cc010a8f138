/*
 * Keeps the items in a vector, each with its rectangle, sprite, decide callback and four neighbour
 * links, plus the index of the current item. Update runs the frame: Base::Update, then the
 * per-direction repeat counters, at most one cursor move along a link, then OK and Cancel.
 * ApplyLook draws every highlight change, through brightness, blend value or a callback.
 * SetEnabled resets the counters so directions held at that moment are ignored until released.
 */
#include "display/window_select_table.h"

#include <algorithm>
#include <stdexcept>

#include "core/input.h"
#include "core/sound.h"

namespace Window {

namespace {

// The directions in the order they are tried: down first, up last.
constexpr int kDirectionButtons[4] = {kButtonDown, kButtonLeft, kButtonRight, kButtonUp};
// A held direction moves on its first frame, 29 frames later, then every 6 frames.
constexpr int32_t kRepeatFirst = 1;
// The counter counts frames held and moves at 1 and 30. After 30 it drops back to 25, so it
// reaches 30 again six frames later.
constexpr int32_t kRepeatAgain = 30;
constexpr int32_t kRepeatBack = 25;

// Same order as kDirectionButtons and repeat_, so one index d picks the button, its counter and
// its link.
int32_t SelectTable::Item::* const kLinks[4] = {&SelectTable::Item::down, &SelectTable::Item::left,
                                                &SelectTable::Item::right, &SelectTable::Item::up};

}  // namespace

SelectTable::Item& SelectTable::At(int index) {
    if (!HasItem(index)) throw std::out_of_range("invalid vector<T> subscript");
    return items_[static_cast<size_t>(index)];
}

int SelectTable::AddItemAt(Sprite_Base* sprite, int x, int y, int width, int height) {
    Item item;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.sprite = sprite;
    items_.push_back(std::move(item));
    sprite->SetPosition(x, y);
    const int index = ItemCount() - 1;
    // Every new item starts with the normal look; it is never current until Select or a cursor
    // move.
    UnhighlightItem(index);
    return index;
}

void SelectTable::SetItemLinks(int index, int down, int left, int right, int up) {
    Item& item = At(index);
    item.down = down;
    item.left = left;
    item.right = right;
    item.up = up;
}

void SelectTable::SetItemPosition(int index, int x, int y) {
    Item& item = At(index);
    item.x = x;
    item.y = y;
    // The record and the sprite are moved together, so ShowItem scrolls to where the sprite
    // actually is.
    item.sprite->SetPosition(x, y);
}

void SelectTable::Select(int index) {
    // An invalid current_ such as -1 is skipped by UnhighlightItem.
    UnhighlightItem(current_);
    if (!HasItem(index)) {
        current_ = -1;
        return;
    }
    current_ = index;
    HighlightItem(index);
}

void SelectTable::ApplyLook(int index, bool highlighted) {
    // Does no bounds check; every caller checks HasItem first.
    Item& item = items_[static_cast<size_t>(index)];
    const int value = highlighted ? highlightedValue_ : normalValue_;
    if (highlightMode_ == kHighlightBlend) {
        item.sprite->SetBlendValue(value);
    } else if (highlightMode_ == kHighlightCallback) {
        // With no highlight callback set, nothing changes.
        if (highlightCallback_) highlightCallback_(index, item.sprite, highlighted);
    } else {
        // E.g. the default normal value 100 gives grey RGB(100, 100, 100); values outside 0 to 255
        // are clamped first.
        const auto v = static_cast<uint8_t>(std::clamp(value, 0, 255));
        item.sprite->SetBrightness(RGBColor(v, v, v));
    }
}

void SelectTable::HighlightItem(int index) {
    if (!HasItem(index)) return;
    ApplyLook(index, true);
    // ShowItem is virtual, so a Command's paging version runs here.
    if (autoScroll_) ShowItem(index);
}

void SelectTable::UnhighlightItem(int index) {
    if (HasItem(index)) ApplyLook(index, false);
}

void SelectTable::ShowItem(int index) {
    if (!HasItem(index)) return;
    const Item& item = items_[static_cast<size_t>(index)];
    // E.g. an item at y 130 with margin 10 scrolls to 120 over scrollFrames_ frames.
    ScrollTo(static_cast<float>(item.x - margin()), static_cast<float>(item.y - margin()), scrollFrames_);
}

void SelectTable::SetCallback(int index, IndexCallback callback) {
    if (index == kCancelCallback) {
        cancel_ = std::move(callback);
    } else if (index == kCursorMoveCallback) {
        cursorMove_ = std::move(callback);
    } else if (HasItem(index)) {
        items_[static_cast<size_t>(index)].decide = std::move(callback);
    }
}

void SelectTable::SetEnabled(bool on) {
    // Only the change from disabled to enabled resets; enabling an enabled menu keeps its
    // counters.
    if (on && !enabled_) {
        for (int d = 0; d < 4; ++d) {
            repeat_[d] = 0;
            heldBeforeEnabled_[d] = IsButtonDown(kDirectionButtons[d]);
        }
    }
    enabled_ = on ? 1 : 0;
}

void SelectTable::UpdateRepeat() {
    for (int d = 0; d < 4; ++d) {
        int32_t& counter = repeat_[d];
        const bool down = IsButtonDown(kDirectionButtons[d]);
        // Releasing a button ends its ignore flag.
        if (!down) heldBeforeEnabled_[d] = false;
        if (enabled_ && down && !heldBeforeEnabled_[d]) {
            counter = counter + 1 > kRepeatAgain ? kRepeatBack : counter + 1;
        } else {
            // A disabled menu therefore keeps every counter at 0.
            counter = 0;
        }
    }
}

void SelectTable::MoveCursor() {
    for (int d = 0; d < 4; ++d) {
        // Directions are tried down, left, right, up, and the function returns after the first
        // move. With two held on the same frame, the earlier direction wins.
        if (repeat_[d] != kRepeatFirst && repeat_[d] != kRepeatAgain) continue;
        const int target = items_[static_cast<size_t>(current_)].*kLinks[d];
        // A link that names no item is no way out, like -1.
        if (!HasItem(target)) continue;
        PlaySEByName("SYSTEM_CURSOR_MOVE");
        UnhighlightItem(current_);
        current_ = target;
        HighlightItem(target);
        // Copies: a callback may replace the callbacks while it runs.
        if (IndexCallback moved = cursorMove_) moved(target);
        return;
    }
}

void SelectTable::Update() {
    // Base::Update runs first, so scrolling advances even while the menu is disabled.
    Base::Update();
    UpdateRepeat();
    if (!enabled_ || !HasItem(current_)) return;
    MoveCursor();
    // Checked again because a cursor-move callback may have changed the items or the selection.
    if (IsButtonPressed(kButtonOk) && HasItem(current_)) {
        // An item with an empty decide callback does nothing, and no sound is played.
        if (IndexCallback decide = items_[static_cast<size_t>(current_)].decide) {
            PlaySEByName("SYSTEM_CURSOR_OK");
            decide(current_);
        }
    }
    if (IsButtonPressed(kButtonCancel) && cancel_) {
        // Cancel still runs after OK in the same frame, and it receives current_ as OK's callback
        // left it.
        IndexCallback cancel = cancel_;
        PlaySEByName("SYSTEM_CURSOR_CANCEL");
        cancel(current_);
    }
}

}  // namespace Window
