-- A spinner: sweeps in from one side, brakes, and fires three rings of bullets,
-- each turned half a way from the last, then leaves the way it came.
-- Argument 0 (optional): -1 comes in moving left, otherwise moving right.
setting = { name = "spinner", graph = "enemy2", hp = 20, r = 12, item = { 2, 1, 0, 0 } }

function main()
  local dir = Argv(0) < 0 and -1 or 1
  SetVelocity(4 * dir, 1)
  AddMover(Mover.SetVelocity, 45, 0, 0)
  Wait(45)
  SetCannonBulletType(0, Bullet.Normal, 5)
  SetCannonSpeed(0, 2 + Hardness() * 0.5)
  SetCannonShotSound(0, "ENEMY_SHOT1")
  local ways = 12 + Hardness() * 4
  local angle = GetAngleToPlayer()
  for i = 1, 3 do
    FireRing(0, angle, ways)
    angle = angle + 1024 / ways
    Wait(25)
  end
  AddMover(Mover.Accelerate, -1, -0.1 * dir, 0)
end
