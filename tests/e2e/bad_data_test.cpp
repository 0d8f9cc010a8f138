// The whole program meeting a broken data tree: each row links the game's
// own data into a fresh folder, breaks one thing, and runs the real start-up
// on the headless kit, pressing OK now and then so that the game walks from
// the title into stage 1. What the program promises for the fault is checked
// on its exit status and on what it wrote: its message boxes are echoed to
// standard error at exit, beside the log lines.
//
// Each row runs in a re-executed child process, so the caches and tables a
// run leaves behind never reach another row, and a fatal data error (which
// ends the program) or a crash is seen from outside.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/archive_setup.h"
#include "core/archive_writer.h"
#include "core/input.h"
#include "kit/headless/headless.h"
#include "program/startup.h"
#include "support/archive_patch.h"
#include "support/output_checks.h"
#include "support/source_tree.h"
#include "support/test_dirs.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = ORVENNA_SOURCE_DIR;

// The child's kit and folder: read by the exit handler, freed at exit.
kit::headless::HeadlessBackend* g_kit = nullptr;
std::unique_ptr<ScopedTempDir> g_tree;
int g_stageMusicPump = 0;  // when stage 1's music was first loaded: play had begun

void EchoBoxesAtExit() {
    for (const kit::headless::Box& box : g_kit->boxes) {
        std::fprintf(stderr, "box [%s] %s\n", box.caption.c_str(), box.wholeText.c_str());
    }
    if (g_stageMusicPump != 0) std::fprintf(stderr, "stage 1 music from pump %d\n", g_stageMusicPump);
    std::fprintf(stderr, "pumps %d\n", g_kit->pumps);
}

void NoteStageMusic(int pump) {
    if (g_stageMusicPump != 0) return;
    for (const auto& [handle, sound] : g_kit->sounds()) {
        if (sound.path == "bgm/stage1.ogg") g_stageMusicPump = pump;
    }
}

// The working folder: every file of the game's data a link to the source
// tree, so a row's edits replace a link with a file of its own and never
// write through to the source.
class DataTree {
public:
    explicit DataTree(const ScopedTempDir& dir) : root_(dir.path()) {}

    void LinkFolder(const std::string& relative) const { LinkSourceFolder(root_.string(), relative); }
    void Write(const std::string& relative, const std::string& content) const {
        Remove(relative);
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << content;
    }
    void Append(const std::string& relative, const std::string& text) const {
        Write(relative, ReadSourceFile(relative) + text);
    }
    void Remove(const std::string& relative) const { fs::remove(root_ / relative); }
    // The source file with its first `from` replaced by `to`.
    void Replace(const std::string& relative, const std::string& from, const std::string& to) const {
        Write(relative, ReplacedSourceFile(relative, from, to));
    }

private:
    fs::path root_;
};

// The data folder packed as the game ships it, the way tools/pack_archive does.
std::vector<uint8_t> PackedData() {
    DxaPackOptions options;
    options.keyString = ArchiveKeyString();
    options.compression = DxaCompression::Never;
    std::vector<uint8_t> archive;
    const std::string problem = DxaPackFolder((kSource / "data").string(), options, archive);
    if (!problem.empty()) throw std::runtime_error(problem);
    return archive;
}

void WriteArchive(const DataTree& tree, std::vector<uint8_t> bytes) {
    tree.Write("data.dat", std::string(bytes.begin(), bytes.end()));
}

// The packed data cut to keep(size) bytes, alone in the folder.
std::function<void(const DataTree&)> CutArchive(size_t (*keep)(size_t)) {
    return [keep](const DataTree& tree) {
        std::vector<uint8_t> bytes = PackedData();
        bytes.resize(keep(bytes.size()));
        WriteArchive(tree, bytes);
    };
}

struct BrokenTree {
    const char* name;
    std::function<void(const DataTree&)> breakIt;
    bool linkData;      // false: the row lays out the tree itself
    int closeAtPump;    // the window closes here if the program is still running
    int exitCode;       // 0: the program goes on and runs until the window closes
    std::vector<std::string> shown;      // each in the boxes or the log
    std::vector<std::string> notShown;   // none of these
};

void PrintTo(const BrokenTree& row, std::ostream* out) { *out << row.name; }

// Start-up takes a score of pumps; OK every 30 frames then passes the title
// and the selection screen (two OKs) into stage 1, whose music starts near
// pump 133. By pump 900 the stage has played some 770 frames: its first
// drones (frame 600) have come and fired.
constexpr int kOkEvery = 30;
constexpr int kMenus = 120;
constexpr int kStagePlayed = 900;
constexpr char kInStage[] = "stage 1 music from pump";

