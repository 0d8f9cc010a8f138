// Small PCM WAV files built in memory for the sound tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 16-bit PCM; samples are interleaved by channel.
std::string WavBytes(const std::vector<int16_t>& samples, int channels, int rate);
