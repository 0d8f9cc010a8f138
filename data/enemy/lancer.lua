-- A lancer: glides in from a side to its post, faces the way it flew, and
-- thrusts aimed columns of bullets, each column a little off the last; then
-- it turns and leaves the way it came.
-- Argument 0 (optional): -1 comes in from the right, otherwise from the left.
setting = { name = "lancer", graph = "enemy4", hp = 30, r = 12, item = { 2, 2, 0, 0 } }

local SWAY = { 0, 24, -24 }

function main()
  local dir = Argv(0) < 0 and -1 or 1
  SetSpriteTrun(dir < 0)
  AddMover(Mover.MoveTo, 50, GetX() + dir * 140, GetY() + 60, 0.4)
  Wait(50)
  SetCannonBulletType(0, Bullet.Normal, 6)
  SetCannonSpeed(0, 3.2 + Hardness() * 0.5)
  SetCannonWayOption(0, 0, 8)
  SetCannonBulletExpandDuration(0, 16)
  SetCannonBulletLife(0, 240)
  SetCannonBulletZ(0, 2)
  SetCannonShotSound(0, "ENEMY_SHOT2")
  for i = 1, 3 do
    CannonAimToPlayer(0)
    SetCannonDeflection(0, SWAY[i])
    FireStraightShot(0, 5 + Hardness() * 2)
    Wait(30)
  end
  SetSpriteTrun(dir > 0)
  AddMover(Mover.Accelerate, -1, -dir * 0.12, -0.02)
end
