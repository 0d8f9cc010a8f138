-- The object protocol of the global state. The game calls the hooks below by
-- name for every scripted object (an enemy or the boss), passing its object
-- id; each object keeps its own storage table, and the global Storage is the
-- storage of the object whose script runs now.
--
-- Rules for enemy scripts: wait only with Wait (never yield inside pcall or
-- inside WithObject); scale by difficulty inside initialize and main, not at
-- file level (DIFFINDEX reads Normal while the files load); keep debug as it
-- is.
--
-- Only main runs in the enemy's coroutine. Everything else the game calls
-- runs outside it, on the state's main thread: the storage hooks below
-- (__init_storage, __pop_storage, __finalize_storage), the HP callbacks, and
-- system.lua's calls of a type's initialize and finalize. There
-- coroutine.running() is nil and nothing can wait: Wait raises an error that
-- names its caller's file and line, and the call is dropped.
--
-- An error raised inside the helpers here and in system.lua (a bound
-- function refusing what a helper passed it on) names the line of the
-- enemy's script that called the helper, not the helper's own.
--
-- A strict _G (a metatable on _G whose __index or __newindex raises on a
-- name it does not know, the usual guard against typos) may be set. The code
-- here and in system.lua reaches the names of the protocol (Storage, setting,
-- initialize, main, finalize) with rawget and rawset, and the game looks its
-- hooks up in protected calls, so the guard meets only the scripts' own
-- names: a name it refuses fails that call as any script error does, written
-- to standard error with its traceback, and the game goes on.

local storages = {}
local hpCallbacks = {}
-- The enemy type each storage is for, by the storage, for messages; weak, so a
-- storage that goes takes its entry along.
local owners = setmetatable({}, { __mode = "k" })
rawset(_G, "Storage", nil)

local function setStorage(storage)
  rawset(_G, "Storage", storage)
end

-- The keys each storage has ever held, by the storage (weak, as owners): a
-- stage's watch asks, to tell a key its enemy never set (a typo in the watch)
-- from one its script has cleared. A key is recorded as it is first set,
-- which is when its storage meets a key it does not hold.
local heldKeys = setmetatable({}, { __mode = "k" })
local rawset, rawget, getmetatable = rawset, rawget, getmetatable
local storageKind = {
  __newindex = function(storage, key, value)
    rawset(storage, key, value)
    if value ~= nil then
      local keys = heldKeys[storage]
      if not keys then
        keys = {}
        heldKeys[storage] = keys
      end
      keys[key] = true
    end
  end,
}

-- A new object: a fresh, empty storage.
function __init_storage(id)
  storages[id] = setmetatable({}, storageKind)
  hpCallbacks[id] = nil
end

-- Makes the object's storage current (nil for an id without one).
function __pop_storage(id)
  setStorage(storages[id])
end

-- Names the current storage after the enemy type it is for (system.lua does,
-- at the spawn).
function _NameStorage(name)
  local storage = rawget(_G, "Storage")
  if storage then owners[storage] = name end
end

-- The object is gone: its storage goes too. Called more than once for the
-- same id, and for ids that never had a storage.
function __finalize_storage(id)
  storages[id] = nil
  hpCallbacks[id] = nil
end

-- One value of an object's storage, for the stage scripts.
function getStorageElem(id, key)
  local storage = storages[id]
  return storage and storage[key]
end

-- Whether the object has a storage that has never held the key; nil when it
-- has no storage, or one whose keys are not recorded (a script gave it a
-- metatable of its own).
function storageNeverHeld(id, key)
  local storage = storages[id]
  if not storage or getmetatable(storage) ~= storageKind then return nil end
  local keys = heldKeys[storage]
  return key == nil or not (keys and keys[key]) and rawget(storage, key) == nil
end

-- Sleeps the running object's script for n frames.
local running = coroutine.running
function Wait(n)
  if not running() then
    error("Wait: called outside the enemy's coroutine (initialize, finalize or"
      .. " an HP callback), where nothing can wait", 2)
  end
  __Wait(n)
  coroutine.yield()
end

-- The whole part of a number, cut toward zero: how the game takes a number
-- where it keeps a whole one.
local floor, ceil = math.floor, math.ceil
local function wholePart(n)
  if n < 0 then return ceil(n) end
  return floor(n)
end

-- fn runs once, when damage takes the running object's HP across hp. It runs
-- with the object's storage current and must not wait. Hit points are whole:
-- a fraction (GetHP() / 2, hp * 0.3) stands for its whole part, which is what
-- the game calls back with, so fn is kept under that. The game refuses a
-- value it cannot keep before anything is kept here. The game keeps one
-- threshold for each registration, also at a value already registered, and
-- calls back once for each: the functions at one value are queued, and each
-- call runs the first not yet run. fn must be a function: the game checks it
-- with hp, so a mistake shows at the script's call, not at the threshold.
function SetHPCallback(hp, fn)
  local id = GetObjectID()
  __SetHPCallback(hp, fn)
  hp = wholePart(tonumber(hp))
  local callbacks = hpCallbacks[id] or {}
  hpCallbacks[id] = callbacks
  local queue = callbacks[hp] or {}
  callbacks[hp] = queue
  queue[#queue + 1] = fn  -- one entry for each threshold the game keeps
end

-- Whether an error value tells the file and line it came from.
local function placed(err)
  return type(err) == "string" and err:find("^[^\n]-:%d+: ") ~= nil
end

-- Storage is switched around the callback and switched back even when the
-- callback fails; the failure is then passed on. Passing it on loses the
-- callback's place, so a failure raised inside the helpers is placed at the
-- callback's line that called them while that line is still known, and one
-- that does not tell its own (a yield refused outside the coroutine, a table
-- raised, an error of the game's functions) goes on as a text naming the
-- enemy whose storage it ran with.
local placeError, unpack, select = _PlaceError, unpack, select
local function withStorage(storage, fn, ...)
  local saved = rawget(_G, "Storage")
  setStorage(storage)
  local args, n = { ... }, select("#", ...)
  local ok, err = xpcall(function() fn(unpack(args, 1, n)) end, placeError)
  setStorage(saved)
  if ok then return end
  if not placed(err) then
    err = "enemy " .. tostring(owners[storage] or "?") .. ": " .. tostring(err)
  end
  error(err, 0)
end

function __callHPCallback(id, hp)
  local callbacks = hpCallbacks[id]
  local queue = callbacks and callbacks[hp]
  if queue then
    local fn = table.remove(queue, 1)
    if #queue == 0 then callbacks[hp] = nil end
    withStorage(storages[id], fn)
  end
end

-- Runs fn(...) acting on another object (the enemy-module calls inside fn act
-- on it, and Storage is its storage). false when no object has that id; fn
-- that is no function is refused, whatever the id.
function WithObject(id, fn, ...)
  if not __PushControleeStack(id, fn) then return false end
  local ok, err = pcall(withStorage, storages[id], fn, ...)
  __PopControleeStack()
  if not ok then error(err, 0) end
  return true
end
