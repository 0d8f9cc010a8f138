/*
 * LoadFontFile looks for fonts under data/font in a temporary directory. A missing or empty file
 * returns false and never reaches the kit. A good file returns true each time it is asked for, but
 * reaches the kit only once, with its full path.
 */
#include <gtest/gtest.h>

#include "display/font_files.h"
#include "kit/headless/headless.h"
#include "support/test_dirs.h"

TEST(FontFiles, RegistersEachFileOnce) {
    auto& kit = kit::headless::Install();
    ScopedTempDir dir;
    dir.Write("data/font/empty.ttf", "");
    dir.Write("data/font/face-test.ttf", "font bytes");
    EXPECT_FALSE(LoadFontFile("missing-test.ttf"));
    EXPECT_FALSE(LoadFontFile("empty.ttf"));
    EXPECT_EQ(kit.Count("LoadFontFile"), 0) << "missing and empty files never reach the kit";
    EXPECT_TRUE(LoadFontFile("face-test.ttf"));
    EXPECT_TRUE(LoadFontFile("face-test.ttf"));
    ASSERT_EQ(kit.Count("LoadFontFile"), 1);
    EXPECT_EQ(kit.calls.back().text, "data/font/face-test.ttf");
}
