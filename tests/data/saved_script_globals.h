// The difficulty and ship the scripts see, put back as they were when this
// goes: tests that play on every difficulty leave the next test the state
// it started with (before any stage start, no difficulty flag is set).
#pragma once

#include "script/common_module.h"

class SavedScriptGlobals {
public:
    SavedScriptGlobals()
        : easy_(CommonModule::g_easy), normal_(CommonModule::g_normal), zavrel_(CommonModule::g_zavrel),
          index_(CommonModule::g_diffIndex), player_(CommonModule::g_player), weapon_(CommonModule::g_weapon) {}
    ~SavedScriptGlobals() {
        CommonModule::g_easy = easy_;
        CommonModule::g_normal = normal_;
        CommonModule::g_zavrel = zavrel_;
        CommonModule::g_diffIndex = index_;
        CommonModule::g_player = player_;
        CommonModule::g_weapon = weapon_;
    }
    SavedScriptGlobals(const SavedScriptGlobals&) = delete;
    SavedScriptGlobals& operator=(const SavedScriptGlobals&) = delete;

private:
    bool easy_, normal_, zavrel_;
    int index_, player_, weapon_;
};
