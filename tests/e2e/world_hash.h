// A digest of the state of a play, to tell whether two runs went the same way:
// the scene's state, the play record, the timeline frame, the ship, every live
// enemy, bullet, shot and item, and the next draw of the random generator.
#pragma once

#include <cstdint>

namespace Scene {
class StageScene;
}

uint64_t HashPlayState(Scene::StageScene& scene);
