// A script file far larger than the game's own (a sparse file of many
// gigabytes, say): reading it runs out of memory, and that is a data error
// naming the file (status 1), never an uncaught std::bad_alloc.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

extern "C" {
#include <lauxlib.h>
}

#include "core/script_host.h"
#include "kit/headless/headless.h"
#include "memory/allocation_limit.h"
#include "support/test_dirs.h"

namespace {

[[noreturn]] void RunHugeScript() {
    kit::headless::Install();
    ScopedTempDir dir;
    dir.Write("data/enemy/zz_huge.lua", "");
    std::filesystem::resize_file(dir.path() + "/data/enemy/zz_huge.lua", 64 << 20);
    lua_State* L = luaL_newstate();
    {
        AllocationLimit limit(16 << 20);
        RunScriptFile("data/enemy/zz_huge.lua", L);
    }
    std::exit(0);
}

TEST(ScriptFileMemory, AScriptTooLargeToHoldIsADataErrorNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunHugeScript(), ::testing::ExitedWithCode(1),
                ::testing::HasSubstr("data/enemy/zz_huge.lua: not enough memory to read the file this far"));
}

}  // namespace
