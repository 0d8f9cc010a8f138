-- The last boss, the Gardener of the iron garden. Four phases, switched by
-- its HP: blossoms of double rings, vines spiralling out of it while a
-- super laser is aimed at the player, homing seeds scattered with aimed
-- fans, and a last bloom of laser bolts in rings with spirals between.
-- It flashes at each change.

-- The HP of each phase, first to last, for players who reach the boss with
-- little power as well as for those at full power: on Easy, with Shot held,
-- every phase ends within 2 minutes at power 0, 35 s at power 50 and 30 s at
-- power 100 for every ship and weapon, and lasts at least 4 s at power 250
-- (as tools/bossfight.sh measures over seeds 1 to 5; BENCHMARKS.md has the
-- figures).
local PHASE_HP = { 16500, 14500, 14500, 17000 }
local HP, THRESHOLDS = SplitPhases(PHASE_HP)

setting = { name = "boss_gardener", graph = "boss3", hp = HP, r = 36, item = { 16, 16, 2, 1 } }

initialize = InitializeBoss

-- Each blossom is two rings, the inner one slower and turned half a way, so
-- the gaps close in a pattern that can be read.
local function blossoms(petal, inner)
  local ways = 20 + Hardness() * 6
  for i = 1, 4 do
    local angle = GetAngleToPlayer() + i * 37
    FireRing(petal, angle, ways)
    FireRing(inner, angle + 1024 / ways, ways)
    WaitFlashing(40 - Hardness() * 5)
  end
  AddMover(Mover.MoveTo, 60, 120 + GetRand(144), 90 + GetRand(30), 0.5)
  WaitFlashing(60)
end

-- How far two angles are apart, 0 to half a turn.
local function angleApart(a, b)
  local d = (a - b) % 2048
  return math.min(d, 2048 - d)
end

-- Half the width of the lanes the vines leave, as an angle seen from the boss
-- (about 18 degrees).
local VINE_LANE = 100

-- Whether an arm of a shot of the given ways, step apart round angle (as
-- FireNWayShot spreads them), grows within a lane round aim.
local function armInLane(angle, ways, step, aim)
  for j = 0, ways - 1 do
    if angleApart(angle + (j - (ways - 1) / 2) * step, aim) <= VINE_LANE then return true end
  end
  return false
end

-- The aimed laser shows as a harmless line for a second before it widens.
-- The vines are a ring of arms spiralling out. No shot is fired while one of
-- its arms would grow within a lane round the laser, so a ship that steps
-- beside the beam has room to stay under the boss and shoot it; the shot's
-- other arms leave lanes of their own, evenly round the ring.
-- Each turn of the pattern starts its spiral at the same angle, and the arms
-- sweep past a ship near the bottom faster than it can fly, so where they
-- grew all round (as they once did on Easy) they pushed a dodging ship off to
-- the same side of the boss in every turn, by up to some 100 px, and held it
-- there for two thirds of the turn; from some of the spots where the blossoms
-- leave the boss the phase ran to 141 s at power 0. The spiral did that, not
-- the laser: with no laser it still ran 132 s, with no vines 52 s.
local function vines(vine, laser)
  local angle = 0
  local aim = GetAngleToPlayer()
  local ways = 3 + Hardness()
  -- The ways' spacing as the cannon holds it, a whole number.
  local step = math.floor(2048 / ways)
  CannonAimToPlayer(laser)
  FireSuperLaser(laser, 20, 60, 10, 50, 10)
  for i = 1, 45 do
    angle = angle + 41
    if not armInLane(angle, ways, step, aim) then
      SetCannonVector(vine, 24, angle)
      FireNWayShot(vine, 2, ways)
    end
    WaitFlashing(4)
  end
end

local function seeds(seed, fan)
  CannonAimToPlayer(seed)
  FireSprinkleShot(seed, 3 + Hardness() * 2)
  for i = 1, 3 do
    SetCannonVector(fan, 24, GetAngleToPlayer())
    FireNWayShot(fan, 3, 5 + Hardness() * 2)
    WaitFlashing(30)
  end
  WaitFlashing(30)
end

local function lastBloom(bolts, vine)
  local angle = GetRand(2048)
  for i = 1, 3 do
    FireRing(bolts, angle + i * 30, 12 + Hardness() * 4)
    for k = 1, 10 do
      angle = angle + 53
      SetCannonVector(vine, 24, angle)
      FireNWayShot(vine, 1, 3 + Hardness())
      WaitFlashing(5)
    end
  end
  WaitFlashing(40)
end

function main()
  EnterAsBoss(100, 110, HP, "GARDENER", THRESHOLDS)

  local petal = 0
  SetCannonBulletType(petal, Bullet.Normal, 9)
  SetCannonSpeed(petal, 1.8 + Hardness() * 0.3)
  SetCannonShotSound(petal, "ENEMY_SHOT1")
  local inner = CopyCannon(petal)
  SetCannonBulletType(inner, Bullet.Normal, 5)
  SetCannonSpeed(inner, 1.2 + Hardness() * 0.2)
  local vine = CreateCannon()
  SetCannonBulletType(vine, Bullet.Normal, 7)
  SetCannonWayOption(vine, 2048 / (3 + Hardness()), 10)
  SetCannonSpeed(vine, 1.7 + Hardness() * 0.3)
  SetCannonShotSound(vine, "ENEMY_SHOT1")
  local laser = CreateSuperLaserCannon(10, 520)
  local seed = CreateCannon()
  SetCannonBulletType(seed, Bullet.Homing, 9)
  SetCannonWayOption(seed, 700, 1)
  SetCannonSpeed(seed, 1.6 + Hardness() * 0.2)
  SetCannonHomingOption(seed, 300, 5 + Hardness() * 2)
  local fan = CreateCannon()
  SetCannonBulletType(fan, Bullet.Normal, 3)
  SetCannonWayOption(fan, 120, 6)
  SetCannonSpeed(fan, 2.2 + Hardness() * 0.3)
  SetCannonShotSound(fan, "ENEMY_SHOT2")
  local bolts = CreateCannon()
  SetCannonBulletType(bolts, Bullet.Laser, 14)
  SetCannonLaserWL(bolts, 4, 40)
  SetCannonBulletExpandDuration(bolts, 20)
  SetCannonSpeed(bolts, 2.4 + Hardness() * 0.3)
  SetCannonShotSound(bolts, "ENEMY_LASER")

  RunPhases({
    function() blossoms(petal, inner) end,
    function() vines(vine, laser) end,
    function() seeds(seed, fan) end,
    function() lastBloom(bolts, vine) end,
  })
end
