/*
 * Tests the loader of graphic definition files. TxLineReader splits each line into comma-separated
 * cells; a "file" line picks a sheet image, and any other line adds a frame (name, animation key,
 * x, y, w, h, centre x, centre y, duration) to GraphicRegistry, cut from the sheet under a handle
 * of its own. The fixture installs the headless kit, clears the registry and the image cache
 * before and after each test, and writes three generated PNG sheets under a temporary directory.
 * The tests cover values carried from line to line, percentages, file order, a closed window,
 * missing sheets and errors that name the file and line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_error.h"
#include "display/graphic_definitions.h"
#include "display/tx_line_reader.h"
#include "kit/headless/headless.h"
#include "support/png_writer.h"
#include "support/test_dirs.h"

namespace {

class GraphicDefinitionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit = &kit::headless::Install();
        // Clearing both singletons keeps definitions and cached sheets from an earlier test out of
        // lookups and out of the LoadImage counts.
        GraphicRegistry::Instance().Clear();
        GraphicImageCache::Instance().Clear();
        dir.Write("data/graph/player.png", MakePng(64, 96));
        dir.Write("data/graph/wide.png", MakePng(256, 128));
        dir.Write("data/graph/odd.png", MakePng(29, 10));
    }
    void TearDown() override {
        GraphicRegistry::Instance().Clear();
        GraphicImageCache::Instance().Clear();
    }

    // Writes a definition file, lines joined with CR LF, and loads it.
    void Load(const std::string& name, const std::vector<std::string>& lines, const std::string& end = "\r\n") {
        std::string text;
        for (const std::string& line : lines) text += line + end;
        const std::string path = "data/graph/define/auto/" + name;
        dir.Write(path, text);
        LoadGraphicDefinitionFile(path);
    }

    // Returns a copy of the frames for the name and key, or an empty list when either is unknown,
    // so a size check fails cleanly instead of reading through null.
    static std::vector<GraphicFrame> Frames(const char* name, const char* key) {
        const GraphicDefinition* d = FindGraphicDefinition(NameId(name));
        const GraphicAnimation* a = d ? d->FindAnimation(NameId(key)) : nullptr;
        return a ? a->frames : std::vector<GraphicFrame>{};
    }

    // x, y, w, h, centerX, centerY, duration
    static std::vector<int> Geometry(const GraphicFrame& f) {
        return {f.x, f.y, f.w, f.h, f.centerX, f.centerY, f.duration};
    }

    kit::headless::HeadlessBackend* kit = nullptr;
    ScopedTempDir dir;
};

using G = std::vector<int>;

}  // namespace

// Spaces inside a cell are dropped ("a b" gives "ab") and so is the trailing tab after 7. A '%'
// anywhere in a cell sets percent() for that cell only, so "50%", "%50" and "5%0" all give "50".
// At the empty cell NextToken returns "" rather than "after".
TEST(TxLineReader, CellRules) {
    TxLineReader r(" a b ,50%,%50,5%0,7\t,,after");
    EXPECT_EQ(r.NextToken(), "ab");
    EXPECT_FALSE(r.percent());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.NextToken(), "50");
        EXPECT_TRUE(r.percent()) << i;
    }
    EXPECT_EQ(r.NextToken(), "7");
    EXPECT_FALSE(r.percent()) << "each cell starts without the flag";
    EXPECT_EQ(r.NextToken(), "");
    EXPECT_EQ(r.GetTokenIndex(), 4);
}

// A "-" cell keeps the previous frame's value, so the second MoveStop line changes only x, to 32.
// "-,MoveLeft,0,48" starts a new key at y 48 and carries the rest. "-5" also keeps x, y becomes 1,
// and the empty cell stops the line, so the 7 is never read. The empty-first-cell line, the empty
// line and the blank line each copy that frame, which makes five MoveLeft frames. The centre
// 50%,50% is taken of the 32 by 48 frame, giving 16,24.
TEST_F(GraphicDefinitionsTest, FramesCarryOverFromLineToLine) {
    Load("player.tx", {
                          "/ the ship",
                          "file, player.png",
                          "player1,MoveStop,0,0,32,48,50%,50%,4",
                          "-,-,32,-,-,-,-,-,-",
                          "/ a comment changes nothing: 9,9,9",
                          "-,MoveLeft,0,48",
                          "-,-,-5,1,,7",  // a minus number keeps the value; the empty cell ends the line
                          ",9,9,9",       // an empty first cell: a copy of the frame before
                          "",             // so is an empty line
                          " \t ",
                      });
    const auto stop = Frames("player1", "MoveStop");
    ASSERT_EQ(stop.size(), 2u);
    EXPECT_EQ(Geometry(stop[0]), (G{0, 0, 32, 48, 16, 24, 4}));
    EXPECT_EQ(Geometry(stop[1]), (G{32, 0, 32, 48, 16, 24, 4}));
    EXPECT_EQ(stop[0].imageId, NameId("player.png"));
    const auto left = Frames("player1", "MoveLeft");
    ASSERT_EQ(left.size(), 5u);
    EXPECT_EQ(Geometry(left[0]), (G{0, 48, 32, 48, 16, 24, 4}));
    for (size_t i = 1; i < left.size(); ++i) EXPECT_EQ(Geometry(left[i]), (G{0, 1, 32, 48, 16, 24, 4})) << i;
    // Every frame is its own cut of the sheet.
    EXPECT_GT(left[1].handle, 0);
    EXPECT_NE(left[1].handle, left[2].handle);
    int w = 0, h = 0;
    kit::GetImageSize(stop[1].handle, &w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 48);
    const GraphicDefinition* d = FindGraphicDefinition(NameId("player1"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, "player1");
    EXPECT_EQ(d->FindAnimation(NameId("MoveLeft"))->key, "MoveLeft");
}

TEST_F(GraphicDefinitionsTest, PercentagesOfTheSheetAndTheFrame) {
    Load("wide.tx", {
                        "file,wide.png",
                        "sheet,Main,50%,0,50%,100%,0,0,1",
                        "-,-,0,25%,10%,50%,50%,25%",
                        "file,odd.png",
                        "odd,Main,0,0,100%,100%,100%",  // 100% of 29 px is 29, not 28; centre y carries over
                    });
    const auto f = Frames("sheet", "Main");
    ASSERT_EQ(f.size(), 2u);
    // On the 256 by 128 sheet, 50% of x is 128 and 100% of the height is 128.
    EXPECT_EQ(Geometry(f[0]), (G{128, 0, 128, 128, 0, 0, 1}));
    // 10% of 256 = 25.6 and 50% of 128 = 64; the centre is of this frame's own size.
    EXPECT_EQ(Geometry(f[1]), (G{0, 32, 25, 64, 12, 16, 1}));
    EXPECT_EQ(Geometry(Frames("odd", "Main")[0]), (G{0, 0, 29, 10, 29, 16, 1}));
}

// a.tx is read before b.tx whatever order they were written in, so its frame comes first, and its
// LF-only lines parse as well; notes.txt adds no frame.
TEST_F(GraphicDefinitionsTest, FilesAppendInSearchOrder) {
    dir.Write("data/graph/define/auto/b.tx", "file,wide.png\r\nbullet3,Main,2,0,1,1,0,0,1\r\n");
    dir.Write("data/graph/define/auto/a.tx", "file,wide.png\nbullet3,Main,1,0,1,1,0,0,1\n");  // LF only
    dir.Write("data/graph/define/auto/notes.txt", "bullet3,Main,9,9,9,9,0,0,1\r\n");
    EXPECT_TRUE(LoadGraphicDefinitions());
    const auto f = Frames("bullet3", "Main");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].x, 1);
    EXPECT_EQ(f[1].x, 2);
    EXPECT_EQ(kit->Count("LoadImage"), 1) << "a sheet is loaded once for every file that names it";
    // Frame indexes start at 0. Index 2, past the two frames, a negative index, a key with no
    // frames and an unregistered bullet number each give -1.
    EXPECT_EQ(f[0].handle, GetGraphicHandle(names::kBullets[3], names::kMain, 0));
    EXPECT_EQ(GetGraphicHandle(names::kBullets[3], names::kMain, 2), -1);
    EXPECT_EQ(GetGraphicHandle(names::kBullets[3], names::kMain, -1), -1);
    EXPECT_EQ(GetGraphicHandle(names::kBullets[3], names::kMoveUp, 0), -1);
    EXPECT_EQ(GetGraphicHandle(names::kBullets[4], names::kMain, 0), -1);
}

// With no definition files in the temporary directory the load reports false.
TEST_F(GraphicDefinitionsTest, NoFileFound) { EXPECT_FALSE(LoadGraphicDefinitions()); }

TEST_F(GraphicDefinitionsTest, ClosedWindowStopsBeforeTheNextFile) {
    dir.Write("data/graph/define/auto/a.tx", "file,wide.png\r\na,Main,0,0,1,1,0,0,1\r\n");
    dir.Write("data/graph/define/auto/b.tx", "file,wide.png\r\nb,Main,0,0,1,1,0,0,1\r\n");
    ASSERT_EQ(kit::Init(), 0);
    // With the window set to close two pumps ahead, loading still returns true and keeps a.tx, but
    // never reads b.tx.
    kit->closeAfterPumps = kit->pumps + 2;
    EXPECT_TRUE(LoadGraphicDefinitions());
    EXPECT_NE(FindGraphicDefinition(NameId("a")), nullptr);
    EXPECT_EQ(FindGraphicDefinition(NameId("b")), nullptr);
    kit::End();
}

// A frame before any file line, and frames naming a sheet that fails to load, keep handle -1.
// gone.png is tried once across both files, so a failed sheet is not loaded again.
TEST_F(GraphicDefinitionsTest, MissingSheetsCutNothingAndAreNotRetried) {
    Load("a.tx", {"early,Main,0,0,8,8,0,0,1", "file,gone.png", "lost,Main,0,0,8,8,0,0,1"});
    Load("b.tx", {"file,gone.png", "lost,Main,0,0,8,8,0,0,1"});
    EXPECT_EQ(Frames("early", "Main").at(0).handle, -1) << "a frame before any file line";
    const auto lost = Frames("lost", "Main");
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0].handle, -1);
    EXPECT_EQ(lost[1].handle, -1);
    EXPECT_EQ(kit->Count("LoadImage"), 1);
    LoadGraphicDefinitionFile("data/graph/define/auto/none.tx");  // a missing file changes nothing
    // The two definitions are "early" and "lost"; "lost" holds one frame from each file.
    EXPECT_EQ(GraphicRegistry::Instance().definitions().size(), 2u);
}

TEST_F(GraphicDefinitionsTest, MalformedCellsNameTheFileAndLine) {
    struct Case {
        std::string line;
        std::string message;
    };
    // Cells are counted from 1, so in the first case "abc" stands in cell 3, the x cell. A
    // fraction, trailing letters, a value beyond the int range and a bare "file" are all rejected.
    const std::vector<Case> cases = {
        {"s,Main,abc,0,1,1,0,0,1", "cell 3 \"abc\" is not a number"},
        {"s,Main,0,0,1,1,0,12px,1", "cell 8 \"12px\" is not a number"},
        {"s,Main,0,0,1,1,0,0,2.5", "cell 9 \"2.5\" is not a whole number"},
        {"s,Main,0,0,1e40,1,0,0,1", "cell 5 \"1e40\" is out of range"},
        {"s,Main,0,0,1,1,0,0,99999999999", "cell 9 \"99999999999\" is out of range"},
        {"file", "a \"file\" line names no sheet image"},
    };
    for (const Case& c : cases) {
        try {
            Load("bad.tx", {"/ comment", "file,wide.png", c.line});
            ADD_FAILURE() << c.line << " was accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "data/graph/define/auto/bad.tx");
            EXPECT_EQ(e.line(), 3) << c.line;
            EXPECT_EQ(e.message(), c.message);
        }
    }
}
