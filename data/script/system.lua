-- The enemy types of the global state. Every data/enemy/*.lua file sets the
-- global setting and the functions initialize, main and finalize:
--
--   setting = { name = "fairy", graph = "enemy_fairy", hp = 30, r = 12,
--               item = { 1, 2, 0, 0 } }   -- power, point, bomb, life
--   function initialize() ... end          -- at spawn; must not wait
--   function main() ... end                -- the object's script; may Wait
--   function finalize() ... end            -- when it dies by Die
--
-- The loader runs the file, asks for the name, registers the type under a
-- definition id and reads its settings; the game later calls the type's
-- functions by that id. Type names must hold no blanks, commas or tabs.

local types = {}

function __enemy_preregist_get_name()
  if type(setting) ~= "table" or type(setting.name) ~= "string" then
    error("setting.name is missing or not a text")
  end
  return setting.name
end

-- Takes the file's globals into the type, so the next file starts clean.
function __registEnemy(id)
  types[id] = { setting = setting, initialize = initialize, main = main, finalize = finalize }
  setting, initialize, main, finalize = nil, nil, nil, nil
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

function __call_initialize(id)
  run(id, "initialize")
end

-- The body of the object's coroutine.
function __call_main(id)
  run(id, "main")
end

function __call_finalize(id)
  run(id, "finalize")
end
