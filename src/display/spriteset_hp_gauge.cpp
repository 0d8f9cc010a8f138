/*
 * Owns boss and ring gauges that it creates on its own layer, placed over the play-field rectangle
 * at z 800, and deletes each gauge itself. A gauge is deleted when an update finds it lost, or in
 * RemoveAll, which the destructor calls while the layer is still held.
 */
#include "display/spriteset_hp_gauge.h"

namespace {

// Updates every gauge in order and destroys those that lost their enemy.
template <class Gauge, class BeforeUpdate>
void UpdateGauges(std::vector<Gauge*>& gauges, BeforeUpdate before) {
    std::vector<Gauge*> kept;
    kept.reserve(gauges.size());
    for (size_t i = 0; i < gauges.size(); ++i) {
        Gauge* gauge = gauges[i];
        // The callback gets the gauge's index from before this pass removes anything. A bar below
        // a lost one therefore keeps its old slot for this frame and moves up only at the next
        // update.
        before(*gauge, static_cast<int>(i));
        gauge->Update();
        if (gauge->lost()) {
            delete gauge;
        } else {
            kept.push_back(gauge);
        }
    }
    // Swapping in the survivors keeps their order, so the bars keep their stacking order.
    gauges.swap(kept);
}

template <class Gauge>
void DeleteAll(std::vector<Gauge*>& gauges) {
    for (Gauge* gauge : gauges) delete gauge;
    gauges.clear();
}

}  // namespace

Spriteset_HPGauge::Spriteset_HPGauge() : layer_(std::make_shared<Viewport>(128, 16, 384, 448, 800)) {}

Spriteset_HPGauge::~Spriteset_HPGauge() { RemoveAll(); }

void Spriteset_HPGauge::AttachBossHPGauge(Object* object, int min, int max, const std::string& name) {
    // The cast gives null when the object has no IHitPointSource side.
    AttachBossHPGauge(object, dynamic_cast<const IHitPointSource*>(object), min, max, name);
}

void Spriteset_HPGauge::AttachRingHPGauge(Object* object, int min, int max) {
    AttachRingHPGauge(object, dynamic_cast<const IHitPointSource*>(object), min, max);
}

void Spriteset_HPGauge::AttachBossHPGauge(Object* object, const IHitPointSource* hitPoints, int min, int max,
                                          const std::string& name) {
    auto* gauge = new Window::BossHPGauge(layer_.get());
    gauge->Bind(object, hitPoints);
    gauge->SetName(name);
    gauge->SetRange(min, max);
    bosses_.push_back(gauge);
}

void Spriteset_HPGauge::AttachRingHPGauge(Object* object, const IHitPointSource* hitPoints, int min, int max) {
    auto* gauge = new Window::RingHPGauge(layer_.get());
    gauge->Bind(object, hitPoints);
    gauge->SetRange(min, max);
    rings_.push_back(gauge);
}

void Spriteset_HPGauge::Update() {
    UpdateGauges(bosses_, [](Window::BossHPGauge& gauge, int i) {
        // Bar i's top is i gauge heights below kFirstBarY, so the third bar (i = 2) sits at 2 *
        // kHeight + 8.
        gauge.SetPosition(0, i * Window::BossHPGauge::kHeight + kFirstBarY);
    });
    UpdateGauges(rings_, [](Window::RingHPGauge&, int) {});
}

void Spriteset_HPGauge::RemoveAll() {
    DeleteAll(bosses_);
    DeleteAll(rings_);
}
