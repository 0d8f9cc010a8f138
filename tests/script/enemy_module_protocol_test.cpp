// The object protocol, life and links of the enemy module, and its refusals:
// no object on top, an object of the wrong kind, links that would loop.
#include <gtest/gtest.h>

#include "script/enemy_module_fixture.h"

namespace {

using EnemyModuleProtocol = EnemyModuleTest;

// The object's id as decimal text, spliced into Lua source so a script can name that object by
// number.
std::string Id(const Object* object) { return std::to_string(object->GetId()); }

// The counts show that Wait(n) holds the script for n frames and resumes it on the frame after.
// The first frame runs main up to Wait(3). Three frames leave marker unset, and the fourth sets it
// to 1. After Wait(2), three more frames reach marker = 2.
TEST_F(EnemyModuleProtocol, WaitSleepsTheScriptOfTheEnemyOnTop) {
    DefineType("sleeper", "function main() Wait(3) marker = 1 Wait(2) marker = 2 end");
    Object_Enemy* e = Spawn("sleeper", 100, 100);
    Frame();
    EXPECT_EQ(e->GetWaitCount(), 3);
    Frames(3);
    // marker is nil until the script's first assignment, so "or 0" turns the unset global into a
    // readable number.
    EXPECT_EQ(Number("marker or 0"), 0);
    Frame();
    EXPECT_EQ(Number("marker"), 1);
    Frames(3);
    EXPECT_EQ(Number("marker"), 2);
    EXPECT_TRUE(e->IsThreadFinished());
    // Once main has ended, nothing the script pushed is left on the controlee stack.
    EXPECT_EQ(GetControleeStackSize(), 0u);
}

// Runs with a on top. A push with a known id returns true and puts b on top. Both
// __PopControleeStack and registObject(nil) return to a. A push with an unknown id returns false
// and pushes nothing.
TEST_F(EnemyModuleProtocol, PushAndPopByIdAndRegistObjectNilPops) {
    Object_Enemy* a = Enemy(10, 10);
    Object_Enemy* b = Enemy(20, 20);
    Run("assert(__PushControleeStack(" + Id(b) + ", print) == true)\n"
        "pushed = GetObjectID()\n"
        "__PopControleeStack()\n"
        "popped = GetObjectID()\n"
        "__PushControleeStack(" + Id(b) + ", print)\n"
        "registObject(nil)\n"
        "unregistered = GetObjectID()\n"
        "assert(__PushControleeStack(999999, print) == false)\n"
        "afterUnknown = GetObjectID()",
        a);
    EXPECT_EQ(Number("pushed"), b->GetId());
    EXPECT_EQ(Number("popped"), a->GetId());
    EXPECT_EQ(Number("unregistered"), a->GetId());
    EXPECT_EQ(Number("afterUnknown"), a->GetId());
    Run("__PopControleeStack() registObject(nil)");  // an empty stack: nothing
    // registObject given anything but nil is refused, and Try returns the error text naming the
    // function.
    EXPECT_NE(Try("registObject(5)").find("registObject"), std::string::npos);

    // A dead enemy keeps its id until its pool object is reused.
    Run("Die(false, false, false, false)", b);
    EXPECT_TRUE(b->IsDead());
    // The "and 1 or 0" turns the boolean result into a number that Number can read, here showing
    // that the push of the dead enemy's id succeeded.
    EXPECT_EQ(Number("__PushControleeStack(" + Id(b) + ", print) and 1 or 0"), 1);
}

TEST_F(EnemyModuleProtocol, ArgumentsOfTheSpawn) {
    // Argv is indexed from 0. An index equal to Argc or below 0 reads 0, and an enemy made without
    // arguments has Argc 0.
    Object_Enemy* e = Spawn("blob", 0, 0, {1.5, -2, 7});
    EXPECT_EQ(Number("Argc()", e), 3);
    // The weights keep each argument's place distinct: 1.5 + (-2)*10 + 7*100 = 681.5, so a swapped
    // or shifted argument gives another sum.
    EXPECT_EQ(Number("Argv(0) + Argv(1) * 10 + Argv(2) * 100", e), 1.5 - 20 + 700);
    EXPECT_EQ(Number("Argv(Argc())", e), 0);
    EXPECT_EQ(Number("Argv(-1)", e), 0);
    EXPECT_EQ(Number("Argc()", Enemy(0, 0)), 0);
}

// Thresholds are kept in the order they were set. A hit of 30 from 100 leaves 70, which crosses 80
// but not 60. So only the first callback runs, sees HP 70, and its threshold is removed while 60
// stays.
TEST_F(EnemyModuleProtocol, HPCallbacksRunWhenDamageCrossesThem) {
    Object_Enemy* e = Enemy(50, 50);
    Run("SetHP(100) SetHPCallback(80, function() crossed = (crossed or '') .. '80:' .. GetHP() end)"
        " SetHPCallback(60, function() crossed = (crossed or '') .. '60' end)",
        e);
    EXPECT_EQ(e->GetHPThresholds(), (std::vector<int32_t>{80, 60}));
    e->Damage(30);
    Run("assert(crossed == '80:70', crossed)");
    EXPECT_EQ(e->GetHPThresholds(), (std::vector<int32_t>{60}));
}

// The callbacks run while the enemy's script waits, and each is longer than the
// count hook's interval: they run to their end all the same. The thousand
// thresholds the second registers lie below any hit here, so all of them stay.
TEST_F(EnemyModuleProtocol, LongHPCallbacksOfAWaitingScriptRunToTheirEnd) {
    // The first callback sums 1..2000 = 2001000. The second registers the thresholds -1000..-1, a
    // thousand of them. Wait(1000) keeps main suspended through both hits: 100-15 = 85 crosses 90,
    // then 85-10 = 75 crosses 80.
    DefineType("sturdy", R"(function main()
        SetHPCallback(90, function() local sum = 0 for i = 1, 2000 do sum = sum + i end Storage.sum = sum end)
        SetHPCallback(80, function() for hp = -1000, -1 do SetHPCallback(hp, function() end) end Storage.more = true end)
        Wait(1000)
    end)");
    Object_Enemy* e = Spawn("sturdy", 100, 100);
    Frame();
    ASSERT_EQ(e->GetWaitCount(), 1000);
    // Any script error reported on stderr while the callbacks run fails the empty-output check
    // below.
    testing::internal::CaptureStderr();
    e->Damage(15);
    e->Damage(10);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Number("getStorageElem(" + Id(e) + ", 'sum')"), 2001000);
    EXPECT_EQ(Number("getStorageElem(" + Id(e) + ", 'more') and 1 or 0"), 1);
    EXPECT_EQ(e->GetHPThresholds().size(), 1000u);
}

