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

-- The hold while the boss lives, on one frame F of the timeline:
--   F,CALL,WatchBoss,G
--   F,GOTO,F-1
-- Each frame the GOTO brings the timeline back to F; once the boss is gone
-- (or never came), WatchBoss jumps to G instead, so frame G + 1 runs next.
function WatchBoss(frame)
  if bossId == 0 or not EnemyAlive(bossId, bossKey) then
    Goto(tonumber(frame))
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

-- A conversation from a list of speeches, {name, line1, line2} each, every
-- one held until the OK key (or for autoskip frames). When after is given,
-- the talk ends by moving the timeline there, so a timeline that holds in a
-- GOTO loop goes on at frame after + 1 once the talk is over.
function Conversation(speeches, autoskip, after)
  TALK(function()
    if autoskip then CMD("AUTOSKIP", autoskip) end
    CMD("OPEN")
    for _, s in ipairs(speeches) do
      CMD("NAME", s[1])
      CMD("LINE1", s[2] or "")
      CMD("LINE2", s[3] or "")
      CMD("WAITKEY")
    end
    CMD("CLOSE")
    if after then AddGotoCommandToTalk(after) end
  end)
end

-- The player's ship, by name, for the conversations.
function PlayerName()
  if PLAYER == Player.Mikoto then return "Mikoto" end
  return "Vireth"
end
