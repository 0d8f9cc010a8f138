// Checks our own data/setting/*.tsv: every line is in shape and every value
// the game reads is there and parses, so a data fault shows here and not at
// the first kill in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_error.h"
#include "core/line_reader.h"
#include "core/setting_tables.h"

namespace fs = std::filesystem;

namespace {

const std::string kDir = std::string(ORVENNA_SOURCE_DIR) + "/data/setting/";

// The problems of one line, "" when it is in shape. A blank would vanish and
// an empty cell would end the row early without a word, so both are faults.
std::string LineProblem(const std::string& line) {
    if (line.size() > 255) return "longer than 255 bytes";
    if (line.empty() || line[0] == '/') return "";
    if (line.find(' ') != std::string::npos) return "a blank inside a cell";
    std::vector<std::string> raw;
    std::stringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) raw.push_back(cell);
    Kel::TSVLineReader reader(line);
    if (Kel::ReadRow(reader) != raw) return "an empty cell";
    if (raw.size() < 2) return "a key without columns";
    return "";
}

}  // namespace

TEST(SettingData, EveryLineIsInShape) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kDir)) {
        if (entry.path().extension() != ".tsv") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string problem = LineProblem(line);
            EXPECT_EQ(problem, "") << entry.path().string() << ":" << number;
        }
    }
    EXPECT_EQ(files, 5);
}

TEST(SettingData, EveryValueTheGameReadsParses) {
    struct Read {
        const char* table;
        const char* row;
        int columns;
    };
    const Read reads[] = {
        {"Score", "GetItem", 1},
        {"Score", "KillEnemy", 1},
        {"Score", "Graze", 1},
        {"Score", "ShotHit", 1},
        {"Player", "VirethMainshotAtk", 6},
        {"Player", "VirethHomingAtk", 1},
        {"Player", "VirethLaserAtk", 1},
        {"Player", "VirethChargeIncrementPerFrame", 2},
        {"Player", "VirethChargeDecrementPerFrame", 2},
        {"Player", "VirethChargeDecrementFirst", 2},
        {"Player", "VirethBombAtk", 1},
        {"Player", "MikotoMainshotAtk", 6},
        {"Player", "MikotoGalmAtk", 6},
        {"Player", "MikotoElAtk", 6},
        {"Player", "MikotoKongouAtk", 6},
        {"Player", "MikotoGalmBombAtk", 1},
        {"Player", "MikotoElBombAtk", 1},
        {"Player", "MikotoKongouBombAtk", 1},
        {"Player", "MikotoSlashAtk", 1},
        {"Logo", "LargeGear", 1},
        {"Logo", "SmallGear", 1},
        {"Logo", "WingLight", 1},
        {"Logo", "GreenEarth", 1},
        {"Logo", "EarthEffect", 1},
        {"Script", "CallInstructionLimit", 1},
        {"Script", "CallSecondsLimit", 1},
    };
    GetSettingTables().clear();
    ASSERT_TRUE(LoadSettingTableFiles(kDir + "*.tsv", kDir));
    // Nothing after a number either: the game would read past it with a word
    // on standard error. (The files are read by their full paths here, a
    // place of their own, so what is said once a place is said here.)
    testing::internal::CaptureStderr();
    for (const Read& r : reads) {
        for (int c = 0; c < r.columns; ++c) {
            try {
                GetSettingNumber(r.table, r.row, c);
            } catch (const DataError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    try {
        EXPECT_NE(GetSettingText("Version", "Version", 0), "");
    } catch (const DataError& e) {
        ADD_FAILURE() << e.what();
    }
    GetSettingTables().clear();
}
