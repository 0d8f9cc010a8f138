// The values behind the enumeration tables that scripts see (Mover.MoveTo,
// Bullet.Laser, Player.Mikoto, Weapon.Galm). Blend uses the kit's blend modes.
#pragma once

enum ScriptMoverKind : int {
    kMoverAccelerate = 0,
    kMoverAddVelocity = 1,
    kMoverSetVelocity = 2,
    kMoverSetLazerLength = 3,
    kMoverSetHitRadius = 4,
    kMoverMove = 5,
    kMoverMoveTo = 6,
};

enum ScriptBulletKind : int {
    kBulletNormal = 0,
    kBulletLaser = 1,
    kBulletHoming = 2,
};

enum ScriptPlayerCode : int {
    kPlayerVireth = 0,
    kPlayerMikoto = 1,
};

enum ScriptWeaponCode : int {
    kWeaponShield = 0,
    kWeaponLaser = 1,
    kWeaponGalm = 2,
    kWeaponEl = 3,
    kWeaponKongou = 4,
};
