-- A pod: rides on its mother (a carrier or the boss), passes half of every hit
-- on to her, fires at the player now and then, and dies with her.
-- Arguments: 0 the raw angle it starts at, 1 its distance from her, 2 the way it
-- rides: 0 circles her by itself, 1 stands out from her like an arm and swings
-- round as she turns.
setting = { name = "pod", graph = "enemy6", hp = 16, r = 8, item = { 1, 0, 0, 0 } }

function initialize()
  SetDamageTransRate(0.5)
  UseSyncSpriteAngle(true)
  SetSpriteZoom(0.8)
  SetSpriteBlendMode(Blend.Add)
  SetSpriteAlpha(200)
end

function main()
  local angle, distance, arm = Argv(0), Argv(1), Argv(2) == 1
  if distance <= 0 then distance = 32 end
  if arm then
    UseRelativeAngle(true)
    SetPos(distance, 0)
  end
  SetCannonBulletType(0, Bullet.Normal, 2)
  SetCannonSpeed(0, 2.4)
  local frame = 0
  while true do
    frame = frame + 1
    if not arm then
      angle = angle + 16
      SetPos(distance * RawCos(angle), distance * RawSin(angle))
      SetAngle(angle)
    end
    if frame % 60 == 30 then
      CannonAimToPlayer(0)
      FireSingleShot(0)
    end
    Wait(1)
  end
end
