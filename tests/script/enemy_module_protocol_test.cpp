#include <gtest/gtest.h>

#include "script/enemy_module_fixture.h"

namespace {

using EnemyModuleProtocol = EnemyModuleTest;

TEST_F(EnemyModuleProtocol, WaitSleepsTheScriptOfTheObjectOnTop) {
    DefineType(1, "function main() Wait(3) SetMarker(1) Wait(2) SetMarker(2) end\n"
                  "function SetMarker(n) marker = n end");
    ScriptedObject object(1);
    const auto marker = [&] { return Number("marker or 0"); };
    object.Update();
    EXPECT_EQ(object.GetWaitCount(), 3);
    for (int frame = 2; frame <= 4; ++frame) object.Update();
    EXPECT_EQ(marker(), 0);
    object.Update();
    EXPECT_EQ(marker(), 1);
    for (int frame = 6; frame <= 8; ++frame) object.Update();
    EXPECT_EQ(marker(), 2);
    EXPECT_TRUE(object.IsThreadFinished());
    EXPECT_EQ(GetControleeStackSize(), 0u);
}

TEST_F(EnemyModuleProtocol, PushAndPopByIdAndRegistObjectNilPops) {
    Body a, b;
    Run("assert(__PushControleeStack(" + std::to_string(b.GetId()) + ") == true)", &a);
    EXPECT_EQ(GetControleeStackSize(), 0u) << "the snippet's pushes are undone after it";
    Run("assert(__PushControleeStack(" + std::to_string(b.GetId()) + "))\n"
        "pushed = GetObjectID()\n"
        "__PopControleeStack()\n"
        "popped = GetObjectID()\n"
        "__PushControleeStack(" + std::to_string(b.GetId()) + ")\n"
        "registObject(nil)\n"
        "unregistered = GetObjectID()\n"
        "assert(__PushControleeStack(999999) == false)\n"
        "afterUnknown = GetObjectID()", &a);
    EXPECT_EQ(Number("pushed"), b.GetId());
    EXPECT_EQ(Number("popped"), a.GetId());
    EXPECT_EQ(Number("unregistered"), a.GetId());
    EXPECT_EQ(Number("afterUnknown"), a.GetId());
    // Popping an empty stack does nothing.
    Run("__PopControleeStack() registObject(nil)");
    EXPECT_NE(Try("registObject(5)").find("registObject"), std::string::npos);
}

TEST_F(EnemyModuleProtocol, WaitNeedsAScriptedObjectOnTop) {
    Body plain;
    EXPECT_NE(Try("__Wait(3)").find("__Wait: no object to act on"), std::string::npos);
    EXPECT_NE(Try("__Wait(3)", &plain).find("__Wait: object " + std::to_string(plain.GetId()) + " is not a scripted object"),
              std::string::npos);
}

}  // namespace