// Disappear ends the enemy and finalizes its storage, with no effect, sound or item. Die with no
// arguments explodes, plays the death sound, drops items and scores.
TEST_F(EnemyModuleProtocol, DisappearFinalizesQuietlyAndDieDefaultsToEverything) {
    Object_Enemy* quiet = Enemy(50, 50);
    Run("Storage.mark = 1", quiet);
    Run("Disappear()", quiet);
    EXPECT_TRUE(quiet->IsDead());
    EXPECT_EQ(Number("getStorageElem(" + Id(quiet) + ", 'mark') == nil and 1 or 0"), 1) << "storage finalized";
    EXPECT_TRUE(services.effects.empty());
    EXPECT_TRUE(services.sounds.empty());
    EXPECT_EQ(world->GetItems().GetLive().size(), 0u);

    // Read before the kill, so the rise checked below comes from Die alone.
    const int64_t score = GetPlayStatus().score;
    Object_Enemy* loud = Enemy(60, 60);
    Run("Die()", loud);
    EXPECT_TRUE(loud->IsDead());
    EXPECT_EQ(EffectCount("effect_explode"), 1);
    EXPECT_EQ(SoundCount("ENEMY_DEAD"), 1);
    EXPECT_EQ(world->GetItems().GetLive().size(), 1u) << "blob drops one power item";
    EXPECT_GT(GetPlayStatus().score, score) << "a scripted death scores the kill";

    // Disappear acts on any object: a bullet leaves at once.
    Object_Bullet* bullet = EnemyBullet(10, 10);
    Run("Disappear()", bullet);
    EXPECT_TRUE(bullet->IsDead());
}

