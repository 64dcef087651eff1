#pragma once
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/tests/GLES11Oracle.h"
#include <cstdint>
#include <vector>

// The oracle scene's quad drawn through an engine device in its current state.
void DrawOracleQuad(GfxDevice& device, const OracleScene& scene);

// How far pixels drawn through a device are from the 1.1 pipeline's: the largest difference of a
// channel, and how many colour channels the pipeline lit at all.
struct OracleDifference
{
    int worst = 0;
    int lit = 0;
};
OracleDifference CompareWithOracle(const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& expected);
