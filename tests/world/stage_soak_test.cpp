// Seeded random play: the pools stay consistent every frame, the controlee stack
// stays empty, and the same seed and buttons give the same world frame by frame.
#include <bit>
#include <cstdint>
#include <set>
#include <vector>

#include "world/stage_fixture.h"

namespace {

// FNV-1a over the words of the world's state.
class StateHash {
public:
    // Feeds the word in one byte at a time, lowest byte first: each byte is xored in and the value
    // is then multiplied by the FNV prime, wrapping modulo 2^64. The same words in the same order
    // always give the same value, and a single changed byte changes it.
    void Add(uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            value_ ^= (word >> (8 * i)) & 0xFF;
            value_ *= 0x100000001b3ull;
        }
    }
    // bit_cast hashes the exact bits of the double, so a position that differs only in its last
    // bit, or 0.0 against -0.0, gives a different hash.
    void Add(double d) { Add(std::bit_cast<uint64_t>(d)); }
    void Add(const Object& o) {
        // The cast through uint32_t keeps a negative id from sign-extending: -1 is hashed as
        // 0xFFFFFFFF, not with all 64 bits set.
        Add(static_cast<uint64_t>(static_cast<uint32_t>(o.GetId())));
        const Vec2 p = o.GetPosition();
        Add(p.x);
        Add(p.y);
        Add(static_cast<uint64_t>(static_cast<uint32_t>(o.GetHitRadius())));
    }
    uint64_t Value() const { return value_; }

private:
    // The 64-bit FNV-1a start value; Run makes a fresh StateHash each frame, so each frame's hash
    // stands on its own.
    uint64_t value_ = 0xcbf29ce484222325ull;
};

// Each object must appear exactly once across the live and free lists, live ones in play, free
// ones out of play and dead, and together they must cover the pool. For a pool of 120 with 30
// live, that means 90 on the free list. The shared set is what catches an object that is on both
// lists.
template <class T>
void ExpectConsistent(ObjectPool<T>& pool, const char* name) {
    std::set<const T*> seen;
    for (const T* o : pool.GetLive()) {
        EXPECT_TRUE(seen.insert(o).second) << name << ": an object twice";
        EXPECT_TRUE(pool.IsInPlay(o)) << name;
    }
    for (const T* o : pool.GetFree()) {
        EXPECT_TRUE(seen.insert(o).second) << name << ": an object twice";
        EXPECT_FALSE(pool.IsInPlay(o)) << name;
        EXPECT_TRUE(o->IsDead()) << name << ": a free object alive";
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(pool.GetSize())) << name;
}

template <class T>
void HashPool(StateHash& h, ObjectPool<T>& pool) {
    // The live count goes in first so the four pools, hashed one after another, cannot run
    // together: an object at the end of one pool does not hash the same as that object at the
    // start of the next.
    h.Add(static_cast<uint64_t>(pool.GetLive().size()));
    for (const T* o : pool.GetLive()) h.Add(*o);
}

class StageSoakTest : public StageEnemyTest {
protected:
    // A uniform integer 0..n-1 from the kit's seeded random source.
    static int R(int n) { return kit::Rand(n - 1); }
    // Quarter steps: Coord(384) draws R(1536), which is 0..1535, and gives 0 to 383.75.
    static double Coord(int n) { return R(n * 4) / 4.0; }

    void SpawnSomething() {
        // Position and velocity are drawn before the switch, even for cases that ignore them, so
        // every call takes the same first draws from the seeded source.
        const Vec2 p{Coord(384), Coord(448)};
        // R(81) gives 0..80, so each component runs from -4.0 to 4.0 in steps of 0.1.
        const Vec2 v{(R(81) - 40) / 10.0, (R(81) - 40) / 10.0};
        // Cases 0 to 3 make round bullets a third of all spawns, and 11 is the only value that
        // reaches default. Any spawn can return null when its pool is full, so each result is
        // checked before use.
        switch (R(12)) {
            case 0:
            case 1:
            case 2:
            case 3:
                if (Object_Bullet* b = EnemyBullet(p.x, p.y, static_cast<int8_t>(R(8)))) {
                    b->SetStaysInArea(false);
                    b->SetVelocityVector(v);
                }
                break;
            case 4:
                if (Object_Bullet* b = EnemyLaser(p.x, p.y, R(12), R(400), R(2048) - 1024)) {
                    b->SetStaysInArea(false);
                    b->SetVelocityVector(v);
                }
                break;
            case 5:
                if (Object_Bullet* b = EnemyBullet(p.x, p.y)) b->SetEnemyHoming(R(512), R(20));
                break;
            case 6:
                // back() on an empty list is undefined, hence the check before the last live enemy
                // is taken as the parent.
                if (!world->GetEnemies().GetLive().empty()) {
                    Object_Enemy* parent = world->GetEnemies().GetLive().back();
                    if (Object_Bullet* b = world->NewBullet(R(40), R(40), 2, false, 1, parent)) b->SetVelocityVector(v);
                }
                break;
            case 7:
                if (Object_Enemy* e = Enemy(p.x, p.y)) e->SetVelocityVector(v);
                break;
            case 8:
                if (Object_Bullet* s = PlayerShot(p.x, p.y, R(60))) {
                    s->SetCancelsBullets(R(2) == 0);
                    s->SetCancelProof(R(2) == 0);
                    s->SetGaugeShot(R(2) == 0);
                    s->AddMover(std::make_unique<Mover_Disappear>(R(30)));
                }
                break;
            case 9:
                // Beams start at y 448, the bottom of the range Coord(448) draws from. Half of
                // them take the angle -512, which the enemy beam tests use to reach a target
                // straight above.
                if (Object_Bullet* s = PlayerShot(p.x, 448, R(10))) {
                    s->SetLaser(R(20), R(600), R(2) ? -512 : R(2048) - 1024);
                    s->SetCancelsBullets(true);
                    s->AddMover(std::make_unique<Mover_Disappear>(R(20)));
                }
                break;
            case 10:
                world->NewItem(p.x, p.y, R(4), R(2) == 0);
                break;
            default:
                // A new boss is made only when none is active or the current one is dead, so a
                // living boss is not started again on every draw of 11.
                if (!world->bossActive || world->GetBoss().IsDead()) world->NewBoss(p.x, 100, NameId("blob"), {});
                break;
        }
    }

