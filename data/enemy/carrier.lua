-- A carrier: sinks slowly onto the field with two pods circling it, sprays
-- bullets while the pods shoot at the player, and takes half the damage its
-- pods take. Its HP shows as a ring; the pods go down with it.
setting = { name = "carrier", graph = "enemy5", hp = 120, r = 20, item = { 4, 6, 0, 0 } }

function initialize()
  SetLargeEnemy(true)
  UseSyncSpriteAngle(true)  -- the hull turns as it goes
end

function main()
  SetVelocity(0, 0.6)
  AttachRingHPGauge(0, 120)
  for side = 0, 1 do
    CreateEnemyAsChildWithParams(0, 0, "pod", side * 1024, 36, 0)
  end
  SetCannonBulletType(0, Bullet.Normal, 1)
  SetCannonWayOption(0, 2048, 1)
  SetCannonSpeed(0, 1.7 + Hardness() * 0.4)
  SetCannonShotSound(0, "ENEMY_SHOT1")
  local turn = 0
  while true do
    turn = turn + 1
    SetAngle(turn * 8)
    if turn % 40 == 0 then FireSprinkleShot(0, 10 + Hardness() * 5) end
    if turn == 360 then AddMover(Mover.AddVelocity, 60, 0, 2) end
    Wait(1)
  end
end
