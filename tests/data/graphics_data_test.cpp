// Our own graphics data, checked against what the loader and the game need.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "display/graphic_definitions.h"
#include "kit/headless/headless.h"
#include "kit/image_decode.h"

namespace fs = std::filesystem;

namespace {

// Absolute at compile time, by joining the literal to ORVENNA_SOURCE_DIR, so the .tx files are
// found whatever the current directory is.
const char kDefineDir[] = ORVENNA_SOURCE_DIR "/data/graph/define/auto";

// Runs the test from the source tree, where data/ is.
class GraphicsDataTest : public ::testing::Test {
protected:
    // The data paths the loader and these tests use, such as "data/graph/...", are relative, so
    // the test runs from the source tree. The registry and the image cache are shared singletons,
    // so both are cleared here and again in TearDown; otherwise one test's definitions or decoded
    // images would be seen by the next.
    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(ORVENNA_SOURCE_DIR);
        kit::headless::Install();
        GraphicRegistry::Instance().Clear();
        GraphicImageCache::Instance().Clear();
    }
    // Restores the directory SetUp saved, so later tests start from where they were run.
    void TearDown() override {
        GraphicRegistry::Instance().Clear();
        GraphicImageCache::Instance().Clear();
        fs::current_path(previous_);
    }

private:
    fs::path previous_;
};

// Sorted because directory_iterator gives no set order, so failures come in the same order on
// every run.
std::vector<fs::path> TxFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kDefineDir)) {
        if (entry.path().extension() == ".tx") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Binary mode keeps every CR byte, which the line-ending checks below depend on.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every name the code looks up, with the keys it needs.
std::map<std::string, std::vector<std::string>> RequiredGraphics() {
    // Both ships need all five moves; the options below lack MoveDown.
    const std::vector<std::string> moves = {"MoveUp", "MoveDown", "MoveLeft", "MoveRight", "MoveStop"};
    std::map<std::string, std::vector<std::string>> need = {
        {"Item", {"Power", "Point", "Bomb", "Life"}},
        {"player1", moves},
        {"player2", moves},
    };
    for (const char* option : {"player1-option-axe-left", "player1-option-axe-right", "player1-option-sword-left",
                               "player1-option-sword-right", "player2-option"}) {
        need[option] = {"MoveUp", "MoveLeft", "MoveRight", "MoveStop"};
    }
    // bullet0 to bullet23, each needing only Main.
    for (int i = 0; i < 24; ++i) need["bullet" + std::to_string(i)] = {"Main"};
    for (const char* effect : {"effect_explode", "effect_spark", "effect_bluewave", "effect_redwave"}) {
        need[effect] = {"Main"};
    }
    return need;
}

}  // namespace

TEST_F(GraphicsDataTest, LinesFollowTheAuthoringRules) {
    const auto files = TxFiles();
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        // Exactly one dot, so "a.tx" passes and "a.b.tx" fails.
        EXPECT_EQ(std::count(name.begin(), name.end(), '.'), 1) << name;
        EXPECT_EQ(name, [&] {
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            return lower;
        }()) << "lower-case names only";
        const std::string bytes = ReadBytes(file);
        // The last line must end in CR LF too; without it the loop below would find no '\n' for
        // that line.
        ASSERT_TRUE(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n") << name;
        bool framesBegun = false;
        int lineNo = 0;
        // Splits on '\n' by hand, asking for a CR before each one; for example, "a\r\nb\r\n" gives
        // the lines "a" and "b".
        for (size_t pos = 0; pos < bytes.size();) {
            const size_t end = bytes.find('\n', pos);
            ASSERT_NE(end, std::string::npos) << name;
            ++lineNo;
            // end > pos also fails a bare "\n", which has no room for a CR before it.
            ASSERT_TRUE(end > pos && bytes[end - 1] == '\r') << name << ":" << lineNo << " does not end in CR LF";
            // Takes the line without its CR, so a CR still inside it is a stray one.
            const std::string line = bytes.substr(pos, end - 1 - pos);
            pos = end + 1;
            EXPECT_LE(line.size(), 255u) << name << ":" << lineNo;
            EXPECT_EQ(line.find('\r'), std::string::npos) << name << ":" << lineNo;
            // Comment lines skip the blank and comma checks, but not the length and CR checks
            // above.
            if (!line.empty() && line[0] == '/') continue;
            // After the first frame, a blank line would add a copy of a frame.
            EXPECT_FALSE(framesBegun && line.find_first_not_of(" \t") == std::string::npos)
                << name << ":" << lineNo << " is blank";
            EXPECT_NE(line[0], ',') << name << ":" << lineNo;
            // Only lines starting with "file," leave framesBegun false; the first other
            // non-comment line, even a blank one, starts the frames.
            if (line.rfind("file,", 0) != 0) framesBegun = true;
        }
    }
}

