// Builds the movers that scripts attach, from a kind number and a parameter
// record. Kinds are the values of the scripts' `Mover` enumeration.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "world/mover.h"

class MoverFactory {
public:
    enum Kind : int32_t {
        kAccelerate = 0,     // acceleration (p1, p2) each frame
        kAddVelocity = 1,    // velocity change (p1, p2) spread over the duration
        kSetVelocity = 2,    // velocity (p1, p2) reached after the duration
        kSetLazerLength = 3, // laser length p1
        kSetHitRadius = 4,   // hit radius p1
        kMove = 5,           // displacement (p1, p2), cruise ratio p3
        kMoveTo = 6,         // own-coordinate point (p1, p2), cruise ratio p3
        kKindCount = 7,
    };

    struct MoverParam {
        int32_t duration = 0;  // frames; -1 endless
        double p1 = 0.0, p2 = 0.0, p3 = 0.0, p4 = 0.0, p5 = 0.0, p6 = 0.0;
    };

    // The new mover, not yet started; or none and a fixed text saying why, for the
    // script binding to raise as an error under its own function name.
    struct Result {
        std::unique_ptr<Mover> mover;
        const char* error = nullptr;
    };

    // Refuses a kind outside 0..6, a duration below 1 for the kinds that divide by it
    // (1, 2, 5, 6) and a negative duration for the ramps (3, 4); -1 (endless) is
    // taken for every kind.
    static Result Create(int32_t kind, const MoverParam& param);

private:
    using Builder = std::unique_ptr<Mover> (*)(const MoverParam& param);
    using BuilderTable = std::array<Builder, kKindCount>;

    static const BuilderTable& Builders();
    static void InitBuilders(BuilderTable& table);
};
