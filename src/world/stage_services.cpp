/*
 * Keeps the running stage in one file-local pointer; each free helper forwards through it and does
 * nothing while it is null.
 */
#include "world/stage_services.h"

namespace {

IStageServices* g_stage = nullptr;

}  // namespace

void SetObjectStageScene(IStageServices* services) { g_stage = services; }
IStageServices* GetObjectStageScene() { return g_stage; }

bool IsStageTalkRunning() { return g_stage && g_stage->IsTalkRunning(); }

void PlayStageSE(const char* name) {
    if (g_stage) g_stage->PlaySE(NameId(name));
}
