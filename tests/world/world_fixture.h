// Set-up shared by the world tests: trig tables, a fresh id counter and registry,
// and a recording stage as the current one.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "core/trig.h"
#include "world/fake_stage_services.h"
#include "world/object_movable.h"

inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTrigTables();
        ObjectRegistry::ResetForTests();
        SetObjectStageScene(&stage);
    }
    void TearDown() override { SetObjectStageScene(nullptr); }

    FakeStageServices stage;
};

// A movable object whose frame is what the ships and bullets do: movers, then velocity.
class Body : public Object_Movable {
public:
    void Update() override {
        UpdateMovers();
        SetPos(GetX() + GetVX(), GetY() + GetVY());
    }
};

// Stand-ins for the classes that the class-bound movers look for: a bullet offers its
// look (zoom, blend value and brightness) and laser length and vanishes when it
// disappears; an enemy offers its look for zoom and blend value. Their subclasses do
// not answer again, as the boss does not.
class TestBullet : public Body {
public:
    MoverTargets GetMoverTargets() override { return {&typeid(TestBullet), &look, true, &laserLength, true}; }
    ObjectLook look;
    int32_t laserLength = 500;
};

class TestBulletKin : public TestBullet {};

class TestEnemy : public Body {
public:
    MoverTargets GetMoverTargets() override { return {&typeid(TestEnemy), &look, false, nullptr, false}; }
    ObjectLook look;
};

class TestBoss : public TestEnemy {};
