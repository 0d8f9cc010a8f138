-- The enemy types of the global state. Every data/enemy/*.lua file sets the
-- global setting and the functions initialize, main and finalize:
--
--   setting = { name = "fairy", graph = "enemy2", hp = 30, r = 12,
--               item = { 1, 2, 0, 0 } }   -- power, point, bomb, life
--   function initialize() ... end          -- at spawn; must not wait
--   function main() ... end                -- the object's script; may Wait
--   function finalize() ... end            -- when it dies by Die
--
-- graph is a graphic's name from data/graph/define/auto/*.tx, the first cell
-- of its lines there (ours: enemy1 to enemy7 in enemies.tx, boss1 to boss3 in
-- bosses.tx). A name found in none of them is said on standard error at
-- start-up, and the enemy flies undrawn. initialize, finalize and HP
-- callbacks run outside the enemy's coroutine and cannot wait (see
-- common.lua); only main can.
--
-- The loader runs the file, asks for the name, registers the type under a
-- definition id and reads its settings; the game later calls the type's
-- functions by that id. Type names must hold no blanks, commas or tabs.

local types = {}

-- The globals a file sets, read and cleared raw: a file may leave any of
-- them unset, and a strict _G must not take that for a typo.
local fileGlobals = { "setting", "initialize", "main", "finalize" }

function __enemy_preregist_get_name()
  local setting = rawget(_G, "setting")
  if type(setting) ~= "table" or type(setting.name) ~= "string" then
    error("setting.name is missing or not a text")
  end
  return setting.name
end

-- Takes the file's globals into the type, so the next file starts clean.
function __registEnemy(id)
  local t = {}
  for _, name in ipairs(fileGlobals) do
    t[name] = rawget(_G, name)
    rawset(_G, name, nil)
  end
  types[id] = t
end

local function settingOf(id)
  local t = types[id]
  if not t then error("no enemy type with definition id " .. tostring(id)) end
  return t.setting
end

function __enemy_get_graph(id)
  return settingOf(id).graph
end

function __enemy_get_hp(id)
  return settingOf(id).hp
end

function __enemy_get_r(id)
  return settingOf(id).r
end

function __enemy_get_item(id)
  local item = settingOf(id).item or {}
  return item[1] or 0, item[2] or 0, item[3] or 0, item[4] or 0
end

local function run(id, name)
  local t = types[id]
  local fn = t and t[name]
  if fn then fn() end
end

-- The new object's storage is current: it is named after the type first.
function __call_initialize(id)
  local t = types[id]
  _NameStorage(t and type(t.setting) == "table" and t.setting.name or nil)
  run(id, "initialize")
end

-- The body of the object's coroutine.
function __call_main(id)
  run(id, "main")
end

function __call_finalize(id)
  run(id, "finalize")
end

-- For the bosses: a red flash at a change of phase, and a wait of n frames
-- that puts the colour back once the flash has run its time. The flash is
-- kept in the boss's storage, so an HP callback may start it. Wait(k) holds
-- the script for k + 1 frames, so one frame is Wait(0).
function FlashSprite()
  SetSpriteBright(255, 150, 150)
  Storage.flash = 8
end

function WaitFlashing(n)
  for i = 1, n do
    if Storage.flash then
      Storage.flash = Storage.flash - 1
      if Storage.flash <= 0 then
        Storage.flash = nil
        SetSpriteBright(255, 255, 255)
      end
    end
    Wait(0)
  end
end

-- A ring of ways bullets round the enemy, math.floor(2048 / ways) apart:
-- an odd count has one along angle, an even count has none, its two middle
-- bullets lying half a way either side of angle.
function FireRing(cannon, angle, ways)
  SetCannonWayOption(cannon, math.floor(2048 / ways), 1)
  SetCannonVector(cannon, 16, angle)
  FireNWayShot(cannon, 1, ways)
end

-- How hard the enemies push: 0 on Easy, 1 on Normal, 2 on Zavrel (DIFFINDEX
-- counts from 1).
function Hardness()
  return DIFFINDEX - 1
end

-- A boss's entrance: it glides to (192, y) over the given frames, shows its
-- gauge, and goes on to phase k + 1 (with a flash) once its HP falls past
-- thresholds[k]. Its script reads Storage.phase, which starts at 1. Shots
-- fired while it glides in pass through it (see InitializeBoss).
function EnterAsBoss(frames, y, hp, label, thresholds)
  AddMover(Mover.MoveTo, frames, 192, y, 0.5)
  Wait(frames)
  AttachBossHPGauge(0, hp, label)
  for k, threshold in ipairs(thresholds) do
    SetHPCallback(threshold, function() Storage.phase = k + 1 FlashSprite() end)
  end
end

-- A boss's HP and the thresholds between its phases, from the HP of each
-- phase, first to last: for setting.hp and EnterAsBoss.
function SplitPhases(phaseHP)
  local total = 0
  for _, hp in ipairs(phaseHP) do total = total + hp end
  local thresholds, left = {}, total
  for k = 1, #phaseHP - 1 do
    left = left - phaseHP[k]
    thresholds[k] = left
  end
  return total, thresholds
end

-- The radius InitializeBoss took from a boss until its gauge gives it back,
-- by the boss's storage: kept here, where no script's own Storage key can
-- meet it, and gone with the storage.
local heldHitR = setmetatable({}, { __mode = "k" })

-- A boss's initialize: a large enemy that starts in its first phase, and
-- that no shot touches until its HP gauge is attached. (A boss whose script
-- ends, by returning or by an error, is made hittable by the game itself.)
function InitializeBoss()
  SetLargeEnemy(true)
  Storage.phase = 1
  heldHitR[Storage] = GetHitR()
  SetHitR(0)
end

-- A boss is hittable once its HP gauge is attached, however its own script
-- gets there: in its initialize, with EnterAsBoss, or after an entrance of
-- its own. The gauge is how the player knows the fight has begun, so
-- attaching it gives back the hit radius InitializeBoss took, though only
-- from the boss's next frame: the frame the gauge appears in takes no hits,
-- so the gauge first shows the boss whole, however long Shot has been held.
-- The game itself gives the radius back, two steps of the boss later (each
-- step is the script's part of a frame, then the movers): 0 after the first,
-- r after the second. It is no mover, so a script that clears its movers
-- (ClearMover, to stop its entrance glide) cannot hold it back; but a
-- SetHitR of the boss's own, in the same frame or the next, wins over it (a
-- boss that shields itself as its fight begins).
-- The bound function itself stays under _AttachBossHPGauge.
_AttachBossHPGauge = rawget(_G, "_AttachBossHPGauge") or AttachBossHPGauge

function AttachBossHPGauge(min, max, label)
  _AttachBossHPGauge(min, max, label)
  local storage = rawget(_G, "Storage")
  local r = storage and heldHitR[storage]
  if r then
    heldHitR[storage] = nil
    _SetHitRAfter(2, r)
  end
end

-- A boss's attack loop: phases[k] runs again and again while Storage.phase
-- is k; the last one runs for any phase past the list.
function RunPhases(phases)
  while true do
    phases[math.min(Storage.phase, #phases)]()
  end
end

-- A new cannon for cancel-proof super lasers of this width and length.
function CreateSuperLaserCannon(width, length)
  local laser = CreateCannon()
  SetCannonBulletType(laser, Bullet.Laser, 11)
  SetCannonLaserWL(laser, width, length)
  SetCannonSpeed(laser, 0)  -- a super laser stands still only at speed 0
  SetCannonBulletProofFlag(laser, true)
  SetCannonShotSound(laser, "ENEMY_LASER")
  return laser
end
