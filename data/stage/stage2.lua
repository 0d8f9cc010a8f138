-- Stage 2, Undertow: the functions its timeline calls.

-- An eddy: a carrier sinking at x, with a lancer gliding in at each side of
-- it, the right one a little lower.
function Eddy(x)
  x = tonumber(x)
  CreateEnemyWithParams(x, -30, "carrier")
  CreateEnemyWithParams(-20, 90, "lancer", 1)
  CreateEnemyWithParams(FIELD_WIDTH + 20, 110, "lancer", -1)
end
