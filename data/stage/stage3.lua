-- Stage 3, Iron Garden: the functions its timeline calls.

-- A thicket: a turret at x with a spinner sweeping in at each side of it.
function Thicket(x)
  x = tonumber(x)
  CreateEnemyWithParams(x, -30, "turret")
  CreateEnemyWithParams(-20, 60, "spinner", 1)
  CreateEnemyWithParams(FIELD_WIDTH + 20, 90, "spinner", -1)
end
