/*
 * Checks command menus and windows on the widget fixture. Each test builds vertical or horizontal
 * menus of text items under one root container and drives them a frame at a time: Frame polls a
 * set of buttons and runs the menu's Update. The test then reads the current item, the item links
 * and positions, the highlight state, the effect keys played and the callbacks made. Later tests
 * cover paging, scrolling, image alignment, and the order and clipping of a window's draw calls in
 * the kit's log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/sprite_string.h"
#include "display/window_command.h"
#include "display/widget_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// All menus hang from one root container; the sizes the two makers pass fix the pixel numbers
// checked below.
class WindowMenu : public WidgetTest {
protected:
    // A menu of n text items, the first one selected.
    template <class Menu>
    Menu* MakeMenu(int n, int width, int height, int itemHeight, int itemWidth, int margin) {
        auto* menu = new Menu(&root);
        menu->SetSize(width, height);
        menu->SetItemLayout(itemHeight, itemWidth, margin);
        for (int i = 0; i < n; ++i) menu->AddItem(new Sprite_String(menu));
        // Select runs after every item is added, so the first item is current and highlighted
        // before any frame runs.
        menu->Select(0);
        return menu;
    }
    // Vertical: 200 by 120, items 30 high and 184 wide with an 8-pixel margin, so item i sits at x
    // 8, y 8 + 30 * i, and 184 is 200 less both margins.
    Window::VerticalCommand* MakeVertical(int n) { return MakeMenu<Window::VerticalCommand>(n, 200, 120, 30, 184, 8); }
    // Horizontal: 300 by 40, items 24 high and 90 wide with a 4-pixel margin, so item i sits at x
    // 4 + 90 * i, y 4.
    Window::HorizontalCommand* MakeHorizontal(int n) {
        return MakeMenu<Window::HorizontalCommand>(n, 300, 40, 24, 90, 4);
    }

    // One frame with these buttons down; the current item afterwards.
    int Frame(Window::SelectTable* menu, std::initializer_list<int> buttons) {
        // Poll comes before Update so the menu reads this frame's buttons; a frame with no buttons
        // releases every direction, which makes the next press a new one.
        Poll(buttons);
        menu->Update();
        return menu->current();
    }

    GContainer root;
};

TEST_F(WindowMenu, VerticalRingWrapsBothWaysAndIgnoresSideways) {
    auto* menu = MakeVertical(3);
    EXPECT_EQ(Frame(menu, {kButtonUp}), 2) << "up from the first goes to the last";
    // The empty frames between presses release the button, so each press counts as new rather than
    // as a held repeat.
    EXPECT_EQ(Frame(menu, {}), 2);
    EXPECT_EQ(Frame(menu, {kButtonDown}), 0) << "down from the last goes to the first";
    EXPECT_EQ(Frame(menu, {}), 0);
    EXPECT_EQ(Frame(menu, {kButtonLeft}), 0);
    EXPECT_EQ(Frame(menu, {kButtonRight}), 0);
    // Down links run from i to (i + 1) % 3 and up links to (i + 2) % 3, e.g. item 2 links down to
    // 0 and item 0 links up to 2; left and right stay -1.
    const int down[3] = {1, 2, 0}, up[3] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        const auto& item = menu->item(i);
        EXPECT_EQ(item.down, down[i]) << i;
        EXPECT_EQ(item.up, up[i]) << i;
        EXPECT_EQ(item.left, -1);
        EXPECT_EQ(item.right, -1);
        EXPECT_EQ(item.x, 8);
        EXPECT_EQ(item.y, 8 + 30 * i);
        EXPECT_EQ(item.sprite->y(), 8 + 30 * i);
    }
}

TEST_F(WindowMenu, HorizontalRingLinksAcross) {
    auto* menu = MakeHorizontal(3);
    for (int i = 0; i < 3; ++i) {
        // Items step across by the item width: item 2 starts at 4 + 180 = 184.
        EXPECT_EQ(menu->item(i).x, 4 + 90 * i);
        EXPECT_EQ(menu->item(i).y, 4);
        EXPECT_EQ(static_cast<Sprite_String*>(menu->item(i).sprite)->width(), 90);
    }
    EXPECT_EQ(Frame(menu, {kButtonLeft}), 2);
    EXPECT_EQ(Frame(menu, {}), 2);
    EXPECT_EQ(Frame(menu, {kButtonRight}), 0);
    EXPECT_EQ(Frame(menu, {}), 0);
    // A horizontal menu has no up or down links, so these leave item 0 current.
    EXPECT_EQ(Frame(menu, {kButtonDown}), 0);
    EXPECT_EQ(Frame(menu, {kButtonUp}), 0);
}

TEST_F(WindowMenu, HeldDirectionRepeatsOnFrames1_30_36_42AndRestartsAfterARelease) {
    auto* menu = MakeVertical(8);
    std::vector<int> moves;
    // Eight items keep the four moves clear of the wrap, taking the cursor from 0 to 4: the first
    // frame, again after a 30-frame wait, then every 6 frames.
    for (int frame = 0; frame < 45; ++frame) {
        const int before = menu->current();
        if (Frame(menu, {kButtonDown}) != before) moves.push_back(frame + 1);
    }
    EXPECT_EQ(moves, (std::vector<int>{1, 30, 36, 42}));
    // One frame up, then held again: it starts over at once.
    EXPECT_EQ(Frame(menu, {}), 4);
    EXPECT_EQ(Frame(menu, {kButtonDown}), 5);
    // The second held frame waits again, as frame 2 did above.
    EXPECT_EQ(Frame(menu, {kButtonDown}), 5);
}

TEST_F(WindowMenu, DownIsTriedBeforeRight) {
    auto* vertical = MakeVertical(3);
    EXPECT_EQ(Frame(vertical, {kButtonDown, kButtonRight}), 1) << "down wins on a vertical menu";
    auto* horizontal = MakeHorizontal(3);
    EXPECT_EQ(Frame(horizontal, {kButtonDown, kButtonRight}), 1) << "down has no link, so right moves";
}

TEST_F(WindowMenu, MovesPlayTheCursorSoundAndCallBack) {
    auto* menu = MakeVertical(3);
    std::vector<int> moved;
    menu->SetCallback(Window::SelectTable::kCursorMoveCallback, [&](int i) { moved.push_back(i); });
    // Draining the log first leaves only this frame's effects to compare.
    Sounds();
    Frame(menu, {kButtonDown});
    EXPECT_EQ(Sounds(), Strings{"SYSTEM_CURSOR_MOVE"});
    EXPECT_EQ(moved, std::vector<int>{1});

    auto* single = MakeVertical(1);
    Sounds();
    // Each direction is pressed and then released, so every press is new, yet neither the cursor
    // nor the sound log changes.
    for (int b : {kButtonDown, kButtonUp, kButtonLeft, kButtonRight}) {
        EXPECT_EQ(Frame(single, {b}), 0);
        Frame(single, {});
    }
    EXPECT_TRUE(Sounds().empty()) << "a one-item menu never moves";
}

TEST_F(WindowMenu, LinkPastTheItemsIsIgnored) {
    auto* menu = MakeVertical(3);
    // Links 7 and -3 name none of the three items; the move is dropped with no sound and item 0
    // keeps its highlight.
    menu->SetItemLinks(0, 7, -1, -3, -1);
    Sounds();
    EXPECT_EQ(Frame(menu, {kButtonDown}), 0) << "the cursor stays";
    EXPECT_EQ(Frame(menu, {kButtonRight}), 0);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(menu->item(0).sprite->brightness(), RGBColor(255, 255, 255)) << "still highlighted";
    // A link that names no item does not block the next direction.
    EXPECT_EQ(Frame(menu, {kButtonDown, kButtonUp}), 0);
    EXPECT_EQ(Frame(menu, {}), 0);
    // With a link to item 2 in place of the negative one, the same two buttons now reach item 2,
    // so the link past the items was passed over.
    menu->SetItemLinks(0, 7, -1, -1, 2);
    EXPECT_EQ(Frame(menu, {kButtonDown, kButtonUp}), 2);
    // Highlighting, unhighlighting and showing past the items touch nothing.
    menu->HighlightItem(3);
    menu->UnhighlightItem(99);
    menu->ShowItem(3);
    // Setting the position or links of an index outside 0 to 2 throws, unlike the highlight and
    // show calls above.
    EXPECT_THROW(menu->SetItemPosition(3, 0, 0), std::out_of_range);
    EXPECT_THROW(menu->SetItemLinks(-1, 0, 0, 0, 0), std::out_of_range);
    menu->Select(5);
    EXPECT_EQ(menu->current(), -1) << "selecting past the items leaves none current";
    EXPECT_EQ(Frame(menu, {}), -1);
    EXPECT_EQ(Frame(menu, {kButtonDown}), -1) << "without a current item nothing moves";
}

TEST_F(WindowMenu, OkAndCancelInOneFrameDecideFirstOnTheMovedItem) {
    auto* menu = MakeVertical(3);
    std::vector<std::string> log;
    // The id is the item index: 1 decides item 1, and 7 names no item, so it is never called.
    menu->SetCallback(1, [&](int i) { log.push_back("decide " + std::to_string(i)); });
    menu->SetCallback(Window::SelectTable::kCancelCallback,
                      [&](int i) { log.push_back("cancel " + std::to_string(i)); });
    menu->SetCallback(7, [&](int) { log.push_back("never"); });
    Sounds();
    // The move lands first, then decide and cancel both run on item 1, each with its sound in that
    // order.
    Frame(menu, {kButtonDown, kButtonOk, kButtonCancel});
    EXPECT_EQ(log, (Strings{"decide 1", "cancel 1"}));
    EXPECT_EQ(Sounds(), (Strings{"SYSTEM_CURSOR_MOVE", "SYSTEM_CURSOR_OK", "SYSTEM_CURSOR_CANCEL"}));
    // Held, not newly pressed: nothing more.
    Frame(menu, {kButtonOk, kButtonCancel});
    EXPECT_EQ(log.size(), 2u);
    // An item without a decide callback: no sound, no call.
    Frame(menu, {});
    // After the release, down moves from 1 to 2, an item with no decide callback.
    Frame(menu, {kButtonDown});
    Frame(menu, {});
    Sounds();
    Frame(menu, {kButtonOk});
    EXPECT_EQ(menu->current(), 2);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WindowMenu, DisabledMenuNeitherMovesNorDecides) {
    auto* menu = MakeVertical(3);
    int decided = 0;
    menu->SetCallback(0, [&](int) { ++decided; });
    menu->SetEnabled(false);
    // Thirty-five frames run past frame 30, so even the held repeat would have moved an enabled
    // menu.
    for (int i = 0; i < 35; ++i) Frame(menu, {kButtonDown, kButtonOk});
    EXPECT_EQ(menu->current(), 0);
    EXPECT_EQ(decided, 0);
}

// A direction already down when the menu is enabled moves nothing until it is
// let go; pressed again it moves and repeats as ever. Other directions and
// a menu that stays enabled are not affected.
TEST_F(WindowMenu, DirectionHeldWhenTheMenuIsEnabledWaitsForARelease) {
    auto* menu = MakeVertical(8);
    menu->SetEnabled(false);
    // One frame with up down while disabled, then the opening frame is only polled, so up is
    // already held when the menu is enabled.
    Frame(menu, {kButtonUp});
    Poll({kButtonUp});  // the frame the menu opens in
    menu->SetEnabled(true);
    // Up from item 0 would wrap to 7; for 40 frames, past the 30-frame repeat, it does not.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(Frame(menu, {kButtonUp}), 0) << "held through the opening, frame " << i;
    EXPECT_EQ(Frame(menu, {}), 0);
    std::vector<int> moves;
    // Thirty-six frames of down move the cursor from 0 to 3.
    for (int frame = 0; frame < 36; ++frame) {
        const int before = menu->current();
        if (Frame(menu, {kButtonDown}) != before) moves.push_back(frame + 1);
    }
    EXPECT_EQ(moves, (std::vector<int>{1, 30, 36})) << "a press after the opening repeats as ever";
    EXPECT_EQ(Frame(menu, {}), 3);

    // Enabling a menu that is enabled already (a screen may do so every
    // frame) leaves a held direction repeating.
    moves.clear();
    // SetEnabled(true) on a menu already enabled keeps the hold: up moves on frames 1 and 30,
    // taking item 3 to 1.
    for (int frame = 0; frame < 30; ++frame) {
        menu->SetEnabled(true);
        const int before = menu->current();
        if (Frame(menu, {kButtonUp}) != before) moves.push_back(frame + 1);
    }
    EXPECT_EQ(moves, (std::vector<int>{1, 30}));

    // Down pressed in the first frame after the opening is a new press.
    menu->SetEnabled(false);
    // Nothing is down in the frame the menu is enabled, so down in the next frame is new and moves
    // 1 to 2.
    Poll({});
    menu->SetEnabled(true);
    EXPECT_EQ(Frame(menu, {kButtonDown}), 2);
}

TEST_F(WindowMenu, HighlightModes) {
    auto* menu = MakeVertical(3);
    EXPECT_EQ(menu->item(0).sprite->brightness(), RGBColor(255, 255, 255));
    // Default mode: the current item at full brightness, the others at grey 100.
    EXPECT_EQ(menu->item(1).sprite->brightness(), RGBColor(100, 100, 100));
    EXPECT_EQ(menu->item(2).sprite->blendValue(), 255) << "mode 0 leaves the blend value";

    auto* blend = new Window::VerticalCommand(&root);
    blend->SetHighlightMode(Window::SelectTable::kHighlightBlend);
    blend->SetItemLayout(20, 100, 8);
    for (int i = 0; i < 3; ++i) blend->AddItem(new Sprite_String(blend));
    blend->Select(1);
    // Blend mode dims by blend value instead: 100 for the others and 255 for the current, with
    // brightness left at full.
    EXPECT_EQ(blend->item(0).sprite->blendValue(), 100);
    EXPECT_EQ(blend->item(1).sprite->blendValue(), 255);
    EXPECT_EQ(blend->item(1).sprite->brightness(), RGBColor(255, 255, 255));

    auto* custom = new Window::VerticalCommand(&root);
    custom->SetHighlightMode(Window::SelectTable::kHighlightCallback);
    std::vector<std::string> log;
    custom->SetHighlightCallback(
        [&](int i, Sprite_Base*, bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    custom->SetItemLayout(20, 100, 8);
    for (int i = 0; i < 2; ++i) custom->AddItem(new Sprite_String(custom));
    custom->Select(0);
    custom->Select(1);
    // One sequence over the AddItem and both Select calls: items 0 and 1 off, then 0 on; then 0
    // off and 1 on.
    EXPECT_EQ(log, (Strings{"0-", "1-", "0+", "0-", "1+"}));
}

TEST_F(WindowMenu, TextItemsTakeTheWidthInsideTheMargins) {
    auto* menu = MakeVertical(2);
    auto* number = new Sprite_Number(menu);
    number->SetWidth(50);
    menu->AddItem(number);
    // Item 0, a plain text sprite, took the 184-pixel item width; the number sprite added later
    // keeps its own 50.
    EXPECT_EQ(static_cast<Sprite_String*>(menu->item(0).sprite)->width(), 184);
    EXPECT_EQ(number->width(), 50) << "only plain text sprites are widened";
}

TEST_F(WindowMenu, ImageItemsAlignWithinTheItemWidth) {
    WriteImage("item.png", 60, 20);
    const int image = kit::LoadImage("item.png");
    auto* menu = new Window::VerticalCommand(&root);
    menu->SetItemLayout(20, 100, 8);
    const int left = menu->AddImageItem(image, Window::Command::kAlignLeft);
    const int centre = menu->AddImageItem(image, Window::Command::kAlignCenter);
    const int right = menu->AddImageItem(image, Window::Command::kAlignRight);
    // For the 60-wide image in a 100-wide item, centring shifts the origin by (100 - 60) / 2 = 20
    // and right alignment by the full 40.
    EXPECT_EQ(menu->item(left).sprite->originX(), 0);
    EXPECT_EQ(menu->item(centre).sprite->originX(), -20);
    EXPECT_EQ(menu->item(right).sprite->originX(), -40);
    // The third item sits at the 8-pixel margin plus two 20-pixel rows: 48.
    EXPECT_EQ(menu->item(right).y, 48);
    EXPECT_EQ(menu->ChildCount(), 3u);
}

TEST_F(WindowMenu, PagingMovesTheTopRowOnlyWhenTheItemLeavesTheView) {
    auto* menu = MakeVertical(8);
    menu->SetPaging(true);
    menu->SetVisibleRows(4);
    menu->SetTopRow(0);
    menu->SetScrollFrames(0);
    menu->ShowItem(5);
    // With four rows visible, showing item 5 puts it on the bottom row: top row 5 - 4 + 1 = 2,
    // scroll 2 * 30 = 60.
    EXPECT_EQ(menu->topRow(), 2);
    EXPECT_EQ(menu->scrollY(), 60.0) << "row 2's item at the inside of the margin";
    menu->ShowItem(3);
    // Item 3 lies within rows 2 to 5, so the view does not move.
    EXPECT_EQ(menu->topRow(), 2);
    menu->ShowItem(1);
    // Item 1 lies above the view, so it becomes the top row, at scroll 30.
    EXPECT_EQ(menu->topRow(), 1);
    EXPECT_EQ(menu->scrollY(), 30.0);
    menu->ShowItem(8);
    EXPECT_EQ(menu->topRow(), 1) << "an index past the items is ignored";
}

TEST_F(WindowMenu, AutoScrollFollowsTheCursorOverTheScrollFrames) {
    auto* menu = MakeVertical(3);
    menu->SetAutoScroll(true);
    Frame(menu, {kButtonDown});
    // Item 1 is 30 below item 0: 6 frames of 5 pixels; the move's frame ran no step yet.
    EXPECT_EQ(menu->scrollY(), 0.0);
    for (int i = 0; i < 6; ++i) Frame(menu, {});
    EXPECT_DOUBLE_EQ(menu->scrollY(), 30.0);
    Frame(menu, {});
    EXPECT_DOUBLE_EQ(menu->scrollY(), 30.0) << "the scroll stops where its steps lead";
}

TEST_F(WindowMenu, ScrollToAtOnceEndsARunningScroll) {
    Window::Base window(&root);
    // One Update covers a tenth of the 100 pixels over 10 frames: 10.
    window.ScrollTo(0, 100, 10);
    window.Update();
    EXPECT_DOUBLE_EQ(window.scrollY(), 10.0);
    // Zero frames sets the target at once, replacing the scroll still running toward 100.
    window.ScrollTo(3.5f, 20, 0);
    window.Update();
    EXPECT_DOUBLE_EQ(window.scrollX(), 3.5);
    EXPECT_DOUBLE_EQ(window.scrollY(), 20.0);
}

TEST_F(WindowMenu, WindowDrawsItsFrameThenClipsItsChildrenAndRestoresTheArea) {
    auto* window = new Window::Base(&root);
    window->SetPosition(100, 50);
    window->SetSize(200, 80);
    auto* text = new Sprite_String(window);
    text->SetText("A");
    text->SetPosition(2, 3);
    window->ScrollTo(0, 10.75f, 0);
    // This area is set beforehand so that its return after drawing can be checked.
    kit::SetDrawArea(10, 10, 600, 400);
    kit().calls.clear();
    // The root is drawn at offset 5, 6, so the window's 200 by 80 at 100, 50 lands at 105, 56 to
    // 305, 136.
    root.Draw(5, 6);
    const auto ops = kit().Ops({"SetDrawArea", "SetBlendMode", "DrawBox", "DrawText"});
    EXPECT_EQ(ops, (Strings{"SetDrawArea", "SetBlendMode", "DrawBox", "SetBlendMode", "DrawBox", "SetDrawArea",
                            "SetBlendMode", "DrawText", "SetDrawArea"}));
    const auto boxes = Calls("DrawBox");
    ASSERT_EQ(boxes.size(), 2u);
    // The first box, colour 0 with last argument 1, is drawn with alpha blend 150; the second,
    // grey 200 with last argument 0, is drawn with blending off.
    EXPECT_EQ(boxes[0].args, (std::vector<double>{105, 56, 305, 136, 0, 1}));
    EXPECT_EQ(boxes[0].blendMode, kit::kBlendAlpha);
    EXPECT_EQ(boxes[0].blendValue, 150);
    EXPECT_EQ(boxes[0].area, (kit::Rect{105, 56, 305, 136})) << "the window's area replaces the old one";
    EXPECT_EQ(boxes[1].args, (std::vector<double>{105, 56, 305, 136, double(kit::ColorCode(200, 200, 200)), 0}));
    EXPECT_EQ(boxes[1].blendMode, kit::kBlendNone);
    const auto text_draw = Calls("DrawText");
    ASSERT_EQ(text_draw.size(), 1u);
    // The window's left edge 105, an 8-pixel inset, then the text's own 2.
    EXPECT_EQ(text_draw[0].args[0], 105 + 8 + 2);
    EXPECT_EQ(text_draw[0].args[1], 56 + 8 - 10 + 3) << "the scroll is truncated";
    // Children are clipped one pixel inside the window's box: 106, 57 to 304, 135.
    EXPECT_EQ(text_draw[0].area, (kit::Rect{106, 57, 304, 135}));
    EXPECT_EQ(kit::GetDrawArea(), (kit::Rect{10, 10, 600, 400}));

    window->SetFrame(false);
    kit().calls.clear();
    root.Draw(5, 6);
    EXPECT_EQ(kit().Count("DrawBox"), 0);
    EXPECT_EQ(Calls("DrawText")[0].area, (kit::Rect{106, 57, 304, 135})) << "the inner clip stays without a frame";
    window->SetVisible(false);
    kit().calls.clear();
    root.Draw(5, 6);
    // A hidden window makes no kit calls at all, its children included.
    EXPECT_TRUE(kit().calls.empty());
}

}  // namespace
