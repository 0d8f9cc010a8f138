#include "world/enemy_definition_table.h"

#include <unordered_map>

namespace {

struct Definitions {
    std::deque<EnemyDefinition> list;  // a deque: appending never moves a record
    std::unordered_map<NameId, const EnemyDefinition*> byName;
    int32_t counter = 0;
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

void ClearEnemyDefinitions() {
    Store().list.clear();
    Store().byName.clear();
    Store().counter = 0;
}

int32_t NextEnemyDefinitionId() { return ++Store().counter; }

void RestartEnemyDefinitionIds() { Store().counter = 0; }

void AddEnemyDefinition(EnemyDefinition record) {
    Definitions& store = Store();
    store.list.push_back(std::move(record));
    store.byName[store.list.back().nameKey] = &store.list.back();
}