// A cut archive is passed over, named with what is wrong with it, and the
// game cannot start without its scripts.
const std::vector<std::string> kArchiveSkipped = {
    "/data.dat skipped: tables block of ", " runs past the end of the file (",
    "box [Failed to initialise the script engine.] SCRIPT FILE ERROR: cannot open data/script/common.lua"};

std::vector<BrokenTree> Rows() {
    const std::string scriptBox = "box [Failed to initialise the script engine.] ";
    const std::string dataBox = "box [Data error] ";
    const std::string enemyBox = "box [ERROR] enemy 'data/enemy/drone.lua' could not be loaded.\n";
    // The talk before the first boss, brought forward to frame 1 so that a
    // row need not play the whole stage.
    auto talkAtOnce = [](const DataTree& t) {
        t.Replace("data/stage/stage1.csv", "0,BGM,Stage1", "0,BGM,Stage1\n1,CALL,EventTalk,stage1_warden");
    };
    return {
        // The game's own data plays into stage 1 without a word of complaint.
        {"WholeTree", [](const DataTree&) {}, true, kStagePlayed, 0, {kInStage},
         {"box [", "skipped", "image data/", "left out", "が見つかりません", "SCRIPT", "traceback", "is read as"}},

        // Setting tables, read by the title's logo.
        {"MissingSettingTable", [](const DataTree& t) { t.Remove("data/setting/Logo.tsv"); }, true, kMenus, 1,
         {dataBox + "data/setting/Logo.tsv: column 0 of row \"", "in setting table \"Logo\": the table was not loaded"},
         {}},
        {"MissingSettingRow",
         [](const DataTree& t) { t.Replace("data/setting/Logo.tsv", "WingLight\t0.05\n", ""); }, true, kMenus, 1,
         {dataBox + "data/setting/Logo.tsv: column 0 of row \"WingLight\" in setting table \"Logo\": the row is "
                    "missing"},
         {}},
        {"MalformedSettingCell",
         [](const DataTree& t) { t.Replace("data/setting/Logo.tsv", "LargeGear\t0.004", "LargeGear\to.004"); }, true,
         kMenus, 1,
         {dataBox + "data/setting/Logo.tsv:2: column 0 of row \"LargeGear\" in setting table \"Logo\" is \"o.004\", "
                    "not a decimal number"},
         {}},
        // The number at the start of a cell counts, as in every table; the rest is said.
        {"SettingCellWithTextAfterItsNumber",
         [](const DataTree& t) { t.Replace("data/setting/Logo.tsv", "LargeGear\t0.004", "LargeGear\t0.0o4"); }, true,
         kMenus, 0,
         {"data/setting/Logo.tsv:2: the number cell \"0.0o4\" is read as 0.0; what follows the number is ignored"},
         {"box ["}},

        // Graphics and sound tables, read at start-up.
        {"GraphicDefinitionBadCell",
         [](const DataTree& t) {
             t.Replace("data/graph/define/auto/bosses.tx", "enemy7,MoveStop,66,0,", "enemy7,MoveStop,66,O,");
         },
         true, kMenus, 1, {dataBox + "data/graph/define/auto/bosses.tx:5: cell 4 \"O\" is not a number"}, {}},
        {"BadSoundEffectRow",
         [](const DataTree& t) { t.Replace("data/se/se.tsv", "POWERUP\tpowerup.wav\t80", "POWERUP\tpowerup.wav\tx"); },
         true, kMenus, 1, {dataBox + "data/se/se.tsv:2: the volume \"x\" is not a whole number"}, {}},
        {"BadMusicRow",
         [](const DataTree& t) { t.Replace("bgm/bgm.tsv", "stage1.ogg\t75600", "stage1.ogg\tS75600"); }, true,
         kMenus, 1, {dataBox + "bgm/bgm.tsv:3: the loop frame \"S75600\" is not a whole number"}, {}},
        {"MissingImage", [](const DataTree& t) { t.Remove("data/graph/title/title-back-with-plate.png"); }, true,
         kMenus, 0, {"image data/graph/title/title-back-with-plate.png: missing or empty"}, {"box ["}},

        // Scripts: start-up, enemies, the stage's own.
        {"StartupScriptSyntaxError", [](const DataTree& t) { t.Append("data/script/system.lua", "local = 1\n"); },
         true, kMenus, 1, {scriptBox + "SCRIPT SYNTAX ERROR: " + SourceLine("data/script/system.lua", "") + " "},
         {"Data error"}},
        {"EmptyStartupScript", [](const DataTree& t) { t.Write("data/script/system.lua", ""); }, true, kMenus, 1,
         {scriptBox + "SCRIPT FILE ERROR: data/script/system.lua is empty"}, {}},
        // A broken enemy is left out; the game goes on without it.
        {"EmptyEnemyScript", [](const DataTree& t) { t.Write("data/enemy/drone.lua", ""); }, true, kMenus, 0,
         {enemyBox + "SCRIPT FILE ERROR: data/enemy/drone.lua is empty"}, {}},
        {"EnemyScriptSyntaxError",
         [](const DataTree& t) { t.Replace("data/enemy/drone.lua", "function main()", "function main("); }, true,
         kMenus, 0, {enemyBox + "SCRIPT SYNTAX ERROR: data/enemy/drone.lua:"}, {}},
        // The drones of stage 1 come from frame 600; each asks for its shot's
        // sound effect at once and then fails, the game going on. The debug
        // line that says so is written only when asked for.
        {"MissingSoundKeyAScriptAsksFor",
         [](const DataTree& t) {
             t.Replace("data/se/se.tsv", "ENEMY_SHOT1\t", "/ ENEMY_SHOT1\t");
             setenv("ORVENNA_DEBUG", "1", 1);
         },
         true,
         kStagePlayed, 0, {"playSE 'ENEMY_SHOT1' が見つかりません。", kInStage}, {"box ["}},
        {"EnemyScriptRuntimeError",
         [](const DataTree& t) { t.Replace("data/enemy/drone.lua", "  SetVelocity(0, 3)\n", "  SetVelocty(0, 3)\n"); },
         true, kStagePlayed, 0,
         {SourceLine("data/enemy/drone.lua", "  SetVelocity(0, 3)\n") + " attempt to call global 'SetVelocty'",
          "stack traceback:", kInStage},
         {"box ["}},
        {"StageScriptSyntaxError",
         [](const DataTree& t) { t.Write("data/stage/stage1.lua", "function Gate(after)\n  return (\nend\n"); },
         true, kStagePlayed, 0, {"stage script: SCRIPT SYNTAX ERROR: data/stage/stage1.lua:", kInStage},
         {"box ["}},

        // The stage timeline and the talk files.
        {"TimelineUnknownKeyword",
         [](const DataTree& t) { t.Replace("data/stage/stage1.csv", "0,BGM,Stage1", "0,BMG,Stage1"); }, true,
         kStagePlayed, 0, {"data/stage/stage1.csv:4: unknown keyword \"BMG\"; the line is left out"},
         {"box [", kInStage}},
        {"TimelineShortLine",
         [](const DataTree& t) { t.Replace("data/stage/stage1.csv", "0,BGM,Stage1", "0,BGM"); }, true, kStagePlayed,
         0, {"data/stage/stage1.csv:4: BGM has too few arguments; the line is left out"}, {"box [", kInStage}},
        {"TimelineMalformedFrame",
         [](const DataTree& t) { t.Replace("data/stage/stage1.csv", "\n600,ENEMY,drone", "\nb00,ENEMY,drone"); }, true,
         kStagePlayed, 1, {dataBox + "data/stage/stage1.csv:8: the frame \"b00\" is not a whole number"}, {}},
        {"TalkUnknownCommand",
         [talkAtOnce](const DataTree& t) {
             t.Replace("data/event/stage1_warden_vireth.csv", "\nWAITKEY\n", "\nWAITKYE\n");
             talkAtOnce(t);
         },
         true, kStagePlayed, 0,
         {"data/event/stage1_warden_vireth.csv:11: unknown keyword \"WAITKYE\"; the line is left out", kInStage},
         {"box ["}},
        {"TalkMalformedNumber",
         [talkAtOnce](const DataTree& t) {
             t.Replace("data/event/stage1_warden_vireth.csv", "AUTOSKIP,300", "AUTOSKIP,O300");
             talkAtOnce(t);
         },
         true, kStagePlayed, 1,
         {dataBox + "data/event/stage1_warden_vireth.csv:4: AUTOSKIP: \"O300\" is not a whole number"}, {}},
        {"TalkNumberWithTextAfterIt",
         [talkAtOnce](const DataTree& t) {
             t.Replace("data/event/stage1_warden_vireth.csv", "AUTOSKIP,300", "AUTOSKIP,3OO");
             talkAtOnce(t);
         },
         true, kStagePlayed, 0,
         {"data/event/stage1_warden_vireth.csv:4: the number cell \"3OO\" is read as 3; what follows the number is "
          "ignored",
          kInStage},
         {"box ["}},

        // Only the archive, no data folder: whole, it stands in for the folder.
        {"WholeArchive", [](const DataTree& t) { WriteArchive(t, PackedData()); }, false, kMenus, 0, {},
         {"box [", "skipped", "image data/", "SCRIPT"}},
        {"ArchiveCutByOneByte", CutArchive([](size_t size) { return size - 1; }), false, kMenus, 1, kArchiveSkipped,
         {}},
        {"ArchiveCutInHalf", CutArchive([](size_t size) { return size / 2; }), false, kMenus, 1, kArchiveSkipped, {}},
        {"ArchiveCutInsideItsHeader", CutArchive([](size_t) { return size_t{10}; }), false, kMenus, 1,
         {"/data.dat skipped: ", scriptBox + "SCRIPT FILE ERROR: cannot open data/script/common.lua"}, {}},
        // An enemy whose name climbs out of the archive, to a script of the
        // attacker's beside the data: the archive is passed over, named, and
        // the game plays from the data folder instead.
        {"ArchiveEntryNameLeavesTheArchive",
         [](const DataTree& t) {
             std::vector<uint8_t> bytes = PackedData();
             const DxaKey key = DxaMakeKey(ArchiveKeyString());
             DxaScramble(bytes, 0, key);
             PatchEntryName(bytes, "boss_leviathan.lua", "../../evil.lua");
             DxaScramble(bytes, 0, key);
             WriteArchive(t, bytes);
             t.Write("evil.lua", "error('evil.lua ran')\n");
         },
         true, kMenus, 0, {"/data.dat skipped: entry name \"../../evil.lua\" holds a path separator"},
         {"evil.lua ran", "box ["}},

        // An enemy script that never yields is stopped at the shipped limit,
        // reported, and the stage plays on until the window closes.
        {"EnemyScriptNeverYields",
         [](const DataTree& t) {
             t.Replace("data/enemy/drone.lua", "function main()\n", "function main()\n  while true do end\n");
         },
         true, kStagePlayed, 0,
         // The loop stands where the body's first line stood.
         {"script error (dropped): " + SourceLine("data/enemy/drone.lua", "  SetVelocity(0, 3)\n") +
              " the call ran past 10000000 instructions without returning to the game",
          kInStage},
         {"box ["}},
    };
}

