-- The first boss. Three phases, switched by its HP: aimed fans, then turning
-- rings fired along an arm that swings round it, then a sweeping pair of
-- super lasers over a sprinkle of bullets. It flashes at each change.

-- The HP of each phase, first to last, for players who reach the boss with
-- little power as well as for those at full power: on Easy, with Shot held,
-- every phase ends within 2 minutes at power 0, 35 s at power 50 and 30 s at
-- power 100, and lasts at least 4 s at full power, for every ship and weapon
-- (as tools/bossfight.sh measures).
local PHASE_HP = { 16000, 16500, 16500 }
local HP, THRESHOLDS = SplitPhases(PHASE_HP)

setting = { name = "boss_warden", graph = "boss1", hp = HP, r = 32, item = { 10, 10, 1, 0 } }

local function aimedFans(fan)
  SetCannonBulletType(fan, Bullet.Normal, 3)
  SetCannonWayOption(fan, 90, 6)
  SetCannonSpeed(fan, 2.2 + Hardness() * 0.3)
  for i = 1, 4 do
    SetCannonVector(fan, 24, GetAngleToPlayer())
    FireNWayShot(fan, 3, 5 + Hardness() * 2)
    WaitFlashing(40)
  end
  WaitFlashing(60)
end

-- The arm stands out along the boss's angle, so turning the boss swings it.
local function turningRings(fan)
  if not Storage.arm then
    Storage.arm = CreateEnemyAsChildWithParams(0, 0, "pod", 0, 56, 1)
  end
  SetCannonBulletType(fan, Bullet.Normal, 5)
  SetCannonSpeed(fan, 2)
  for i = 1, 144 do
    SetAngle(GetAngle() + 6)
    if i % 12 == 0 then
      FireRing(fan, GetAbsoluteAngle(), 16 + Hardness() * 4)
    end
    WaitFlashing(2)
  end
end

local function laserSweep(fan, lasers)
  for k, laser in ipairs(lasers) do
    SetCannonVector(laser, 0, 512 + (k == 1 and -300 or 300))
    FireSuperLaser(laser, 20, 50, 10, 60, 10)
  end
  SetCannonBulletType(fan, Bullet.Normal, 1)
  SetCannonWayOption(fan, 512, 1)
  for i = 1, 8 do
    CannonAimToPlayer(fan)
    FireSprinkleShot(fan, 6 + Hardness() * 3)
    WaitFlashing(30)
  end
end

initialize = InitializeBoss

function main()
  EnterAsBoss(90, 100, HP, "WARDEN", THRESHOLDS)
  local fan = 0
  SetCannonShotSound(fan, "ENEMY_SHOT1")
  local lasers = {}
  for k = 1, 2 do
    lasers[k] = CreateSuperLaserCannon(10, 480)
  end
  RunPhases({
    function() aimedFans(fan) end,
    function() turningRings(fan) end,
    function()
      laserSweep(fan, lasers)
      WaitFlashing(80)
    end,
  })
end