TEST_F(GraphicsDataTest, LoadsAndDefinesEveryNameTheGameUses) {
    // Loading must return true and must not throw.
    ASSERT_NO_THROW(EXPECT_TRUE(LoadGraphicDefinitions()));
    for (const auto& [name, keys] : RequiredGraphics()) {
        const GraphicDefinition* d = FindGraphicDefinition(NameId(name.c_str()));
        ASSERT_NE(d, nullptr) << name;
        for (const std::string& key : keys) {
            EXPECT_NE(d->FindAnimation(NameId(key.c_str())), nullptr) << name << " " << key;
            // A handle above 0 for frame 0 shows that the frame got an image, not just a
            // definition.
            EXPECT_GT(GetGraphicHandle(NameId(name.c_str()), NameId(key.c_str()), 0), 0) << name << " " << key;
        }
    }
    // Item frames are 16 x 16 icons about their middle.
    for (NameId key : {names::kPower, names::kPoint, names::kBomb, names::kLife}) {
        // at(0) throws if an item animation has no frames.
        const GraphicFrame& f = FindGraphicDefinition(names::kItem)->FindAnimation(key)->frames.at(0);
        EXPECT_EQ(std::vector<int>({f.w, f.h, f.centerX, f.centerY}), std::vector<int>({16, 16, 8, 8}));
    }
    // Distinct names must not share an identifier.
    std::map<uint32_t, std::string> ids;
    // Each stored id must be taken by one name only, and must equal NameId of that name, or a
    // lookup by name would reach another definition.
    for (const auto& [id, d] : GraphicRegistry::Instance().definitions()) {
        EXPECT_TRUE(ids.emplace(id.value(), d.name).second) << d.name;
        EXPECT_EQ(NameId(d.name.c_str()), id) << d.name;
    }
}

