// A gauge's weak binding to the enemy whose hit points it shows: the link
// reads as lost as soon as the enemy dies or its pool slot is reused.
#pragma once

#include <cstdint>

#include "world/object.h"

// What an HP gauge reads from the object it follows. The enemy classes
// provide it next to their Object base; an object without it cannot be
// followed, and binding one leaves the gauge lost.
class IHitPointSource {
public:
    virtual int32_t GetHP() const = 0;

protected:
    ~IHitPointSource() = default;
};

class IGauge {
public:
    // Null, or an object without hit points, leaves the gauge lost.
    void Bind(Object* object);
    // The object's hit points read through a separate source (for objects of
    // the world, which know nothing of gauges); the source must outlive the
    // binding. A null object or source leaves the gauge lost.
    void Bind(Object* object, const IHitPointSource* hitPoints);
    // The target while it is alive under the id it was bound with; otherwise
    // null, and the gauge is lost from then on.
    Object* GetTarget();
    // (hp - min) / (max - min), unclamped; 0 without a target. An empty range
    // (max == min) shows full while the target lives.
    double GetRatio() const;

    bool lost() const { return lost_ != 0; }
    int min() const { return min_; }
    int max() const { return max_; }
    void SetRange(int min, int max) {
        min_ = min;
        max_ = max;
    }

private:
    int32_t min_ = 0;
    int32_t max_ = 100;
    ObjectRef<Object> target_;
    const IHitPointSource* hp_ = nullptr;
    uint8_t lost_ = 0;
};
