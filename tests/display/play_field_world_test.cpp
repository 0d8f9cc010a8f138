// A stage world drawn with our own graphics: enemies of our enemy graphics,
// the boss, bullets, the ship's shots, items and an effect spawned through a
// stage scene's spawn services that bind sprites from the sprite set; every
// layer draws what belongs to it, clipped to the play field, in the screen
// order of the layers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/input.h"
#include "core/play_status.h"
#include "core/script_host.h"
#include "core/setting_tables.h"
#include "display/graphic_definitions.h"
#include "display/module_graphics.h"
#include "display/spriteset_stage.h"
#include "script/enemy_definitions.h"
#include "script/script_modules.h"
#include "support/headless_fixture.h"
#include "support/test_dirs.h"
#include "world/controlee_stack.h"
#include "world/fake_stage_services.h"
#include "world/object_player_mikoto.h"
#include "world/object_player_vireth.h"
#include "world/stage.h"
#include "world/test_ship.h"

namespace {

// The spawn part of a stage scene: objects from the stage, sprites from the set.
class DrawnStageServices : public FakeStageServices {
public:
    Object_Bullet* CreateBullet(double x, double y, int8_t type, bool playerShot, int32_t power,
                                Object* parent) override {
        Object_Bullet* b = world->NewBullet(x, y, type, playerShot, power, parent);
        return b && sprites->BindBullet(b, playerShot) ? b : nullptr;
    }
    Object_Bullet* CreateLaser(double x, double y, int8_t type, bool playerShot, int32_t power,
                               Object* parent) override {
        Object_Bullet* b = CreateBullet(x, y, type, playerShot, power, parent);
        if (b) b->SetLaserFlag(true);
        return b;
    }
    Object_Item* CreateItem(double x, double y, int32_t kind, bool noAttraction) override {
        Object_Item* item = world->NewItem(x, y, kind, noAttraction);
        if (item) sprites->BindItem(item);
        return item;
    }
    bool CreateEffect(double x, double y, NameId graphic, bool randomAngle, const ObjectLook& look) override {
        return sprites->StartEffect(x, y, graphic, randomAngle, look) != nullptr;
    }
    Object* GetPlayer() override { return &world->GetPlayer(); }
    Object* GetHomingTarget() override { return world->GetHomingTarget(); }

    Stage* world = nullptr;
    Spriteset_Stage* sprites = nullptr;
};

class PlayFieldWorldTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(ORVENNA_SOURCE_DIR);
        ObjectRegistry::ResetForTests();
        ClearControleeStack();
        ResetInput();
        SetDefaultKeyConfig();
        LoadAllSettingTables();
        GetPlayStatus().player = 0;
        GraphicRegistry::Instance().Clear();
        GraphicImageCache::Instance().Clear();
        ASSERT_TRUE(LoadGraphicDefinitions());
        // Types that show our graphics and stay where they are put.
        ClearEnemyDefinitions();
        OpenScriptState();
        for (const char* file : {"data/script/common.lua", "data/script/system.lua"}) {
            ASSERT_TRUE(RunScriptFile(file, GetScriptState())) << GetLastScriptError();
        }
        for (const char* type : {"drone:enemy1", "spinner:enemy2", "turret:enemy3", "warden:boss1"}) {
            const std::string name(type, std::strchr(type, ':'));
            dir.Write(name + ".lua", "setting = { name = '" + name + "', graph = '" + (std::strchr(type, ':') + 1) +
                                         "', hp = 1000, r = 10, item = { 0, 0, 0, 0 } }\nfunction main() end\n");
            LoadEnemyDefinition(dir.path() + "/" + name + ".lua");
        }
        g_graphics = new Module_Graphics();
        sprites = std::make_unique<Spriteset_Stage>();
        ship = std::make_shared<TestShip>();
        world = std::make_unique<Stage>(services, ship);
        services.world = world.get();
        services.sprites = sprites.get();
        SetObjectStageScene(&services);
        sprites->BindPlayer(ship.get());
    }
    void TearDown() override {
        SetObjectStageScene(nullptr);
        world.reset();
        sprites.reset();
        delete g_graphics;
        g_graphics = nullptr;
        CloseScriptState();
        ClearEnemyDefinitions();
        GraphicRegistry::Instance().Clear();
        GraphicImageCache::Instance().Clear();
        ResetInput();
        GetPlayStatus().ResetForNewGame();
        GetPlayStatus().player = 0;
        std::filesystem::current_path(previous_);
        HeadlessTest::TearDown();
    }

    // The graphic each drawn handle was cut for.
    static std::map<int, std::string> GraphicOfHandle() {
        std::map<int, std::string> names;
        for (const auto& [id, definition] : GraphicRegistry::Instance().definitions()) {
            for (const auto& [key, animation] : definition.animations) {
                for (const GraphicFrame& f : animation.frames) names[f.handle] = definition.name;
            }
        }
        return names;
    }
    // The layer rank of a graphic, bottom first.
    static int Rank(const std::string& graphic) {
        if (graphic.rfind("enemy", 0) == 0 || graphic.rfind("boss", 0) == 0) return 0;
        if (graphic.rfind("effect_", 0) == 0) return 1;
        if (graphic == "bullet" + std::to_string(TestShip::kShotGraphic)) return 2;
        if (graphic.rfind("player", 0) == 0) return 3;
        if (graphic == "Item") return 4;
        return 5;  // enemy bullets
    }

    // The ship and option graphics drawn in the frame, by name, each as often as drawn.
    static std::multiset<std::string> DrawnShipGraphics(const std::vector<kit::headless::Call>& calls) {
        const auto graphicOf = GraphicOfHandle();
        std::multiset<std::string> drawn;
        for (const auto& c : calls) {
            const auto graphic = graphicOf.find(static_cast<int>(c.op == "DrawRotated" ? c.args[6] : 0));
            if (graphic != graphicOf.end() && Rank(graphic->second) == 3) drawn.insert(graphic->second);
        }
        return drawn;
    }

    ScopedTempDir dir;  // made first: the working directory is then the source tree
    std::unique_ptr<Spriteset_Stage> sprites;
    std::shared_ptr<TestShip> ship;
    std::unique_ptr<Stage> world;
    DrawnStageServices services;

