-- The object protocol of the global state. The game calls the hooks below by
-- name for every scripted object (an enemy or the boss), passing its object
-- id; each object keeps its own storage table, and the global Storage is the
-- storage of the object whose script runs now.
--
-- Rules for enemy scripts: wait only with Wait (never yield inside pcall or
-- inside WithObject); scale by difficulty inside initialize and main, not at
-- file level (DIFFINDEX reads Normal while the files load); keep debug as it
-- is, and set no metatable on _G.

local storages = {}
local hpCallbacks = {}
Storage = nil

-- A new object: a fresh, empty storage.
function __init_storage(id)
  storages[id] = {}
  hpCallbacks[id] = nil
end

-- Makes the object's storage current (nil for an id without one).
function __pop_storage(id)
  Storage = storages[id]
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

-- Sleeps the running object's script for n frames.
function Wait(n)
  __Wait(n)
  coroutine.yield()
end

-- fn runs once, when damage takes the running object's HP across hp. It runs
-- with the object's storage current and must not wait.
function SetHPCallback(hp, fn)
  local id = GetObjectID()
  hpCallbacks[id] = hpCallbacks[id] or {}
  hpCallbacks[id][hp] = fn
  __SetHPCallback(hp)
end

-- Storage is switched around the callback and switched back even when the
-- callback fails; the failure is then passed on.
local function withStorage(storage, fn, ...)
  local saved = Storage
  Storage = storage
  local ok, err = pcall(fn, ...)
  Storage = saved
  if not ok then error(err, 0) end
end

function __callHPCallback(id, hp)
  local callbacks = hpCallbacks[id]
  local fn = callbacks and callbacks[hp]
  if fn then
    callbacks[hp] = nil
    withStorage(storages[id], fn)
  end
end

-- Runs fn(...) acting on another object (the enemy-module calls inside fn act
-- on it, and Storage is its storage). false when no object has that id.
function WithObject(id, fn, ...)
  if not __PushControleeStack(id) then return false end
  local ok, err = pcall(withStorage, storages[id], fn, ...)
  __PopControleeStack()
  if not ok then error(err, 0) end
  return true
end
