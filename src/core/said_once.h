// A name in data or a script that names nothing the game has (an enemy type,
// a sound) is stepped over, and said on standard error once: a script that
// asks for it every frame would otherwise bury every other line.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>

// The file and line that asked for something, or "" when not known. Asked
// for only when there is something to say: finding a script's line costs.
using PlaceFunction = std::function<std::string()>;

class SaidOnce {
public:
    // "<place>: <text>" (the text alone without a place) to standard error,
    // the first time for this name only.
    void Say(const std::string& name, const PlaceFunction& place, const std::string& text);

private:
    std::unordered_set<std::string> said_;
};
