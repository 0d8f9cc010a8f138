// Vireth, the first ship: a forward spread that widens with the power level, two
// homing axes and two laser swords at higher levels, a charge attack fed by the
// charge gauge (a bullet-erasing shield that makes the ship immune to bullets, or
// a long bullet-erasing laser, by the weapon chosen), and a bomb of spinning rings
// and growing circles.
#pragma once

#include <array>
#include <cstdint>

#include "world/charge_gauge_source.h"
#include "world/object_player.h"
#include "world/object_player_option_vireth.h"

class Object_Player_Vireth : public Object_Player, public IChargeGaugeSource {
public:
    enum Weapon : int32_t { kShield = 0, kLaser = 1 };
    static constexpr int32_t kMainShotFrames = 5;
    static constexpr int32_t kOverheatGauge = -3000;
    static constexpr double kNormalSpeed = 5.0;
    static constexpr double kSlowSpeed = 2.0;
    // Held-shot entries: the charge objects (shield pieces 0 and 1, or the laser in 0).
    static constexpr size_t kHeldShots = 3;
    static constexpr Vec2 kSwordHome{40, 20};
    static constexpr Vec2 kSwordFocused{5, -20};
    static constexpr Vec2 kAxsPlace{20, -16};

    Object_Player_Vireth();

    // 2.0 while focused, charging or bombing, otherwise 5.0.
    double GetMoveSpeed() const override;
    void Bomb() override;
    void ChargeAttack() override;
    // Dismisses the charge objects and leaves the special state, also when the charge's
    // first object never spawned (then only the state changes).
    void CancelCharge() override;
    int32_t GetMainShotPower() const override;
    void MainShot() override;
    void OnFocusStart() override;
    void OnFocusEnd() override;
    void OnMiss() override { gauge_ = kFullGauge; }
    void OnPowerLevelChanged(int32_t oldLevel) override;
    void PlaceOptions() override;
    // The base handling, then the charge gauge: a charge starts on the Charge button
    // while the gauge is above 0 and runs while it is held and the gauge lasts.
    void UpdateShot() override;
    // While the shield is up, only cancel-proof bullets kill.
    void OnHitByBullet(Object_Bullet& bullet) override;
    // While the shield is up, an enemy that is not large is killed instead.
    void OnHitByEnemy(Object_Enemy& enemy) override;
    // The base reset, then the options forget the last stage's shots.
    void ResetForStage() override;

    int32_t GetGauge() const override { return gauge_; }
    // The charge object held in entry i: null when none is held or it is gone.
    Object_Bullet* GetHeldShot(size_t i) const;
    Object_PlayerOption_Axs& GetAxs(size_t side) const { return *axs_[side]; }
    Object_PlayerOption_Sword& GetSword(size_t side) const { return *swords_[side]; }

private:
    bool IsShieldUp() const;
    void PlaceSwords();
    void MoveSwords(Vec2 right);
    void SpawnShield();
    void SpawnChargeLaser();
    void SpawnBombRingsAndCore(int32_t power);
    void SpawnBombFlash(int32_t power);

    // Owned by the options list; left first, then right.
    std::array<Object_PlayerOption_Axs*, 2> axs_{};
    std::array<Object_PlayerOption_Sword*, 2> swords_{};
};
