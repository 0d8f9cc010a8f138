/*
 * Keeps the enemy types in one store built on first use: the records in a deque, a name index
 * pointing into it, the id counter and two once-per-name message filters. AddEnemyDefinition
 * appends and then points the name at the new record, so a repeated name moves the index while the
 * list keeps both records. Clearing assigns a fresh store, which also resets the counter and what
 * the filters have already said.
 */
#include "world/enemy_definition_table.h"

#include <unordered_map>

namespace {

struct Definitions {
    std::deque<EnemyDefinition> list;  // a deque: appending never moves a record
    std::unordered_map<NameId, const EnemyDefinition*> byName;
    int32_t counter = 0;
    SaidOnce unknownNames;
    SaidOnce notes;
};

Definitions& Store() {
    static Definitions store;
    return store;
}

}  // namespace

bool EnemyTypeExists(NameId nameKey) { return Store().byName.count(nameKey) != 0; }

const EnemyDefinition* FindEnemyDefinition(NameId nameKey) {
    const auto& byName = Store().byName;
    const auto it = byName.find(nameKey);
    return it == byName.end() ? nullptr : it->second;
}

const std::deque<EnemyDefinition>& GetEnemyDefinitionList() { return Store().list; }

void ClearEnemyDefinitions() { Store() = Definitions{}; }

void SayUnknownEnemyType(const std::string& name, const PlaceFunction& place, const std::string& outcome) {
    Store().unknownNames.Say(name, place, "no enemy type is named \"" + name + "\" (data/enemy/*.lua); " + outcome);
}

void SayOnceOfEnemyTypes(const std::string& name, const PlaceFunction& place, const std::string& text) {
    Store().notes.Say(name, place, text);
}

// Pre-increment, so the first id after a clear or restart is 1.
int32_t NextEnemyDefinitionId() { return ++Store().counter; }

void RestartEnemyDefinitionIds() { Store().counter = 0; }

void AddEnemyDefinition(EnemyDefinition record) {
    Definitions& store = Store();
    store.list.push_back(std::move(record));
    store.byName[store.list.back().nameKey] = &store.list.back();
}