    // Frames of random play; the hashes of the world after each.
    std::vector<uint64_t> Run(uint32_t seed, int frames) {
        // Ids go into the hash, so the registry is reset before each run to make both runs hand
        // out the same ids.
        ObjectRegistry::ResetForTests();
        kit::SeedRandom(seed);
        ResetInput();
        SetDefaultKeyConfig();
        GetPlayStatus().ResetForNewGame();
        // Small pools of 20 enemies, 40 items, 120 enemy bullets and 30 player shots, so up to
        // seven spawns a frame soon exhaust them.
        MakeStage({20, 40, 120, 30});
        services.talkRunning = false;
        static constexpr int kKeys[] = {kKeyZ, kKeyC, kKeyLeftShift, kKeyUp, kKeyDown, kKeyLeft, kKeyRight};
        std::vector<uint64_t> hashes;
        for (int f = 0; f < frames; ++f) {
            const int spawns = R(8);
            for (int i = 0; i < spawns; ++i) SpawnSomething();
            // One frame in 100 toggles the talk and one in 400 clears the world, which also puts
            // the frame count back to 0.
            if (R(100) == 0) services.talkRunning = !services.talkRunning;
            if (R(400) == 0) world->Clear();
            // All 256 keys are released first so nothing stays held from the last frame; each of
            // the seven keys is then down with a chance of one in three.
            std::fill_n(kit.keys, 256, 0);
            for (int k : kKeys) kit.keys[k] = R(3) == 0;
            UpdateInput();
            world->Update();

            ExpectConsistent(world->GetEnemies(), "enemies");
            ExpectConsistent(world->GetItems(), "items");
            ExpectConsistent(world->GetEnemyBullets(), "enemy bullets");
            ExpectConsistent(world->GetPlayerShots(), "player shots");
            EXPECT_EQ(GetControleeStackSize(), 0u);
            // On the first failing frame the run names that frame and stops, returning fewer
            // hashes than were asked for, which the caller's size check then reports.
            if (HasFailure()) {
                ADD_FAILURE() << "at frame " << f;
                break;
            }

            StateHash h;
            h.Add(static_cast<uint64_t>(world->frame));
            h.Add(ship->GetPosition().x);
            h.Add(ship->GetPosition().y);
            h.Add(static_cast<uint64_t>(ship->GetState()));
            const PlayStatus& ps = GetPlayStatus();
            // Counters go through uint32_t for the same reason as ids.
            for (int32_t v : {ps.score, ps.lives, ps.bombs, ps.power, ps.grazes, ps.cancelledBullets})
                h.Add(static_cast<uint64_t>(static_cast<uint32_t>(v)));
            HashPool(h, world->GetEnemies());
            HashPool(h, world->GetItems());
            HashPool(h, world->GetEnemyBullets());
            HashPool(h, world->GetPlayerShots());
            hashes.push_back(h.Value());
        }
        return hashes;
    }
};

}  // namespace

TEST_F(StageSoakTest, PoolsStayConsistentAndTheSameSeedPlaysTheSame) {
    // Both runs use one seed; the size check stops here if the first run broke off early.
    const std::vector<uint64_t> first = Run(2026, 1500);
    ASSERT_EQ(first.size(), 1500u);
    const std::vector<uint64_t> second = Run(2026, 1500);
    ASSERT_EQ(second.size(), first.size());
    // Comparing frame by frame names the first frame at which the two runs part.
    for (size_t f = 0; f < first.size(); ++f) ASSERT_EQ(first[f], second[f]) << "frame " << f;
    // A different seed plays differently, so the hash does see the world.
    EXPECT_NE(Run(7, 50), std::vector<uint64_t>(first.begin(), first.begin() + 50));
}
