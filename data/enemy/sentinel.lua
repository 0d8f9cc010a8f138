-- A sentinel, the mid-boss of stages 2 and 3: it sinks to its post with its
-- HP shown as a ring and fires, in turn, a spiral from its arms and aimed
-- fans. If it still stands after forty seconds it backs off the field.
-- Storage.age is there while it stands at its post (the stage watches it).
-- Argument 0 (optional): 1 for its stage-3 form, tougher, with one arm more
-- and a pair of homing shots after each fan.
setting = { name = "sentinel", graph = "enemy7", hp = 500, r = 24, item = { 8, 8, 1, 0 } }

local STAY = 2400

function initialize()
  SetLargeEnemy(true)
end

-- Storage.age counts the frames it has stood at its post.
local function hold(n)
  for i = 1, n do
    Storage.age = Storage.age + 1
    Wait(0)  -- Wait(k) holds the script for k + 1 frames
  end
end

local function spiral(cannon, arms)
  local angle = GetAngleToPlayer()
  for i = 1, 40 do
    SetCannonVector(cannon, 24, angle)
    FireNWayShot(cannon, 1, arms)
    angle = angle + 29
    hold(7 - Hardness())
  end
end

local function fans(cannon, homing)
  for i = 1, 3 do
    SetCannonVector(cannon, 24, GetAngleToPlayer())
    FireNWayShot(cannon, 3, 3 + Hardness() * 2)
    if homing then
      SetCannonVector(homing, 0, GetAngleToPlayer() + 256)
      FireSingleShot(homing)
      SetCannonVector(homing, 0, GetAngleToPlayer() - 256)
      FireSingleShot(homing)
    end
    hold(36)
  end
end

function main()
  local strong = Argv(0) == 1
  local hp = strong and 800 or 500
  SetHP(hp)
  Storage.age = 0
  AddMover(Mover.MoveTo, 80, GetX(), 110, 0.5)
  Wait(80)
  AttachRingHPGauge(0, hp)
  local arc = 0
  SetCannonBulletType(arc, Bullet.Normal, 5)
  SetCannonWayOption(arc, 2048 / (strong and 4 or 3), 1)
  SetCannonSpeed(arc, 1.6 + Hardness() * 0.3)
  SetCannonShotSound(arc, "ENEMY_SHOT1")
  local fan = CreateCannon()
  SetCannonBulletType(fan, Bullet.Normal, 2)
  SetCannonWayOption(fan, 110, 5)
  SetCannonSpeed(fan, 2.2 + Hardness() * 0.3)
  SetCannonShotSound(fan, "ENEMY_SHOT2")
  local homing = nil
  if strong then
    homing = CreateCannon()
    SetCannonBulletType(homing, Bullet.Homing, 9)
    SetCannonSpeed(homing, 1.8)
    SetCannonHomingOption(homing, 300, 6)
  end
  while Storage.age < STAY do
    spiral(arc, strong and 4 or 3)
    fans(fan, homing)
  end
  AddMover(Mover.Accelerate, -1, 0, -0.04)
end
