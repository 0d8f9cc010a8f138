/*
 * Fills a 513-entry quarter-wave sine table and folds any angle onto it by symmetry, so sine and
 * cosine each take one mask and one lookup. InitTrigTables must run before the first lookup.
 */
#include "core/trig.h"

#include <cmath>

namespace {

double g_sine[513];

}  // namespace

void InitTrigTables() {
    g_sine[0] = 0.0;
    for (int i = 1; i < 512; ++i) g_sine[i] = std::sin(i * 0.0030679615757712823);
    g_sine[512] = 1.0;
}

double FastSin(int angle) {
    // Keeps the low 11 bits: -1 becomes 2047, whose sine is -g_sine[1].
    const int i = angle & 2047;
    if (i <= 512) return g_sine[i];
    if (i <= 1024) return g_sine[1024 - i];
    if (i <= 1536) return -g_sine[i - 1024];
    return -g_sine[2048 - i];
}

double FastCos(int angle) {
    const int i = angle & 2047;
    if (i <= 512) return g_sine[512 - i];
    if (i <= 1024) return -g_sine[i - 512];
    if (i <= 1536) return -g_sine[1536 - i];
    return g_sine[i - 1536];
}

double FastATan2(double x, double y) { return std::atan2(y, x) * 325.94932345; }
double DegToRaw(double degrees) { return degrees * 5.68888889; }
double RawToDeg(double raw) { return raw * 0.17578125; }
double RawToRad(double raw) { return raw * 0.00306796; }
