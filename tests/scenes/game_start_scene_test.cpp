/*
 * Exercises the game start screen, where difficulty, ship and weapon or partner are picked row by
 * row, through key presses scripted by update. The play status fields are first set to a value no
 * choice takes, so each test can tell whether OK wrote them. Helpers read the call log for the lit
 * pictures of a frame. Other helpers decode the picture files themselves, to measure the opaque
 * area of a drawn picture and to read its first line of lettering back into font cells. The tests
 * check what is shown, what is written on OK, the sounds, and which screen follows and when.
 */
#include "scenes/game_start_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "core/input.h"
#include "core/play_status.h"
#include "kit/image_decode.h"
#include "scenes/scene_fixture.h"

namespace {

constexpr char kTitleBack[] = "data/graph/title/title-back-with-plate.png";
constexpr char kGameStartPlate[] = "data/graph/title_gamestart.png";
constexpr char kVirethFrame[] = "data/graph/stageframe/window_vireth.png";
constexpr char kMikotoFrame[] = "data/graph/stageframe/window_mikoto.png";
// No row writes this value, so a 7 left in a field after a run means the screen never wrote that
// field.
constexpr int kUnset = 7;

class GameStartSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Every test starts with the fields unset; the table tests repeat this after each Restart,
        // which puts back a default play status.
        MarkStatusUnset();
    }
    void MarkStatusUnset() {
        PlayStatus& status = GetPlayStatus();
        status.difficulty = status.player = status.weapon = kUnset;
    }
    // The pictures on screen after update u, by file name; of the menu items
    // (choices, row cursor, OK) only the lit ones, the current items.
    std::set<std::string> Shown(int update) const {
        std::set<std::string> out;
        for (const Drawn& d : DrawnAfter(update)) {
            const std::string name = std::filesystem::path(d.path).filename().string();
            // Menu items are told apart by their file name prefix. An item drawn dimmer than 255
            // is an unselected one and is dropped; every other picture is kept whatever its
            // brightness.
            const bool item = name.rfind("choice_", 0) == 0 || name.rfind("gamestart_", 0) == 0;
            if (!item || d.bright == 255) out.insert(name);
        }
        return out;
    }
    std::vector<int> Status() const {
        const PlayStatus& status = GetPlayStatus();
        return {status.difficulty, status.player, status.weapon};
    }
};

// A picture's pixels, read once.
const kit::DecodedImage& Picture(const std::string& path) {
    // Decoded once per path for the whole test run. A path that fails to decode is reported once,
    // and its entry stays in the map for every later call.
    static std::map<std::string, kit::DecodedImage> pictures;
    auto [it, added] = pictures.try_emplace(path);
    if (added) {
        EXPECT_TRUE(kit::DecodeImageFile(path, it->second)) << path;
    }
    return it->second;
}

// Alpha is the fourth byte of each RGBA pixel, with rows w pixels wide. There is no bounds check,
// so x and y must lie inside the picture.
bool Opaque(const kit::DecodedImage& p, int x, int y) { return p.rgba[(size_t(y) * p.w + x) * 4 + 3] != 0; }

// The lettering of our pictures is light, drawn in squares of a whole-number
// scale, with a dark outline around it.
bool Lettering(const kit::DecodedImage& p, int x, int y) {
    const uint8_t* px = &p.rgba[(size_t(y) * p.w + x) * 4];
    // Light means the brightest of red, green and blue is at least 128, so the dark outline fails
    // even where it is opaque. The alpha bar of 200 drops soft edges.
    return px[3] >= 200 && std::max({px[0], px[1], px[2]}) >= 128;
}

// The part of a picture drawn at (x, y) that is not transparent, on screen.
kit::Rect Covered(const std::string& path, int atX, int atY) {
    const kit::DecodedImage& p = Picture(path);
    // Starts inverted, with left at w and right at 0, so the first opaque pixel sets every edge. A
    // fully transparent picture keeps the inverted rect, with x1 greater than x2.
    kit::Rect r{p.w, p.h, 0, 0};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (!Opaque(p, x, y)) continue;
            // Right and bottom are exclusive, one past the last opaque pixel.
            r = {std::min(r.x1, x), std::min(r.y1, y), std::max(r.x2, x + 1), std::max(r.y2, y + 1)};
        }
    return {atX + r.x1, atY + r.y1, atX + r.x2, atY + r.y2};
}

