#include "world/object_movable.h"

#include <utility>

Object_Movable::Object_Movable() = default;
Object_Movable::~Object_Movable() = default;

void Object_Movable::AddMover(std::unique_ptr<Mover> mover) {
    if (!mover) return;
    mover->Start(*this);
    movers_.push_back(std::move(mover));
}

// Each mover is held outside its node while it runs, so that nothing its Update or
// Finish sets off (a script hook that clears the list and adds movers) can delete it
// a second time. When the list was cleared meanwhile, every node this walk knew is
// gone and the step ends; movers added after the clear wait for the next frame.
// Movers appended without a clear (a finishing Mover_Delay) are reached in this walk.
void Object_Movable::UpdateMovers() {
    const uint32_t clears = clearCount_;
    for (auto it = movers_.begin(); it != movers_.end();) {
        std::unique_ptr<Mover> mover = std::move(*it);
        const bool finishing = !mover->IsRunning();
        if (finishing) {
            mover->Finish(*this);
        } else {
            mover->Update(*this);
        }
        if (clearCount_ != clears) return;
        if (finishing) {
            it = movers_.erase(it);
        } else {
            *it = std::move(mover);
            ++it;
        }
    }
}

void Object_Movable::ClearMover() {
    ++clearCount_;
    // Moved out first: deleting a mover must not find the list half torn down.
    std::list<std::unique_ptr<Mover>> old = std::move(movers_);
    movers_.clear();
}

void Object_Movable::Vanish() {
    dead_ = true;
    ClearMover();
}

MoverTargets Object_Movable::GetExactMoverTargets() {
    const MoverTargets targets = GetMoverTargets();
    if (!targets.exactClass || typeid(*this) != *targets.exactClass) return {};
    return targets;
}
