/*
 * Keeps one process-wide PlayStatus and applies the scoring rules to it. Each item, kill, graze
 * and cancel bumps its counter; these and shot hits then add an amount read from the Score
 * settings through AddScore, which also raises the high score.
 */
#include "core/play_status.h"

#include <algorithm>

#include "core/name_id.h"
#include "core/sound.h"

namespace {

constexpr NameId kItemSound{"ITEM"};
constexpr NameId kExtendSound{"EXTEND"};

}  // namespace

PlayStatus& GetPlayStatus() {
    static PlayStatus status;
    return status;
}

// Example: power 120 is past 100 but not 170, so the level is 3.
int PlayStatus::GetPowerLevel() const {
    if (power >= 250) return 5;
    if (power >= 170) return 4;
    if (power >= 100) return 3;
    if (power >= 50) return 2;
    if (power >= 20) return 1;
    return 0;
}

void PlayStatus::SetLives(int n) {
    // Only a loss counts: with player 1 and 3 bombs the bombs stay at 3, while with player 0 they
    // drop to 2.
    if (n < lives && (player == 0 || bombs < 2)) bombs = 2;
    lives = n;
}

void PlayStatus::ResetForNewGame() {
    kills = counter1 = counter2 = cancelledBullets = grazes = continuesUsed = items = 0;
    score = 0;
    // Clamps a negative high score to 0 and otherwise keeps it across games; player, weapon,
    // difficulty and stage are left as chosen.
    highScore = std::max(highScore, 0);
    lives = 2;
    bombs = 2;
    power = 0;
    pointItems = 0;
}

void PlayStatus::Continue() {
    ++continuesUsed;
    score = 0;
    highScore = std::max(highScore, 0);
    lives = 2;
    bombs = 2;
    pointItems = 0;
    power = kMaxPower;
}

void PlayStatus::CollectItem(int kind) {
    // A life item plays only the extend sound; every other kind plays the item sound.
    PlaySEByKey(kind == kItemLife ? kExtendSound : kItemSound);
    switch (kind) {
        case kItemPower:
            power = std::clamp(power + 1, 0, kMaxPower);
            break;
        case kItemPoint:
            ++pointItems;
            // Each 1000th point item calls SetLives with a higher count, which leaves bombs alone.
            if (pointItems % kPointItemsPerExtend == 0) {
                SetLives(lives + 1);
                PlaySEByKey(kExtendSound);
            }
            break;
        case kItemBomb:
            ++bombs;
            break;
        case kItemLife:
            ++lives;
            break;
        default:
            break;
    }
    ++items;
    AddScore(itemScore_.Integer());
}

void PlayStatus::ScoreKill() {
    ++kills;
    AddScore(killScore_.Integer());
}

void PlayStatus::ScoreBulletGraze() {
    ++grazes;
    AddScore(grazeScore_.Integer());
}

void PlayStatus::ScoreBulletCancel() {
    ++cancelledBullets;
    AddScore(cancelScore_.Integer());
}

void PlayStatus::ScoreShotHit() { AddScore(shotHitScore_.Integer()); }

void PlayStatus::AddScore(int points) {
    // Wraps like the 32-bit score always has, without undefined behaviour.
    score = static_cast<int32_t>(static_cast<uint32_t>(score) + static_cast<uint32_t>(points));
    highScore = std::max(highScore, score);
}