// The first line of lettering of a picture read back into the cells of the
// font, one text row per cell row ('#' for ink): the same words give the same
// cells whatever scale they were drawn at.
std::vector<std::string> FirstLineCells(const std::string& path) {
    const kit::DecodedImage& p = Picture(path);
    auto rowLit = [&](int y) {
        for (int x = 0; x < p.w; ++x)
            if (Lettering(p, x, y)) return true;
        return false;
    };
    int top = 0;
    while (top < p.h && !rowLit(top)) ++top;
    int bottom = top;
    while (bottom < p.h && rowLit(bottom)) ++bottom;
    const int scale = (bottom - top) / 7;  // the font is seven cells high
    if (scale < 1) return {};
    // Left and right bound the ink of this first line only, searched over every column of the
    // picture.
    int left = p.w, right = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < p.w; ++x)
            if (Lettering(p, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
    std::vector<std::string> cells;
    for (int j = 0; j < 7; ++j) {
        std::string row;
        // Samples the centre of each cell. With left 10, right 40 and scale 3 the columns are 11,
        // 14, ..., 38, giving ten cells per row, and row j reads picture row top + 3j + 1.
        for (int x = left + scale / 2; x < right; x += scale) {
            row += Lettering(p, x, top + j * scale + scale / 2) ? '#' : '.';
        }
        cells.push_back(row);
    }
    return cells;
}

bool StartsWith(const std::string& path, const char* prefix) {
    // Only the file name is matched, so the folder part of the path never counts.
    return std::filesystem::path(path).filename().string().rfind(prefix, 0) == 0;
}

}  // namespace

// Through every choice of every row: the lit cursor plate and the
// descriptions under it keep a few clear rows between them, and no
// description repeats the name its selector shows.
TEST_F(GameStartSceneTest, DescriptionsKeepClearOfThePlateAndDoNotRepeatTheChoice) {
    // A press every second update walks Right, Down and Up through the rows' choices, so each
    // description should appear. The run goes to 32, so every update from 1 to 29 has its frame in
    // the log.
    const std::vector<std::pair<int, int>> presses = {
        {kKeyRight, 3},  {kKeyRight, 5}, {kKeyDown, 7},   {kKeyRight, 9},  {kKeyDown, 11}, {kKeyRight, 13},
        {kKeyRight, 15}, {kKeyUp, 17},   {kKeyRight, 19}, {kKeyDown, 21}, {kKeyRight, 23}};
    for (auto [key, update] : presses) Press(key, update);
    Run(new Scene::GameStartScene(), 32);
    std::set<std::string> descriptions;
    for (int update = 1; update < 30; ++update) {
        std::vector<Drawn> plates, choices, texts;
        for (const Drawn& d : DrawnAfter(update)) {
            // Only the lit cursor plate and lit choices are taken; descriptions are taken whether
            // lit or not.
            if (StartsWith(d.path, "gamestart_cursor") && d.bright == 255) plates.push_back(d);
            if (StartsWith(d.path, "choice_") && d.bright == 255) choices.push_back(d);
            if (StartsWith(d.path, "description_")) texts.push_back(d);
        }
        for (const Drawn& text : texts) {
            descriptions.insert(text.path);
            const kit::Rect t = Covered(text.path, text.x, text.y);
            for (const Drawn& plate : plates) {
                const kit::Rect c = Covered(plate.path, plate.x, plate.y);
                // A text and a plate that share no column cannot clash, so only spans that overlap
                // sideways are checked.
                if (t.x2 <= c.x1 || c.x2 <= t.x1) continue;
                // When apart, one of the two terms is the real gap and the other is negative; both
                // are negative when they overlap. A plate ending at y 60 and a text starting at 64
                // gives 4.
                const int clear = std::max(t.y1 - c.y2, c.y1 - t.y2);
                EXPECT_GE(clear, 3) << text.path << " after update " << update;
            }
            for (const Drawn& choice : choices) {
                // Compared as font cells, so a description that repeats the choice's name at
                // another scale still counts as a repeat.
                EXPECT_NE(FirstLineCells(text.path), FirstLineCells(choice.path))
                    << text.path << " repeats " << choice.path;
            }
        }
    }
    // Ten distinct description files means the press script reached each of them.
    EXPECT_EQ(descriptions.size(), 10u) << "every description was looked at";
}

