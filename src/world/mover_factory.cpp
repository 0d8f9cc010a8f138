/*
 * Creates movers through a table of seven builder functions, one per kind, filled once on first
 * use by InitBuilders. Create checks the kind range and the duration rule for that kind, then
 * calls the kind's builder with the whole parameter record; each builder passes on only the p
 * fields its mover takes, so p4 to p6 are never read.
 */
#include "world/mover_factory.h"

const MoverFactory::BuilderTable& MoverFactory::Builders() {
    // Filled on first use rather than by a global, so no start-up order can find it empty.
    static const BuilderTable table = [] {
        BuilderTable t{};
        InitBuilders(t);
        return t;
    }();
    return table;
}

void MoverFactory::InitBuilders(BuilderTable& table) {
    table[kAccelerate] = [](const MoverParam& p) -> std::unique_ptr<Mover> {
        return std::make_unique<Mover_Accelerate>(p.duration, p.p1, p.p2);
    };
    table[kAddVelocity] = [](const MoverParam& p) -> std::unique_ptr<Mover> {
        return std::make_unique<Mover_AddVelocity>(p.duration, p.p1, p.p2);
    };
    table[kSetVelocity] = [](const MoverParam& p) -> std::unique_ptr<Mover> {
        return std::make_unique<Mover_SetVelocity>(p.duration, p.p1, p.p2);
    };
    table[kSetLazerLength] = [](const MoverParam& p) -> std::unique_ptr<Mover> {
        return std::make_unique<Mover_SetLazerLength>(p.duration, p.p1);
    };
    table[kSetHitRadius] = [](const MoverParam& p) -> std::unique_ptr<Mover> {
        return std::make_unique<Mover_SetHitRadius>(p.duration, p.p1);
    };
    table[kMove] = [](const MoverParam& p) -> std::unique_ptr<Mover> {
        return std::make_unique<Mover_Move>(p.duration, p.p1, p.p2, p.p3);
    };
    table[kMoveTo] = [](const MoverParam& p) -> std::unique_ptr<Mover> {
        return std::make_unique<Mover_MoveTo>(p.duration, p.p1, p.p2, p.p3);
    };
}

MoverFactory::Result MoverFactory::Create(int32_t kind, const MoverParam& param) {
    if (kind < 0 || kind >= kKindCount) return {nullptr, "unknown mover kind (the kinds are 0 to 6)"};
    // Endless suits every kind; one that spreads its change over the duration
    // then has nothing to spread and only stays.
    if (param.duration == -1) return {Builders()[kind](param), nullptr};
    switch (kind) {
    case kAddVelocity:
    case kSetVelocity:
    case kMove:
    case kMoveTo:
        // With duration 0 these would finish at once having changed nothing, because their step is
        // held at 0 rather than divided by 0, so that duration is refused.
        if (param.duration < 1) return {nullptr, "this mover kind needs a duration of at least 1, or -1 (endless)"};
        break;
    case kSetLazerLength:
    case kSetHitRadius:
        // Duration 0 passes here: such a ramp finishes on its first step with a target and step of
        // 0, so the value is left as it was.
        if (param.duration < 0) return {nullptr, "this mover kind needs a duration of 0 or more, or -1 (endless)"};
        break;
    // Kind 0 takes any duration, since its acceleration is used as given and nothing divides by
    // the duration.
    default:
        break;
    }
    return {Builders()[kind](param), nullptr};
}
