// The same seed and the same input give the same play: stage 1 of the game's
// own data, played twice by the seeded bot from a fresh start, passes through
// the same state at every 60th update to its end. A third run with another
// seed must part from the first somewhere, or the digest would prove nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "e2e/bot_run_fixture.h"
#include "e2e/world_hash.h"

namespace {

using Scene::StageScene;

constexpr int kBudget = 14000;
constexpr int kEvery = 60;

class DeterminismTest : public BotRunTest {
protected:
    // The digests at every 60th update, until the stage is cleared (the bot
    // takes the continues) or the game is over. With against, the run stops at the first digest that
    // differs from the one at the same place there.
    std::vector<uint64_t> Digests(uint32_t seed, const std::vector<uint64_t>* against = nullptr) {
        std::vector<uint64_t> out;
        PlayStage(1, seed, kBudget, [&](int update, StageScene* scene) {
            if (!scene) return true;
            if (update % kEvery == 0) {
                out.push_back(HashPlayState(*scene));
                const size_t i = out.size() - 1;
                if (against && (i >= against->size() || (*against)[i] != out[i])) return true;
            }
            return scene->state() == StageScene::kStageClear;
        });
        return out;
    }
};

TEST_F(DeterminismTest, TheSameSeedReplaysAWholeStage) {
    const std::vector<uint64_t> first = Digests(7);
    // A stage lasts over 9,000 updates.
    ASSERT_GT(first.size(), 150u);
    Reload();
    const std::vector<uint64_t> second = Digests(7);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(second[i], first[i]) << "the runs parted by update " << (i + 1) * kEvery;

    Reload();
    const std::vector<uint64_t> other = Digests(8, &first);
    EXPECT_NE(other, first) << "another seed played exactly the same stage";
}

}  // namespace