TEST_F(GameStartSceneTest, AFreshScreenShowsTheFirstChoiceOfEveryRow) {
    Run(new Scene::GameStartScene(), 10);
    const std::set<std::string> expected = {
        "demo2.png", "title_gamestart.png", "difficulty.png", "player.png", "charge.png",
        "gamestart_cursor.png", "choice_difficulty_easy.png", "choice_player_vireth.png",
        "choice_charge_shield.png", "description_easy.png", "description_vireth.png", "player_vireth.png",
        "description_shield.png"};
    // After update 8 exactly this set is shown: each row's first choice with its description and
    // the first ship's portrait, beside the unlit pictures.
    EXPECT_EQ(Shown(8), expected);
    // The portrait (380 high) stands on the bottom-left corner; the cursor on row 0.
    for (const Drawn& d : DrawnAfter(8)) {
        // Drawn positions are top-left corners, so a 380-high portrait on the bottom of a 480-high
        // screen sits at y 100.
        const auto at = std::make_pair(d.x, d.y);
        if (d.path == "data/graph/select/player_vireth.png") {
            EXPECT_EQ(at, std::make_pair(0, 480 - 380));
        } else if (d.path == "data/graph/select/gamestart_cursor.png") {
            EXPECT_EQ(at, std::make_pair(420, 30));
        }
    }
}

TEST_F(GameStartSceneTest, ChoicesAreWrittenOnOkAndTheStageIsAskedFor) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> presses;  // key, update
        std::vector<int> status;                   // difficulty, player, weapon
        int commit;                                // the update of the OK that commits
    };
    // Status is difficulty, ship, weapon. The first row moves Right on each of the three rows and
    // commits with OK on update 13, giving {1, 1, 3}; in the second, OK on 17 only jumps to OK and
    // OK on 19 commits.
    const Case cases[] = {
        {"normal, second ship, El",
         {{kKeyRight, 1}, {kKeyDown, 3}, {kKeyRight, 5}, {kKeyDown, 7}, {kKeyRight, 9}, {kKeyDown, 11}, {kKeyZ, 13}},
         {1, 1, 3}, 13},
        {"left on easy wraps to Zavrel, right on the second ship wraps, Laser by wrapping twice, OK jumps first",
         {{kKeyLeft, 1}, {kKeyDown, 3}, {kKeyRight, 5}, {kKeyRight, 7}, {kKeyDown, 9}, {kKeyRight, 11},
          {kKeyRight, 13}, {kKeyLeft, 15}, {kKeyZ, 17}, {kKeyZ, 19}},
         {2, 0, 1}, 19},
        {"back to the first ship resets the weapon to Shield",
         {{kKeyDown, 1}, {kKeyRight, 3}, {kKeyDown, 5}, {kKeyLeft, 7}, {kKeyUp, 9}, {kKeyLeft, 11}, {kKeyZ, 13},
          {kKeyZ, 15}},
         {0, 0, 0}, 15},
        {"partners wrap within their group",
         {{kKeyDown, 1}, {kKeyRight, 3}, {kKeyDown, 5}, {kKeyRight, 7}, {kKeyRight, 9}, {kKeyRight, 11},
          {kKeyDown, 13}, {kKeyZ, 15}},
         {0, 1, 2}, 15},
        {"up from the first row reaches OK", {{kKeyUp, 1}, {kKeyZ, 3}}, {0, 0, 0}, 3},
        {"a row change and Left in one frame act on the old row",
         {{kKeyDown, 1}, {kKeyRight, 1}, {kKeyUp, 3}, {kKeyUp, 5}, {kKeyZ, 7}}, {1, 0, 0}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        MarkStatusUnset();
        for (auto [key, update] : c.presses) Press(key, update);
        // The stage's frame loads 40 updates after the commit, so the five extra updates keep that
        // load in the log.
        Run(new Scene::GameStartScene(), c.commit + 45);
        EXPECT_EQ(Status(), c.status);
        // The OK sound plays in the frame after the committing update, and it is the only sound
        // there.
        EXPECT_EQ(SoundsAfter(c.commit), std::vector<std::string>{"system_cursor_ok.wav"});
        // The stage scene starts with the frame of the chosen ship.
        EXPECT_EQ(UpdateOfLoad(c.status[1] == 0 ? kVirethFrame : kMikotoFrame), c.commit + 40);
        // -1 means the title background is never loaded, so a commit leads only to the stage.
        EXPECT_EQ(UpdateOfLoad(kTitleBack), -1);
    }
}

