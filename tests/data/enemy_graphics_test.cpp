// Every enemy type of ours names a graphic that an enemy sprite can show.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/script_host.h"
#include "display/graphic_definitions.h"
#include "script/enemy_definitions.h"
#include "script/script_modules.h"
#include "support/headless_fixture.h"

namespace {

// Our enemy files and graphics, loaded from the source tree as at start-up.
class EnemyGraphicsData : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(ORVENNA_SOURCE_DIR);
        GraphicRegistry::Instance().Clear();
        GraphicImageCache::Instance().Clear();
        ClearEnemyDefinitions();
        OpenScriptState();
    }
    void TearDown() override {
        CloseScriptState();
        ClearEnemyDefinitions();
        GraphicRegistry::Instance().Clear();
        GraphicImageCache::Instance().Clear();
        std::filesystem::current_path(previous_);
        HeadlessTest::TearDown();
    }

private:
    std::filesystem::path previous_;
};

}  // namespace

TEST_F(EnemyGraphicsData, EveryTypesGraphicHasAStillAnimation) {
    for (const char* file : {"data/script/common.lua", "data/script/system.lua"}) {
        ASSERT_TRUE(RunScriptFile(file, GetScriptState())) << GetLastScriptError();
    }
    LoadEnemyDefinitions();
    ASSERT_TRUE(LoadGraphicDefinitions());
    ASSERT_FALSE(GetEnemyDefinitionList().empty());
    for (const EnemyDefinition& type : GetEnemyDefinitionList()) {
        const GraphicDefinition* graphic = FindGraphicDefinition(type.graphicKey);
        ASSERT_NE(graphic, nullptr) << type.name;
        // The sprite starts on "MoveStop" and falls back to "Main".
        EXPECT_TRUE(graphic->FindAnimation(names::kMoveStop) || graphic->FindAnimation(names::kMain)) << type.name;
    }
}
