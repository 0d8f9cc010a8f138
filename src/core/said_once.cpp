/*
 * Logs each name's first message only, computing the place just then.
 */
#include "core/said_once.h"

#include "kit/kit.h"

void SaidOnce::Say(const std::string& name, const PlaceFunction& place, const std::string& text) {
    if (!said_.insert(name).second) return;
    const std::string where = place ? place() : std::string();
    kit::Log(where.empty() ? text : where + ": " + text);
}
