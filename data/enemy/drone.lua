-- A small drone: drops in, slows, fires one aimed shot and drifts away.
-- Argument 0 (optional): -1 leaves to the left, 1 to the right, 0 straight down.
setting = { name = "drone", graph = "enemy1", hp = 8, r = 10, item = { 1, 1, 0, 0 } }

function main()
  SetVelocity(0, 3)
  AddMover(Mover.SetVelocity, 40, 0, 0.5)
  Wait(40)
  SetCannonBulletType(0, Bullet.Normal, 2)
  SetCannonSpeed(0, 2.5 + Hardness() * 0.75)
  SetCannonShotSound(0, "ENEMY_SHOT1")
  CannonAimToPlayer(0)
  FireSingleShot(0)
  Wait(30)
  AddMover(Mover.Accelerate, -1, Argv(0) * 0.08, 0.05)
end