TEST_F(GameStartSceneTest, OkOnAChoiceRowJumpsToOkAndCommitsNothing) {
    // OK on the difficulty row moves the cursor to OK instead of committing.
    Press(kKeyZ, 1);
    Run(new Scene::GameStartScene(), 60);
    const auto shown = Shown(1);
    EXPECT_TRUE(shown.count("gamestart_ok.png"));
    // With OK current, the row plate is drawn dim and so drops out of Shown.
    EXPECT_FALSE(shown.count("gamestart_cursor.png"));
    EXPECT_EQ(SoundsAfter(1), std::vector<std::string>{"system_cursor_ok.wav"});
    // All three fields are still 7, so nothing was written.
    EXPECT_EQ(Status(), (std::vector<int>{kUnset, kUnset, kUnset}));
    EXPECT_EQ(UpdateOfLoad(kTitleBack), -1);
}

TEST_F(GameStartSceneTest, TheSecondShipShowsItsPartnerLabelAndGalm) {
    // Down to the ship row, then Right to the second ship.
    Press(kKeyDown, 1);
    Press(kKeyRight, 3);
    Run(new Scene::GameStartScene(), 12);
    const auto shown = Shown(10);
    for (const char* name : {"partner.png", "description_mikoto.png", "player_mikoto.png", "description_garm.png",
                             "choice_option_garumu.png", "choice_player_mikoto.png"}) {
        EXPECT_TRUE(shown.count(name)) << name;
    }
    // The first ship's label, portrait and descriptions are gone; the rows below change with the
    // ship.
    for (const char* name : {"charge.png", "description_vireth.png", "player_vireth.png", "description_shield.png"}) {
        EXPECT_FALSE(shown.count(name)) << name;
    }
}

TEST_F(GameStartSceneTest, LeftHeldFromBeforeTheScreenOnlyChangesTheDifficulty) {
    Hold(kKeyLeft, 1, 32);  // moves on updates 1 and 30: Zavrel, then Normal
    Run(new Scene::GameStartScene(), 34);
    const auto shown = Shown(33);
    // The ship and weapon rows keep their first choices, so the held key moved only the difficulty
    // row.
    for (const char* name : {"choice_difficulty_normal.png", "description_normal.png", "choice_player_vireth.png",
                             "description_vireth.png", "choice_charge_shield.png", "description_shield.png"}) {
        EXPECT_TRUE(shown.count(name)) << name;
    }
}

TEST_F(GameStartSceneTest, CancelReturnsToTheTitleAndWinsOverOkInTheSameFrame) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> presses;
        std::vector<int> status;
        int titleAfter;
        const char* screen = kTitleBack;  // the picture of the screen that follows
    };
    // A cancel brings the title 20 updates later (after 21 for a cancel on update 1). Once a
    // cancel or commit locks the screen, later keys change nothing. A commit is followed by the
    // stage frame 40 updates after it: after 43 for OK on 3.
    const Case cases[] = {
        {"cancel on the first row", {{kKeyX, 1}}, {kUnset, kUnset, kUnset}, 21},
        {"cancel on the ship row", {{kKeyDown, 1}, {kKeyX, 3}}, {kUnset, kUnset, kUnset}, 23},
        {"ok and cancel together on OK: written, then the title", {{kKeyUp, 1}, {kKeyZ, 3}, {kKeyX, 3}}, {0, 0, 0},
         23},
        {"locked after cancel", {{kKeyX, 1}, {kKeyUp, 4}, {kKeyZ, 6}, {kKeyX, 8}}, {kUnset, kUnset, kUnset}, 21},
        {"locked after the commit: the stage follows", {{kKeyUp, 1}, {kKeyZ, 3}, {kKeyX, 5}}, {0, 0, 0}, 43,
         kVirethFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        MarkStatusUnset();
        for (auto [key, update] : c.presses) Press(key, update);
        // Anything written to stderr during the run is captured and thrown away.
        testing::internal::CaptureStderr();
        Run(new Scene::GameStartScene(), c.titleAfter + 2);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(UpdateOfLoad(c.screen), c.titleAfter);
    }
}

TEST_F(GameStartSceneTest, ANewVisitStartsFromTheFirstChoices) {
    Press(kKeyRight, 1);  // Normal
    Press(kKeyX, 3);      // the title after update 23
    Press(kKeyZ, 25);     // Start: this screen again after update 45
    Run(new Scene::GameStartScene(), 50);
    // nth 1 is the plate's second load, made when this screen starts again after the title.
    ASSERT_EQ(UpdateOfLoad(kGameStartPlate, 1), 45);
    EXPECT_TRUE(Shown(48).count("choice_difficulty_easy.png"));
    EXPECT_TRUE(Shown(48).count("description_easy.png"));
}