[[noreturn]] void RunGameOn(const BrokenTree& row) {
    g_tree = std::make_unique<ScopedTempDir>();
    const DataTree tree(*g_tree);
    if (row.linkData) {
        tree.LinkFolder("data");
        tree.LinkFolder("bgm");
    }
    row.breakIt(tree);
    setenv("ORVENNA_SCREEN", "window", 1);
    g_kit = &kit::headless::Install();
    g_kit->logCalls = false;
    g_kit->closeAfterPumps = row.closeAtPump;
    g_kit->onPump = [](int pump) {
        if (pump == 1) kit::SeedRandom(1);
        NoteStageMusic(pump);
        g_kit->keys[kKeyZ] = pump % kOkEvery == 0;
    };
    std::atexit(EchoBoxesAtExit);
    std::exit(RunProgram(DefaultStartupSteps()));
}

class BadData : public ::testing::TestWithParam<BrokenTree> {};

}  // namespace

TEST_P(BadData, GivesThePromisedOutcome) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const BrokenTree& row = GetParam();
    std::vector<::testing::Matcher<const std::string&>> checks = OutputChecks(row.shown, row.notShown);
    // A program that goes on after the fault runs until the window closes;
    // one that ends on it never gets there.
    const std::string ranToTheClose = "pumps " + std::to_string(row.closeAtPump) + "\n";
    if (row.exitCode == 0) {
        checks.push_back(::testing::HasSubstr(ranToTheClose));
    } else {
        checks.push_back(::testing::Not(::testing::HasSubstr(ranToTheClose)));
    }
    EXPECT_EXIT(RunGameOn(row), ::testing::ExitedWithCode(row.exitCode), ::testing::AllOfArray(checks));
}

INSTANTIATE_TEST_SUITE_P(Trees, BadData, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<BrokenTree>& info) { return info.param.name; });
