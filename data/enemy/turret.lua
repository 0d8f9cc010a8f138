-- A heavy turret: glides down into place, sprays aimed bursts with a homing
-- shot every other burst, then backs off the top of the field.
setting = { name = "turret", graph = "enemy3", hp = 60, r = 18, item = { 3, 3, 0, 0 } }

function initialize()
  SetLargeEnemy(true)
end

function main()
  AddMover(Mover.Move, 60, 0, 120, 0.5)
  Wait(60)
  SetCannonBulletType(0, Bullet.Normal, 1)
  SetCannonWayOption(0, 200, 1)
  SetCannonSpeed(0, 2.5)
  SetCannonShotSound(0, "ENEMY_SHOT2")
  local homing = CopyCannon(0)
  SetCannonBulletType(homing, Bullet.Homing, 9)
  SetCannonSpeed(homing, 2)
  SetCannonHomingOption(homing, 341, 8)
  for burst = 1, 6 do
    CannonAimToPlayer(0)
    FireSprinkleShot(0, 5 + Hardness() * 3)
    if burst % 2 == 0 then
      CannonAimToPlayer(homing)
      FireSingleShot(homing)
    end
    Wait(24)
  end
  AddMover(Mover.Accelerate, -1, 0, -0.05)
end
