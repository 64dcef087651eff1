#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A lit, fogged, textured quad as OpenGL ES 1.1's own fixed-function pipeline draws it: what the
// generated programs of the 2.0 device must match. Identity model-view, an orthographic
// projection, one directional or point light.
struct OracleScene
{
    int width = 0, height = 0;
    float projection[16];
    // Eye space: towards a directional light (w 0), or a point light's position (w 1).
    float light[4];
    float quadraticAttenuation;
    float lightColor[4];
    float sceneAmbient[4];
    float matAmbient[4], matDiffuse[4], matSpecular[4], matEmission[4];
    float shininess; // 0..128
    float fogColor[4];
    // 1 linear, 2 exponential, 3 exponential squared.
    int fogMode;
    float fogStart, fogEnd, fogDensity;
    // 2 x 2 RGBA texels, sampled nearest.
    uint8_t texels[16];
    // Four corners of a quad: position, normal and texture coordinate each.
    float positions[4][3];
    float normals[4][3];
    float uvs[4][2];
};

// The drawn pixels, RGBA rows bottom first; empty with the reason when no 1.1 context can be had.
std::vector<uint8_t> DrawWithGLES11(const OracleScene& scene, std::string& error);