// SetStageCount sets the world's frame and raises its jump flag. Once the scene is unset, the call
// is refused with the function's name.
TEST_F(EnemyModuleProtocol, SetStageCountJumpsTheTimeline) {
    Run("SetStageCount(300)", Enemy(0, 0));
    EXPECT_EQ(world->frame, 300);
    EXPECT_TRUE(world->eventJump);
    SetEnemyScriptScene(nullptr);
    EXPECT_TRUE(Names(Try("SetStageCount(1)"), "SetStageCount", "no stage is running"));
}

// The function a script calls: a bound function behind a wrapper (__Wait,
// _CreateEnemy) is named as the wrapper (Wait, CreateEnemy).
std::string CalledFunction(const std::string& call) {
    // Takes the text before the first '(' and drops leading underscores, e.g. "__Wait(1)" gives
    // "Wait" and "_CreateEnemy(0, 0, 'blob', false)" gives "CreateEnemy". A name with no
    // underscore is kept whole.
    const std::string function = call.substr(0, call.find('('));
    return function.substr(function.find_first_not_of('_'));
}

TEST_F(EnemyModuleProtocol, CallsWithNoObjectOnTopFailNamingTheFunction) {
    // Try is given no object here, so each call runs with nothing on top.
    for (const char* call : {"GetX()", "SetPos(1, 2)", "GetVX()", "AddMover(0, 10)", "__Wait(1)", "Argc()",
                             "GetHP()", "SetCannonSpeed(0, 1)", "FireSingleShot(0)", "SetSpriteTrun(true)",
                             "GetObjectID()", "Disappear()", "setFollowee(1, true)", "_CreateEnemy(0, 0, 'blob', false)"}) {
        const std::string error = Try(call);
        EXPECT_TRUE(Names(error, CalledFunction(call), "no object to act on")) << call << " -> " << error;
    }
}

TEST_F(EnemyModuleProtocol, CallsOnAnObjectOfTheWrongKindFailAndLeaveItAlone) {
    Object_Bullet* bullet = EnemyBullet(10, 10);
    Object plain;
    struct Case {
        const char* call;
        Object* top;
        const char* kind;
    };
    const Case cases[] = {
        {"SetHP(5)", bullet, "is not an enemy"},
        {"SetCannonSpeed(0, 3)", bullet, "is not an enemy"},
        {"SetSpriteZoom(2)", bullet, "is not an enemy"},
        {"Argv(0)", bullet, "is not an enemy"},
        {"__Wait(3)", bullet, "is not a scripted object"},
        {"SetVelocity(1, 1)", &plain, "is not an object with a velocity"},
        {"ClearMover()", &plain, "is not a movable object"},
        {"setMother(1, true)", bullet, "is not an enemy"},
    };
    // Each refusal must name the called function, the top object's id and the kind it lacks.
    for (const Case& c : cases) {
        const std::string error = Try(c.call, c.top);
        EXPECT_TRUE(Names(error, CalledFunction(c.call), "object " + Id(c.top) + " " + c.kind))
            << c.call << " -> " << error;
    }
    // The refused calls left the bullet's hit radius at HitRadiusOfGraphicType(2).
    EXPECT_EQ(bullet->GetHitRadius(), Object_Bullet::HitRadiusOfGraphicType(2));
    // An item has a velocity but takes no movers.
    Object_Item* item = world->NewItem(30, 30, 0, true);
    // ASSERT rather than EXPECT, since item is dereferenced below.
    ASSERT_NE(item, nullptr);
    Run("SetVelocity(0, -1)", item);
    EXPECT_EQ(item->GetVelocityVector(), Vec2(0, -1));
    EXPECT_TRUE(Names(Try("AddMover(0, 5)", item), "AddMover", "object " + Id(item) + " is not a movable object"));
    // What every object has works on any of them.
    EXPECT_EQ(Number("GetObjectID()", &plain), plain.GetId());
    Run("SetPos(3, 4) SetHitR(9)", bullet);
    EXPECT_EQ(bullet->GetPosVector(), Vec2(3, 4));
    EXPECT_EQ(bullet->GetHitRadius(), 9);
}

