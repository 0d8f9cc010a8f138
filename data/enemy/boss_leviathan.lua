-- The second boss, the Leviathan of the undertow. Four phases, switched by
-- its HP: two currents of bullets spiralling against each other, aimed fans
-- with homing pursuers while it sways from side to side, a cage of super
-- lasers with rings let through its gaps, and a last surge of turning rings
-- and aimed lances. It flashes at each change.

-- The HP of each phase, first to last, for players who reach the boss with
-- little power as well as for those at full power: on Easy, with Shot held,
-- every phase ends within 2 minutes at power 0, 35 s at power 50 and 30 s at
-- power 100 for every ship and weapon (as tools/bossfight.sh measures), and
-- lasts at least 4 s at full power but for one: Galm's blades catch the boss
-- where it settles to start its sway and end that phase in 2 to 3 s. More HP
-- there would keep the others past 35 s at power 50.
local PHASE_HP = { 14000, 7000, 15000, 17000 }
local HP, THRESHOLDS = SplitPhases(PHASE_HP)

setting = { name = "boss_leviathan", graph = "boss2", hp = HP, r = 34, item = { 12, 12, 1, 0 } }

initialize = InitializeBoss

-- The arms of each current: three on Easy, four on Normal and Zavrel.
-- Zavrel's currents turn and fly faster than Normal's but keep four arms: with
-- a fifth, the cells between the crossing arms were too small to ride down to
-- the bottom, so a dodging ship was swept from one side of the field to the
-- other in every turn of the pattern, and spent so little of it under the
-- boss that the phase ran past five minutes at power 0.
local function currentArms()
  return math.min(3 + Hardness(), 4)
end

-- Two spirals, one turning each way; the gaps between their arms are the way
-- through. Each arm has to be crossed once its gap reaches the bottom, so the
-- easier settings space its bullets further apart.
local function currents(left, right)
  local a, b = 512, 512
  for i = 1, 60 do
    a, b = a + 23, b - 23
    SetCannonVector(left, 20, a)
    FireNWayShot(left, 1, currentArms())
    SetCannonVector(right, 20, b)
    FireNWayShot(right, 1, currentArms())
    WaitFlashing(8 - Hardness())
  end
end

local function pursuit(fan, homing)
  local side = 1
  for i = 1, 4 do
    AddMover(Mover.MoveTo, 50, 192 + side * 70, 90 + side * 10, 0.5)
    side = -side
    SetCannonVector(fan, 24, GetAngleToPlayer())
    FireNWayShot(fan, 2, 5 + Hardness() * 2)
    if i % 2 == 0 then
      for k = -1, 1, 2 do
        SetCannonVector(homing, 0, GetAngleToPlayer() + k * 300)
        FireSingleShot(homing)
      end
    end
    WaitFlashing(50)
  end
  AddMover(Mover.MoveTo, 40, 192, 100, 0.5)
  WaitFlashing(40)
end

-- The lasers show as harmless lines for a second before they widen, and the
-- rings come only while they stand, through the gaps between them.
local function cage(lasers, ring)
  local offset = GetRand(2) == 0 and 0 or 80
  for k, laser in ipairs(lasers) do
    SetCannonVector(laser, 0, 512 - 480 + offset + (k - 1) * 320)
    FireSuperLaser(laser, 20, 60, 10, 90, 10)
  end
  WaitFlashing(70)
  for i = 1, 4 do
    FireRing(ring, GetAngleToPlayer() + i * 40, 16 + Hardness() * 4)
    WaitFlashing(20)
  end
  WaitFlashing(60)
end

local function surge(ring, lance)
  local turn = 0
  for i = 1, 6 do
    turn = turn + 51
    FireRing(ring, turn, 18 + Hardness() * 6)
    if i % 2 == 1 then
      CannonAimToPlayer(lance)
      FireStraightShot(lance, 4 + Hardness() * 2)
    end
    WaitFlashing(26 - Hardness() * 4)
  end
end

function main()
  EnterAsBoss(90, 100, HP, "LEVIATHAN", THRESHOLDS)

  local left = 0
  SetCannonBulletType(left, Bullet.Normal, 7)
  SetCannonWayOption(left, 2048 / currentArms(), 1)
  SetCannonSpeed(left, 1.5 + Hardness() * 0.25)
  SetCannonShotSound(left, "ENEMY_SHOT1")
  local right = CopyCannon(left)
  SetCannonBulletType(right, Bullet.Normal, 8)
  local fan = CreateCannon()
  SetCannonBulletType(fan, Bullet.Normal, 3)
  SetCannonWayOption(fan, 100, 8)
  SetCannonSpeed(fan, 2 + Hardness() * 0.3)
  SetCannonShotSound(fan, "ENEMY_SHOT2")
  local homing = CreateCannon()
  SetCannonBulletType(homing, Bullet.Homing, 9)
  SetCannonSpeed(homing, 1.8 + Hardness() * 0.2)
  SetCannonHomingOption(homing, 341, 6 + Hardness() * 2)
  local ring = CreateCannon()
  SetCannonBulletType(ring, Bullet.Normal, 5)
  SetCannonSpeed(ring, 1.6 + Hardness() * 0.3)
  SetCannonShotSound(ring, "ENEMY_SHOT1")
  local lance = CreateCannon()
  SetCannonBulletType(lance, Bullet.Normal, 6)
  SetCannonWayOption(lance, 0, 8)
  SetCannonSpeed(lance, 3 + Hardness() * 0.4)
  SetCannonShotSound(lance, "ENEMY_SHOT2")
  local lasers = {}
  for k = 1, 4 do
    lasers[k] = CreateSuperLaserCannon(8, 520)
  end

  RunPhases({
    function() currents(left, right) end,
    function() pursuit(fan, homing) end,
    function() cage(lasers, ring) end,
    function() surge(ring, lance) end,
  })
end
