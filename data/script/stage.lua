-- Helpers of every stage state. Each stage starts a fresh state that runs this
-- file and then data/stage/stage<N>.lua; the timeline calls their functions
-- with CALL, always with texts as arguments (CALL,Fn,192,-20 passes "192" and
-- "-20"), so the helpers below take texts or numbers alike.
--
-- Rules for stage scripts:
-- * Call no stage function (CreateEnemy, Goto, TALK, ShowPicture ...) at the
--   top level of a file: the files run while the stage loads, before the
--   stage scene has reset its conversation, background and flow flags.
-- * A stage state cannot wait across frames: timing belongs to the timeline.
-- * Enemy scripts keep their own values in the global state; a stage script
--   reads them with GetEnemyStorageElem(id, key), which rounds numbers to
--   whole ones, so enemies should store whole numbers or texts for it.

-- True while the enemy with this id still has its storage, judged by a key
-- its script always sets. An enemy's storage goes when it dies.
function EnemyAlive(id, key)
  return GetEnemyStorageElem(id, key) ~= nil
end

-- The boss of the running stage: its id, and the storage key by which
-- WatchBoss tells that it lives.
bossId = 0
bossKey = nil

-- CALL,SpawnBoss,type,x,y,key
function SpawnBoss(name, x, y, key)
  bossId = CreateBoss(tonumber(x), tonumber(y), name)
  bossKey = key
end

-- A mid-boss of the running stage (an ordinary enemy, with the HP ring), in
-- the same way: its id and the storage key by which WatchGuard tells that it
-- lives. Further arguments go to its script.
guardId = 0
guardKey = nil

-- CALL,SpawnGuard,type,x,y,key,arguments...
function SpawnGuard(name, x, y, key, ...)
  guardId = CreateEnemyWithParams(tonumber(x), tonumber(y), name, ...)
  guardKey = key
end

-- An enemy that lives on with the key never set in its storage (a typo in
-- the key, or none given) is said once at the timeline's line; the timeline
-- goes on all the same.
local function holdWhileAlive(id, key, frame)
  if id == 0 or not EnemyAlive(id, key) then
    _SayWatchKeyNeverSet(id, key)
    Goto(tonumber(frame))
  end
end

-- The hold while the boss lives, on one frame F of the timeline:
--   F,CALL,WatchBoss,G
--   F,GOTO,F-1
-- Each frame the GOTO brings the timeline back to F; once the boss is gone
-- (or never came), WatchBoss jumps to G instead, so frame G + 1 runs next.
function WatchBoss(frame)
  holdWhileAlive(bossId, bossKey, frame)
end

-- The same hold for the mid-boss.
function WatchGuard(frame)
  holdWhileAlive(guardId, guardKey, frame)
end

-- An enemy that comes only on the harder settings: from DIFFINDEX least
-- on (1 Easy, 2 Normal, 3 Zavrel).
function SpawnFrom(least, name, x, y, ...)
  if DIFFINDEX >= tonumber(least) then
    CreateEnemyWithParams(tonumber(x), tonumber(y), name, ...)
  end
end

-- count enemies of one type in a row, all at once: from (x, y), each the
-- next dx further along x, each with the extra spawn parameters.
function SpawnRow(name, x, y, dx, count, ...)
  x, y, dx = tonumber(x), tonumber(y), tonumber(dx)
  for i = 0, tonumber(count) - 1 do
    CreateEnemyWithParams(x + i * dx, y, name, ...)
  end
end

-- A pair of spinners crossing from both sides at height y.
function SpinnerPair(y)
  y = tonumber(y)
  CreateEnemyWithParams(-20, y, "spinner", 1)
  CreateEnemyWithParams(FIELD_WIDTH + 20, y + 30, "spinner", -1)
end

-- A current of count lancers from both sides at once, from height y down,
-- each pair lower than the last, the right one a little behind the left.
function Current(y, count)
  y = tonumber(y)
  for i = 0, tonumber(count) - 1 do
    CreateEnemyWithParams(-20, y + i * 20, "lancer", 1)
    CreateEnemyWithParams(FIELD_WIDTH + 20, y + i * 20 + 10, "lancer", -1)
  end
end

-- A conversation from data/event/<name>_<ship>.csv, one file for each ship's
-- pilot. When after is given, the talk ends by moving the timeline there, so
-- a timeline that holds in a GOTO loop goes on at frame after + 1 once the
-- talk is over.
function EventTalk(name, after)
  TALK(function()
    LOAD(name .. "_" .. string.lower(PlayerName()))
    if after then AddGotoCommandToTalk(tonumber(after)) end
  end)
end

-- The player's ship, by name, for the conversations.
function PlayerName()
  if PLAYER == Player.Mikoto then return "Mikoto" end
  return "Vireth"
end