TEST_F(EnemyModuleProtocol, FolloweeLinks) {
    Object_Enemy* parent = Enemy(100, 50);
    Object_Enemy* child = Enemy(130, 70);
    EXPECT_EQ(Number("setFollowee(999999, true) and 1 or 0", child), 0);
    EXPECT_EQ(child->GetFollowee(), nullptr);
    // keep: stays where it is, its own position now relative.
    EXPECT_EQ(Number("setFollowee(" + Id(parent) + ", true) and 1 or 0", child), 1);
    // Keeping: the parent at (100,50) and the child at (130,70) give a relative position of
    // (30,20), while the absolute position stays (130,70).
    EXPECT_EQ(child->GetPosVector(), Vec2(30, 20));
    EXPECT_EQ(child->GetPosition(), Vec2(130, 70));
    Run("GetAbsolutePos(0, 0)", child);
    // Packs both coordinates into one number: 130 + 70*1000 = 70130.
    EXPECT_EQ(Number("GetAbsoluteX() + GetAbsoluteY() * 1000", child), 130 + 70 * 1000);
    // Not keeping: the own position becomes the offset.
    Object_Enemy* other = Enemy(5, 6);
    Run("setFollowee(" + Id(parent) + ", false)", other);
    // Not keeping: (5,6) becomes the offset from (100,50), putting the enemy at (105,56).
    EXPECT_EQ(other->GetPosition(), Vec2(105, 56));

    // Loops are refused with an error and change nothing.
    EXPECT_TRUE(Names(Try("setFollowee(" + Id(parent) + ", true)", parent), "setFollowee", "its own parent"));
    EXPECT_TRUE(Names(Try("setFollowee(" + Id(child) + ", true)", parent), "setFollowee", "its own parent"));
    EXPECT_EQ(parent->GetFollowee(), nullptr);
    EXPECT_EQ(parent->GetPosVector(), Vec2(100, 50));
}

// The second argument to setMother does not act as it does for setFollowee. Here the child's
// (10,0) becomes its offset from the mother at (100,50), giving (110,50). The third argument sets
// the damage transfer rate.
TEST_F(EnemyModuleProtocol, MotherLinks) {
    Object_Enemy* mother = Enemy(100, 50);
    Object_Enemy* child = Enemy(10, 0);
    EXPECT_EQ(Number("setMother(999999, true) and 1 or 0", child), 0);
    EXPECT_FALSE(child->HasMother());
    EXPECT_EQ(Number("setMother(" + Id(mother) + ", true, 0.5) and 1 or 0", child), 1);
    EXPECT_EQ(child->GetMother(), mother);
    EXPECT_EQ(child->GetDamageTransferRate(), 0.5f);
    EXPECT_EQ(child->GetPosition(), Vec2(110, 50)) << "follow: the mother is the parent";

    // Taking its own child, or itself, as mother would close a loop, so both are refused and the
    // mother keeps none.
    EXPECT_TRUE(Names(Try("setMother(" + Id(child) + ", false)", mother), "setMother", "its own mother"));
    EXPECT_TRUE(Names(Try("setMother(" + Id(mother) + ", false)", mother), "setMother", "its own mother"));
    EXPECT_FALSE(mother->HasMother());
    Object_Bullet* bullet = EnemyBullet(0, 0);
    // A bullet cannot be a mother, and the child keeps the mother it had.
    EXPECT_TRUE(Names(Try("setMother(" + Id(bullet) + ", false)", child), "setMother",
                      "object " + Id(bullet) + " is not an enemy"));
    EXPECT_EQ(child->GetMother(), mother);
}

}  // namespace
