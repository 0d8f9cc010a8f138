// The HP gauges over the play field: boss bars stacked from the top, and
// ring gauges. Each is attached to an enemy and removed in the update in
// which it finds that enemy gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/spriteset.h"
#include "display/viewport.h"
#include "display/window_hp_gauges.h"

class Spriteset_HPGauge : public Spriteset {
public:
    // The first bar's top; the others follow one gauge height apart.
    static constexpr int kFirstBarY = 8;

    Spriteset_HPGauge();
    ~Spriteset_HPGauge() override;

    void AttachBossHPGauge(Object* object, int min, int max, const std::string& name);
    void AttachRingHPGauge(Object* object, int min, int max);
    // The same for an object whose hit points a separate source reads (IGauge::Bind).
    void AttachBossHPGauge(Object* object, const IHitPointSource* hitPoints, int min, int max,
                           const std::string& name);
    void AttachRingHPGauge(Object* object, const IHitPointSource* hitPoints, int min, int max);
    // Restacks the bars, updates every gauge and removes the lost ones.
    void Update() override;
    void RemoveAll();

    const std::vector<Window::BossHPGauge*>& bossGauges() const { return bosses_; }
    const std::vector<Window::RingHPGauge*>& ringGauges() const { return rings_; }
    Viewport& layer() { return *layer_; }

private:
    std::shared_ptr<Viewport> layer_;
    std::vector<Window::BossHPGauge*> bosses_;
    std::vector<Window::RingHPGauge*> rings_;
};