TEST_F(GraphicsDataTest, EveryFrameLiesInsideItsSheetAndEffectsEndEmpty) {
    // The sheets, by the identifier their frames carry.
    std::map<uint32_t, kit::DecodedImage> sheets;
    // Each "file," line names a sheet. It is keyed by NameId of the path exactly as written, which
    // must match the imageId its frames carry.
    for (const fs::path& file : TxFiles()) {
        std::istringstream lines(ReadBytes(file));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("file,", 0) != 0) continue;
            std::string sheet = line.substr(5);
            // getline splits on '\n' only, so the CR of the CR LF ending is cut off here.
            sheet.erase(sheet.find_last_not_of("\r") + 1);
            kit::DecodedImage image;
            ASSERT_TRUE(kit::DecodeImageFile("data/graph/" + sheet, image)) << sheet;
            // A sheet named in more than one file is decoded again and replaces the earlier copy.
            sheets[NameId(sheet.c_str()).value()] = std::move(image);
        }
    }
    ASSERT_TRUE(LoadGraphicDefinitions());
    for (const auto& [id, d] : GraphicRegistry::Instance().definitions()) {
        for (const auto& [key, animation] : d.animations) {
            for (size_t i = 0; i < animation.frames.size(); ++i) {
                const GraphicFrame& f = animation.frames[i];
                const std::string where = d.name + " " + animation.key + " " + std::to_string(i);
                // ASSERT, because indexing sheets with a missing id would add an empty image and
                // test against it.
                ASSERT_TRUE(sheets.count(f.imageId.value())) << where;
                const kit::DecodedImage& sheet = sheets[f.imageId.value()];
                // The whole frame rectangle must lie on the sheet; for example, on a 64-wide
                // sheet, x 60 with w 8 fails because 68 > 64.
                EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0 && f.x + f.w <= sheet.w &&
                            f.y + f.h <= sheet.h)
                    << where;
                EXPECT_GE(f.duration, 1) << where;
                EXPECT_GT(f.handle, 0) << where;
            }
        }
        // The check below applies only to names starting with "effect_".
        if (d.name.rfind("effect_", 0) != 0) continue;
        // A finished effect keeps its last frame on screen: it must show nothing.
        const GraphicFrame& last = d.FindAnimation(names::kMain)->frames.back();
        const kit::DecodedImage& sheet = sheets[last.imageId.value()];
        int opaque = 0;
        for (int y = last.y; y < last.y + last.h; ++y) {
            for (int x = last.x; x < last.x + last.w; ++x) {
                // The alpha byte of pixel (x, y) is at 4 * (y * w + x) + 3; for example, (2, 1) on
                // a 10-wide sheet is byte 51.
                opaque += sheet.rgba[static_cast<size_t>((y * sheet.w + x) * 4 + 3)] != 0;
            }
        }
        EXPECT_EQ(opaque, 0) << d.name;
    }
}

// The ships fire bullet type 4, and no enemy does: its picture is a long needle
// along its flight (+x), bright all over with no dark rim, so that even drawn
// faint it reads as the player's shot and never as an enemy's round bullet.
TEST_F(GraphicsDataTest, ThePlayersShotIsABrightNeedleNoEnemyFires) {
    // Captures the third argument when it is a plain number; "SetCannonBulletType(0, 1, 4)" gives
    // "4". A variable or expression there is not caught.
    const std::regex bulletType(R"(SetCannonBulletType\s*\([^,]*,[^,]*,\s*(\d+)\s*\))");
    // Every file in data/enemy is scanned, whatever its extension.
    for (const auto& entry : fs::directory_iterator(ORVENNA_SOURCE_DIR "/data/enemy")) {
        const std::string script = ReadBytes(entry.path());
        for (auto m = std::sregex_iterator(script.begin(), script.end(), bulletType); m != std::sregex_iterator();
             ++m) {
            EXPECT_NE((*m)[1].str(), "4") << entry.path().filename() << " fires the player's shot";
        }
    }

    ASSERT_TRUE(LoadGraphicDefinitions());
    const GraphicDefinition* shot = GraphicRegistry::Instance().Find(NameId("bullet4"));
    ASSERT_NE(shot, nullptr);
    const GraphicFrame& f = shot->FindAnimation(names::kMain)->frames.front();
    kit::DecodedImage sheet;
    ASSERT_TRUE(kit::DecodeImageFile("data/graph/sheet/bullets.png", sheet));
    // The bounds start inverted so the first opaque pixel sets them; right stays -1 if none is
    // found.
    int left = f.w, right = -1, top = f.h, bottom = -1, dark = 0;
    for (int y = 0; y < f.h; ++y) {
        for (int x = 0; x < f.w; ++x) {
            const uint8_t* p = &sheet.rgba[static_cast<size_t>(((f.y + y) * sheet.w + f.x + x) * 4)];
            // Only pixels with alpha of 128 or more count toward the shape and the dark count.
            if (p[3] < 128) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            // A pixel is dark when even its brightest channel is below 160.
            dark += std::max({p[0], p[1], p[2]}) < 160;
        }
    }
    ASSERT_GE(right, 0) << "the shot shows nothing";
    // At least three times as wide as it is tall; 12 by 4 passes, 12 by 5 fails.
    EXPECT_GE(right - left + 1, 3 * (bottom - top + 1)) << "not a needle along its flight";
    EXPECT_EQ(dark, 0) << "dark pixels read as an enemy bullet's rim";
}
