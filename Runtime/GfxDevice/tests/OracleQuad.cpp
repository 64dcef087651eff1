/*
 * Draws the four corners of a scene in immediate mode and compares two pixel buffers byte by byte.
 */
#include "Runtime/GfxDevice/tests/OracleQuad.h"
#include <algorithm>
#include <cstdlib>

void DrawOracleQuad(GfxDevice& device, const OracleScene& scene)
{
    device.ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 4; ++i)
    {
        device.ImmediateNormal(scene.normals[i][0], scene.normals[i][1], scene.normals[i][2]);
        device.ImmediateTexCoordAll(scene.uvs[i][0], scene.uvs[i][1], 0);
        device.ImmediateVertex(scene.positions[i][0], scene.positions[i][1], scene.positions[i][2]);
    }
    device.ImmediateEnd();
}

// Needs expected to hold at least as many bytes as drawn, four to a pixel.
OracleDifference CompareWithOracle(const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& expected)
{
    OracleDifference difference;
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        difference.worst = std::max(difference.worst, std::abs(drawn[i] - expected[i]));
        // Bytes 3, 7, 11 and so on are alpha, which never counts as lit.
        difference.lit += expected[i] > 16 && i % 4 != 3;
    }
    return difference;
}
