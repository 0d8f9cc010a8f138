// The program's one random source.
#include <random>

#include "kit/kit.h"

namespace kit {
namespace {

std::mt19937& Engine() {
    static std::mt19937 engine(5489u);
    return engine;
}

}  // namespace

void SeedRandom(uint32_t seed) { Engine().seed(seed); }

uint32_t PeekRandom() {
    std::mt19937 copy = Engine();
    return static_cast<uint32_t>(copy());
}

int Rand(int n) {
    if (n < 0) return 0;
    // Scales a 32-bit draw onto 0..n without the bias of a modulo.
    const uint64_t draw = Engine()();
    return static_cast<int>((draw * (static_cast<uint64_t>(n) + 1)) >> 32);
}

}  // namespace kit
