// The record of the current play: lives, bombs, power, the player's choices,
// score and high score, continues and the per-play counters, with the scoring
// rules for items, kills, grazes and cancelled bullets.
#pragma once

#include <cstdint>

#include "core/setting_tables.h"

enum ItemKind : int { kItemPower = 0, kItemPoint = 1, kItemBomb = 2, kItemLife = 3 };

inline constexpr int kMaxPower = 250;
inline constexpr int kPointItemsPerExtend = 1000;

class PlayStatus {
public:
    int32_t lives = 2;
    int32_t bombs = 2;
    int32_t power = 0;
    int32_t pointItems = 0;
    int32_t player = 0;      // 0 Vireth, 1 Mikoto
    int32_t weapon = 0;      // 0 Shield, 1 Laser, 2 Galm, 3 El, 4 Kongou
    int32_t difficulty = 1;  // 0 Easy, 1 Normal, 2 Zavrel
    int32_t stage = 1;
    int32_t highScore = 0;
    int32_t score = 0;
    int32_t maxContinues = 3;
    // The per-play counters. The two numbered ones are cleared with the
    // others but nothing counts them.
    int32_t kills = 0;
    int32_t counter1 = 0;
    int32_t counter2 = 0;
    int32_t cancelledBullets = 0;
    int32_t grazes = 0;
    int32_t continuesUsed = 0;
    int32_t items = 0;

    // 0..5 at power 20, 50, 100, 170 and 250.
    int GetPowerLevel() const;
    // Losing a life gives the first ship exactly 2 bombs and the second at least 2.
    void SetLives(int n);
    void ResetForNewGame();
    void Continue();
    void CollectItem(int kind);
    void ScoreKill();
    void ScoreBulletGraze();
    void ScoreBulletCancel();
    // A player's shot hit an enemy.
    void ScoreShotHit();

private:
    void AddScore(int points);

    // From the "Score" setting table, read on first use.
    CachedSetting itemScore_{"Score", "GetItem", 0};
    CachedSetting killScore_{"Score", "KillEnemy", 0};
    CachedSetting grazeScore_{"Score", "Graze", 0};
    CachedSetting cancelScore_{"Score", "Graze", 0};
    CachedSetting shotHitScore_{"Score", "ShotHit", 0};
};

// The one record, made on first use.
PlayStatus& GetPlayStatus();
