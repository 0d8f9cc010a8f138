/*
 * Checks the sound data: the effect and music tables hold each listed key once, every effect file
 * decodes to a clip with frames, and every music file opens as a Vorbis stream at the mix rate
 * with its loop frame inside the file. Rows and Bytes read paths relative to the source directory,
 * and Bytes adds a failure naming the path when a read fails. The last test reads one piece whole
 * without looping, then again with looping, and compares what comes after the end with the file
 * from the loop frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "kit/kit.h"
#include "kit/sdl/audio_source.h"

namespace {

// Rows of a sound table: key and the cells after it (comments skipped).
std::map<std::string, std::vector<std::string>> Rows(const std::string& path) {
    std::ifstream in(std::string(ORVENNA_SOURCE_DIR) + "/" + path);
    std::map<std::string, std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '/') continue;
        std::stringstream cells(line);
        std::string key, cell;
        // The first cell is the key; the cells of a key that appears on more than one line all
        // gather under that one key.
        std::getline(cells, key, '\t');
        while (std::getline(cells, cell, '\t')) rows[key].push_back(cell);
    }
    return rows;
}

std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(kit::ReadWholeFile(std::string(ORVENNA_SOURCE_DIR) + "/" + path, bytes)) << path;
    return bytes;
}

}  // namespace

TEST(SoundData, EveryEffectKeyTheGameAsksForHasALoadableFile) {
    const auto rows = Rows("data/se/se.tsv");
    for (const char* key :
         {"POWERUP", "ITEM", "EXTEND", "GRAZE", "ENEMY_DEAD", "ENEMY_HIT1", "ENEMY_HIT2", "ENEMY_CHARGE", "PLAYER_DEAD",
          "PLAYER_OVERHEAT", "PLAYER_SHOT_MAIN1", "PLAYER_SHOT_CHARGE", "PLAYER_SHOT_BOMB1", "PLAYER_SHOT_BOMB2",
          "PLAYER_SHOT_LIMIT_START", "PLAYER_SHOT_LIMIT_GARM", "PLAYER_SHOT_LIMIT_KONGOU_WAVE",
          "PLAYER_SHOT_LIMIT_KONGOU_SLASH", "SLASH", "WARP", "MOTER", "SYSTEM_CURSOR_MOVE", "SYSTEM_CURSOR_OK",
          "SYSTEM_CURSOR_CANCEL", "SYSTEM_CURSOR_CANSEL", "SYSTEM_CANSEL", "SYSTEM_PAUSE"}) {
        EXPECT_EQ(rows.count(key), 1u) << key;
    }
    for (const auto& [key, cells] : rows) {
        // Only cells[0], the file name, is read here.
        ASSERT_GE(cells.size(), 2u) << key;
        std::string error;
        auto clip = kit::sdl::DecodeClip(Bytes("data/se/" + cells[0]), error);
        ASSERT_NE(clip, nullptr) << key << ": " << error;
        EXPECT_GT(clip->frames(), 0) << key;
    }
}

TEST(SoundData, EveryPieceOfMusicStreamsAndLoopsInsideItself) {
    const auto rows = Rows("bgm/bgm.tsv");
    for (const char* key : {"Title", "Gameover", "Stage1", "Stage2", "Stage3", "Boss"}) EXPECT_EQ(rows.count(key), 1u) << key;
    for (const auto& [key, cells] : rows) {
        ASSERT_EQ(cells.size(), 3u) << key;  // file, loop frame, title
        std::string error;
        auto stream = kit::sdl::VorbisStream::Open(Bytes("bgm/" + cells[0]), error);
        ASSERT_NE(stream, nullptr) << key << ": " << error;
        EXPECT_EQ(stream->sourceRate(), kit::sdl::kMixRate) << key;
        // The loop frame must lie strictly before the last frame, or looping would jump past the
        // end.
        EXPECT_LT(std::stoll(cells[1]), stream->totalFrames()) << key;
    }
}

// The streamed loop lands on the loop frame exactly: after the end of the
// file, the output is the file again from that frame.
TEST(SoundData, StreamedLoopIsSampleExact) {
    std::string error;
    auto once = kit::sdl::VorbisStream::Open(Bytes("bgm/gameover.ogg"), error);
    ASSERT_NE(once, nullptr) << error;
    const int64_t total = once->totalFrames();
    // Two floats per frame, as the indexing below assumes.
    std::vector<float> whole(static_cast<size_t>(total) * 2);
    ASSERT_EQ(once->Read(whole.data(), static_cast<int>(total), false, 0), total);

    const int64_t loop = 12345;
    auto looping = kit::sdl::VorbisStream::Open(Bytes("bgm/gameover.ogg"), error);
    const int extra = 5000;
    std::vector<float> out(static_cast<size_t>(total + extra) * 2);
    ASSERT_EQ(looping->Read(out.data(), static_cast<int>(total + extra), true, loop), total + extra);
    // out[total*2 + i] must match whole[loop*2 + i]: for i = 0, the first float after the end
    // matches the first float of frame 12345, over 5000 frames (10000 floats).
    for (int i = 0; i < extra * 2; ++i) {
        ASSERT_NEAR(out[static_cast<size_t>(total * 2 + i)], whole[static_cast<size_t>(loop * 2 + i)], 1e-4f) << i;
    }
    // Rewound, it starts over from the first frame.
    looping->Rewind();
    // With the same loop settings, 100 frames (200 floats) now match the start of the file.
    ASSERT_EQ(looping->Read(out.data(), 100, true, loop), 100);
    for (int i = 0; i < 200; ++i) ASSERT_NEAR(out[static_cast<size_t>(i)], whole[static_cast<size_t>(i)], 1e-4f);
}
