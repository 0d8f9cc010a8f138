// A headless kit with a graphics root, a fresh object registry and a small
// registry of play-field graphics, for the tests of the object sprites and
// their sprite set. Handles are made up: the headless kit records them as
// they are given.
#pragma once

#include <string>
#include <vector>

#include "display/graphic_definitions.h"
#include "display/module_graphics.h"
#include "support/headless_fixture.h"
#include "world/object_registry.h"

class PlayFieldTest : public HeadlessTest {
protected:
    // "bulletN" shows handle kBulletHandle + N; the item icons kItemHandle +
    // kind; "effect_spark" three frames of two updates, kSparkHandle on.
    static constexpr int kBulletHandle = 1000;
    static constexpr int kItemHandle = 600;
    static constexpr int kSparkHandle = 700;

    void SetUp() override {
        HeadlessTest::SetUp();
        ObjectRegistry::ResetForTests();
        g_graphics = new Module_Graphics();
        GraphicRegistry& r = GraphicRegistry::Instance();
        r.Clear();
        for (int i = 0; i < 24; ++i) r.AddFrame("bullet" + std::to_string(i), "Main", Frame(kBulletHandle + i, 24, 24));
        const char* kinds[] = {"Power", "Point", "Bomb", "Life"};
        for (int i = 0; i < 4; ++i) r.AddFrame("Item", kinds[i], Frame(kItemHandle + i, 8, 8));
        for (int i = 0; i < 3; ++i) r.AddFrame("effect_spark", "Main", Frame(kSparkHandle + i, 16, 16, 2));
    }
    void TearDown() override {
        GraphicRegistry::Instance().Clear();
        delete g_graphics;
        g_graphics = nullptr;
        HeadlessTest::TearDown();
    }

    static GraphicFrame Frame(int handle, int cx, int cy, int duration = 1) {
        GraphicFrame f;
        f.handle = handle;
        f.centerX = cx;
        f.centerY = cy;
        f.duration = duration;
        return f;
    }

    // The recorded calls of one operation.
    std::vector<kit::headless::Call> Calls(const std::string& op) {
        std::vector<kit::headless::Call> out;
        for (const auto& c : kit().calls) {
            if (c.op == op) out.push_back(c);
        }
        return out;
    }
    // Draws the whole tree from the root once, the calls recorded afresh.
    void DrawFrame() {
        kit().calls.clear();
        g_graphics->Draw(0, 0);
    }
};
