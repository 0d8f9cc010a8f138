/*
 * Checks the global stack of controlled objects. RegistObject pushes an object, and
 * RegistObject(nullptr) pops one. PushControlee finds an object by id. Entries are matched by id,
 * so one whose object got a new id reads as null. ControleeScope restores the stack height when it
 * ends.
 */
#include <gtest/gtest.h>

#include "world/controlee_stack.h"
#include "world/world_fixture.h"

namespace {

class ControleeStackTest : public WorldTest {
protected:
    // The stack is global, so it is cleared before and after each test to keep tests apart.
    void SetUp() override {
        WorldTest::SetUp();
        ClearControleeStack();
    }
    void TearDown() override {
        ClearControleeStack();
        WorldTest::TearDown();
    }
};

TEST_F(ControleeStackTest, PushesAndPopsLastInFirstOut) {
    Object a, b;
    // On an empty stack, neither popping nor RegistObject(nullptr) changes anything.
    PopControlee();
    RegistObject(nullptr);
    EXPECT_EQ(GetControleeStackSize(), 0u) << "popping an empty stack does nothing";
    EXPECT_EQ(GetControleeTop(), nullptr);

    RegistObject(&a);
    EXPECT_TRUE(PushControlee(b.GetId()));
    EXPECT_EQ(GetControleeTop(), &b);
    RegistObject(nullptr);
    EXPECT_EQ(GetControleeTop(), &a);
    PopControlee();
    EXPECT_EQ(GetControleeStackSize(), 0u);

    RegistObject(&a);
    RegistObject(&b);
    ClearControleeStack();
    EXPECT_EQ(GetControleeStackSize(), 0u);
}

TEST_F(ControleeStackTest, PushByIdFindsDeadObjectsButNotUnknownIds) {
    Object dead;
    dead.SetDead(true);
    RegistObject(&dead);
    // An unknown id and id 0 both fail and push nothing.
    EXPECT_FALSE(PushControlee(dead.GetId() + 100));
    EXPECT_FALSE(PushControlee(0));
    EXPECT_EQ(GetControleeStackSize(), 1u) << "an unknown id leaves the stack as it was";
    EXPECT_TRUE(PushControlee(dead.GetId())) << "a dead object not yet reused is still found";
    EXPECT_EQ(GetControleeTop(), &dead);
}

TEST_F(ControleeStackTest, AnEntryWhoseObjectWasReusedReadsAsNull) {
    Object pooled;
    RegistObject(&pooled);
    // RenewId makes the entry stale. It reads as null but still counts toward the size.
    pooled.RenewId();
    EXPECT_EQ(GetControleeTop(), nullptr);
    EXPECT_EQ(GetControleeStackSize(), 1u);
}

TEST_F(ControleeStackTest, AScopePutsTheHeightBackWhateverWasPushedInside) {
    Object outer, inner, forgotten;
    RegistObject(&outer);
    {
        // Leaving the scope drops everything above the height it saw, including the unpopped push.
        ControleeScope scope(&inner);
        EXPECT_EQ(GetControleeTop(), &inner);
        RegistObject(&forgotten);  // a script's push without its pop
    }
    EXPECT_EQ(GetControleeStackSize(), 1u);
    EXPECT_EQ(GetControleeTop(), &outer);
}

}  // namespace
