#include "world/stage_services.h"

namespace {

IStageServices* g_stage = nullptr;

}  // namespace

void SetObjectStageScene(IStageServices* services) { g_stage = services; }
IStageServices* GetObjectStageScene() { return g_stage; }
