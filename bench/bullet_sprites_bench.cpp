// The cost of following and drawing bullets: every bullet sprite's update
// (position, look, facing its motion, animation step) and the draw of its
// layer, sorted by z, through the headless kit with call logging off. The
// first benchmark is a sorted layer of N bullets; the second a frame of the
// play-field sprite set with both bullet pools full and every tenth bullet a
// glowing type. The cost should grow linearly with the bullets. The layer is
// sorted once before timing: the first sort puts creation order into z order.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/trig.h"
#include "display/graphic_definitions.h"
#include "display/module_graphics.h"
#include "display/sprite_bullet.h"
#include "display/spriteset_stage.h"
#include "display/viewport.h"
#include "kit/headless/headless.h"
#include "world/object_bullet.h"

namespace {

// A started headless kit with the bullet graphics, and a root to draw from.
class Field {
public:
    Field() {
        kit::headless::Install().logCalls = false;
        kit::Init();
        InitTrigTables();
        for (int i = 0; i < 24; ++i) {
            GraphicFrame frame;
            frame.handle = 1000 + i;
            frame.centerX = frame.centerY = 24;
            frame.duration = 1;
            GraphicRegistry::Instance().AddFrame("bullet" + std::to_string(i), "Main", frame);
        }
        g_graphics = new Module_Graphics();
    }
    ~Field() {
        delete g_graphics;
        g_graphics = nullptr;
        GraphicRegistry::Instance().Clear();
        kit::End();
    }

    // n live bullets in a ring, flying outward and wrapping, z by index.
    static std::vector<std::unique_ptr<Object_Bullet>> Bullets(int n) {
        std::vector<std::unique_ptr<Object_Bullet>> bullets;
        for (int i = 0; i < n; ++i) {
            auto b = std::make_unique<Object_Bullet>();
            b->SetGraphicType(static_cast<int8_t>(i % 10 == 0 ? 14 : 1));
            b->Prepare();
            b->SetDead(false);
            b->SetPos(192, 224);
            b->SetVelocity(FastCos(i * 37) * 2.0, FastSin(i * 37) * 2.0);
            bullets.push_back(std::move(b));
        }
        return bullets;
    }
    static void Move(std::vector<std::unique_ptr<Object_Bullet>>& bullets) {
        for (auto& b : bullets) {
            double x = b->GetX() + b->GetVX(), y = b->GetY() + b->GetVY();
            if (x < 0 || x > 384 || y < 0 || y > 448) x = 192, y = 224;
            b->SetPos(x, y);
        }
    }
};

void BM_BulletSpritesInSortedLayer(benchmark::State& state) {
    Field field;
    const int n = static_cast<int>(state.range(0));
    auto* layer = new Viewport(128, 16, 384, 448, 60);
    layer->SetSortFlag(true);
    auto bullets = Field::Bullets(n);
    std::vector<Sprite_Bullet*> sprites;
    for (int i = 0; i < n; ++i) {
        auto* s = new Sprite_Bullet(layer);
        s->SetFree(false);
        s->Bind(bullets[static_cast<size_t>(i)].get());
        s->Reset();
        bullets[static_cast<size_t>(i)]->look.z = i % 7;
        sprites.push_back(s);
    }
    // The first draw sorts the layer from creation order; later frames find it sorted.
    g_graphics->Draw(0, 0);
    for (auto _ : state) {
        Field::Move(bullets);
        for (Sprite_Bullet* s : sprites) s->Update();
        g_graphics->Draw(0, 0);
    }
    state.SetItemsProcessed(state.iterations() * n);
    delete layer;
}
BENCHMARK(BM_BulletSpritesInSortedLayer)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_SpritesetFrameWithFullBulletPools(benchmark::State& state) {
    Field field;
    Spriteset_Stage set;
    auto bullets = Field::Bullets(Spriteset_Stage::kEnemyBulletSprites);
    auto shots = Field::Bullets(Spriteset_Stage::kPlayerShotSprites);
    for (auto& b : bullets) set.BindBullet(b.get(), false);
    for (auto& s : shots) set.BindBullet(s.get(), true);
    g_graphics->Draw(0, 0);
    for (auto _ : state) {
        Field::Move(bullets);
        Field::Move(shots);
        set.Update();
        g_graphics->Draw(0, 0);
    }
    state.SetItemsProcessed(state.iterations() * (bullets.size() + shots.size()));
}
BENCHMARK(BM_SpritesetFrameWithFullBulletPools)->Unit(benchmark::kMicrosecond);

}  // namespace
