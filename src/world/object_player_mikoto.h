// The second ship: a wide forward spread shot, a short slash on the Charge/Slash
// button whose gauge shots fill a gauge that turns into bombs, partners of the
// weapon chosen for the play (2 Galm, 3 El, 4 Kongou) and a bomb of each partner.
#pragma once

#include <cstdint>

#include "world/object_player.h"

class Object_PlayerOption_Galm;

class Object_Player_Mikoto : public Object_Player {
public:
    enum Weapon : int32_t { kGalm = 2, kEl = 3, kKongou = 4 };
    static constexpr int32_t kMainShotEvery = 5;
    static constexpr int32_t kSlashFrames = 18;
    static constexpr int32_t kKongouBombFrames = 160;
    static constexpr int32_t kKongouBombInvincibleFrames = 250;

    // The partners of the play status's weapon, switched off until the power level
    // brings them in; none for a weapon code outside 2..4.
    Object_Player_Mikoto();

    double GetMoveSpeed() const override;
    // The base bomb, then the partner's.
    void Bomb() override;
    // The slash; nothing while one is out.
    void ChargeAttack() override;
    int32_t GetMainShotPower() const override;
    void MainShot() override;
    void OnFocusStart() override;
    void OnFocusEnd() override;
    // A miss with fewer than 2 bombs left empties the gauge.
    void OnMiss() override;
    // The partners the power level brings in.
    void OnPowerLevelChanged(int32_t oldLevel) override;
    void PlaceOptions() override;
    void EndSpecialState() override;
    // The base shot handling, then the slash button (a press during a slash is kept
    // for when the ship may shoot again) and the gauge turning into bombs.
    void UpdateShot() override;
    bool CanMove() const override;
    void AddGauge(int32_t amount) override;

    bool IsSlashQueued() const { return slashQueued_; }

private:
    void GalmBomb();
    void ElBomb();
    void KongouBomb();
    // The partner as a Galm; only for the Galm weapon.
    Object_PlayerOption_Galm& Galm(size_t i) const;

    // Read once: the partners in the list are of this kind for the whole play.
    int32_t weapon_;
    bool slashQueued_ = false;
};