private:
    std::filesystem::path previous_;
};

}  // namespace

TEST_F(PlayFieldWorldTest, EveryObjectIsDrawnWithOurGraphicsInItsLayer) {
    double x = 40;
    for (const char* type : {"drone", "spinner", "turret"}) {
        Object_Enemy* enemy = world->NewEnemy(x += 60, 40, NameId(type), {});
        ASSERT_NE(enemy, nullptr) << type;
        ASSERT_NE(sprites->BindEnemy(enemy), nullptr);
    }
    Object_Boss* boss = world->NewBoss(192, 100, NameId("warden"), {});
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(sprites->BindEnemy(boss), nullptr);
    // A fan of enemy bullets of the alpha-blended looks and a glowing one (4 is
    // left to the ship's shots), items and an explosion.
    for (int type = 1; type <= 12; ++type) {
        if (type == TestShip::kShotGraphic) continue;
        Object_Bullet* b = services.CreateBullet(192, 120, static_cast<int8_t>(type), false, 1, nullptr);
        ASSERT_NE(b, nullptr);
        b->SetVelocity(type - 6.5, 2.0);
    }
    for (int kind = 0; kind < 4; ++kind) services.CreateItem(100 + 50 * kind, 300, kind, true);
    ASSERT_TRUE(services.CreateEffect(250, 250, NameId("effect_explode"), true, ObjectLook{}));

    // The ship fires with the shot key (Z) held.
    kit().keys[44] = 1;
    for (int frame = 0; frame < 8; ++frame) {
        UpdateInput();
        world->Update();
        sprites->Update();
    }
    kit().calls.clear();
    g_graphics->Draw(0, 0);

    const auto graphicOf = GraphicOfHandle();
    std::set<std::string> drawn;
    int lastRank = -1;
    for (const auto& c : kit().calls) {
        int handle = 0;
        if (c.op == "DrawRotated") handle = static_cast<int>(c.args[6]);
        if (c.op == "DrawImage") handle = static_cast<int>(c.args[2]);
        if (handle == 0) continue;
        ASSERT_TRUE(graphicOf.count(handle)) << c.op << " of an image that is none of our frames";
        const std::string& graphic = graphicOf.at(handle);
        drawn.insert(graphic);
        EXPECT_EQ(c.area, (kit::Rect{128, 16, 512, 464})) << graphic << " outside the field's clip";
        EXPECT_GE(Rank(graphic), lastRank) << graphic << " drawn out of layer order";
        lastRank = Rank(graphic);
    }
    for (const char* expected : {"enemy1", "enemy2", "enemy3", "boss1", "player1", "Item", "bullet4", "bullet1",
                                 "bullet12", "effect_explode"}) {
        EXPECT_TRUE(drawn.count(expected)) << expected;
    }
}

// At full power every option and partner of the real ships shows beside the ship,
// each with the graphic of its kind and side.
TEST_F(PlayFieldWorldTest, FullPowerShipsShowTheirOptionsWithTheirOwnGraphics) {
    using Many = std::multiset<std::string>;
    const Many vireth{"player1", "player1-option-axe-left", "player1-option-axe-right", "player1-option-sword-left",
                      "player1-option-sword-right"};
    struct Case {
        int player;
        int weapon;
        Many drawn;
    };
    const Case cases[] = {
        {0, Object_Player_Vireth::kShield, vireth},
        {0, Object_Player_Vireth::kLaser, vireth},
        {1, Object_Player_Mikoto::kGalm, Many{"player2", "player2-option", "player2-option", "player2-option",
                                              "player2-option"}},
        {1, Object_Player_Mikoto::kEl, Many{"player2", "player2-option", "player2-option"}},
        {1, Object_Player_Mikoto::kKongou, Many{"player2", "player2-option"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << ", weapon " << c.weapon);
        GetPlayStatus().ResetForNewGame();
        GetPlayStatus().player = c.player;
        GetPlayStatus().weapon = c.weapon;
        GetPlayStatus().power = kMaxPower;
        std::shared_ptr<Object_Player> player;
        if (c.player == 0) {
            player = std::make_shared<Object_Player_Vireth>();
        } else {
            player = std::make_shared<Object_Player_Mikoto>();
        }
        sprites->BindPlayer(nullptr);
        world = std::make_unique<Stage>(services, player);
        services.world = world.get();
        sprites->BindPlayer(player.get());
        // The first frame sees the power and brings the options in.
        UpdateInput();
        world->Update();
        sprites->Update();
        kit().calls.clear();
        g_graphics->Draw(0, 0);
        EXPECT_EQ(DrawnShipGraphics(kit().calls), c.drawn);
    }
}
