/*
 * Binds a gauge weakly to an object and its hit-point source, dropping both at the first read that
 * finds the target gone.
 */
#include "display/igauge.h"

// dynamic_cast yields null for an object without hit points, leaving the gauge lost.
void IGauge::Bind(Object* object) { Bind(object, dynamic_cast<const IHitPointSource*>(object)); }

void IGauge::Bind(Object* object, const IHitPointSource* hitPoints) {
    hp_ = object ? hitPoints : nullptr;
    target_ = ObjectRef<Object>(hp_ ? object : nullptr);
    lost_ = hp_ ? 0 : 1;
}

Object* IGauge::GetTarget() {
    Object* target = target_.Get();
    if (target && !target->IsDead()) return target;
    target_ = ObjectRef<Object>();
    hp_ = nullptr;
    // Only a new Bind clears this.
    lost_ = 1;
    return nullptr;
}

double IGauge::GetRatio() const {
    if (!target_.Get() || !hp_) return 0.0;
    if (max_ == min_) return 1.0;
    return (static_cast<double>(hp_->GetHP()) - min_) / (static_cast<double>(max_) - min_);
}
