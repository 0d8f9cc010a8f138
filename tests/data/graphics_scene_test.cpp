// Our own art on the display tree: a ship and an explosion animate in a
// play-field layer, frame by frame, as a scene would drive them.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "display/graphic_definitions.h"
#include "display/module_graphics.h"
#include "display/sprite_animation.h"
#include "display/viewport.h"
#include "kit/headless/headless.h"

namespace fs = std::filesystem;

TEST(GraphicsScene, ShipAndExplosionAnimateInTheirLayer) {
    const fs::path previous = fs::current_path();
    // The definitions are loaded by relative path, so the test runs from the source tree and
    // restores the old directory at the end.
    fs::current_path(ORVENNA_SOURCE_DIR);
    auto& kit = kit::headless::Install();
    GraphicRegistry::Instance().Clear();
    GraphicImageCache::Instance().Clear();
    ASSERT_TRUE(LoadGraphicDefinitions());
    {
        Module_Graphics root;
        g_graphics = &root;
        // The expected draw area {128, 16, 512, 464} is 128 + 384 and 16 + 448, so these four
        // numbers are x, y, width and height.
        auto* field = new Viewport(128, 16, 384, 448, 40);
        auto* ship = new Sprite_Animation(field);
        ship->SetPosition(192, 400);
        ASSERT_TRUE(ship->Play(names::kPlayer1, names::kMoveUp));
        auto* boom = new Sprite_Animation(field);
        boom->SetPosition(100, 100);
        boom->SetLoop(false);
        ASSERT_TRUE(boom->Play(NameId("effect_explode"), names::kMain));
        const auto& shipFrames = FindGraphicDefinition(names::kPlayer1)->FindAnimation(names::kMoveUp)->frames;
        const auto& boomFrames = FindGraphicDefinition(NameId("effect_explode"))->FindAnimation(names::kMain)->frames;

        std::vector<int> shipShown;
        for (int frame = 0; frame < 40; ++frame) {
            // Cleared every frame, so only this frame's calls are counted: exactly two
            // DrawRotated, and the ship's comes first, with its handle in args[6].
            kit.calls.clear();
            root.Draw(0, 0);
            std::vector<double> drawn;
            for (const auto& c : kit.calls) {
                if (c.op != "DrawRotated") continue;
                drawn.push_back(c.args[6]);
                EXPECT_EQ(c.area, (kit::Rect{128, 16, 512, 464}));
            }
            ASSERT_EQ(drawn.size(), 2u);
            EXPECT_EQ(kit.calls.front().op, "SetDrawArea");
            shipShown.push_back(static_cast<int>(drawn[0]));
            ship->Update();
            boom->Update();
        }
        // Four flame frames of four updates each, round and round.
        for (int frame = 0; frame < 40; ++frame) {
            // Frame 17 gives 17 / 4 = 4, and 4 % 4 = 0, so the first flame frame shows again.
            EXPECT_EQ(shipShown[frame], shipFrames[(frame / 4) % 4].handle) << frame;
        }
        // Without looping, the explosion ends within the 40 updates and keeps its last frame's
        // handle.
        EXPECT_TRUE(boom->finished());
        EXPECT_EQ(boom->graph(), boomFrames.back().handle);
        g_graphics = nullptr;
    }
    GraphicRegistry::Instance().Clear();
    GraphicImageCache::Instance().Clear();
    fs::current_path(previous);
}
