// Raw angles of 2048 steps a turn. Sine and cosine come from a quarter-wave
// table built once at start-up; any integer is an angle (its low 11 bits count).
#pragma once

inline constexpr int kAngleSteps = 2048;

void InitTrigTables();
double FastSin(int angle);
double FastCos(int angle);
// The angle of the vector (x, y) in raw units, -1024..1024, not wrapped.
// Note the order: x first.
double FastATan2(double x, double y);
double DegToRaw(double degrees);
double RawToDeg(double raw);
double RawToRad(double raw);
