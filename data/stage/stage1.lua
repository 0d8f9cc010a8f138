-- Stage 1, Skyline: the functions its timeline calls.

-- Before the Warden shows itself. The talk ends by moving the timeline to
-- the frame given, where the boss music starts.
function WardenTalk(after)
  local me = PlayerName()
  Conversation({
    { "Warden", "Skyline gate seven is sealed.", "Turn back, little ship." },
    { me, "Your drones said the same.", "They are scrap now." },
    { "Warden", "Then you will join them.", "Gate seven, close!" },
  }, 300, tonumber(after))
end
