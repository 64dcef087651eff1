#pragma once
#include "tools/harbour-reference/HarbourScene.h"
#include <cstdint>
#include <vector>

namespace harbour
{
    // Draws the scene on the current OpenGL ES 1.1 context as the vertex-lit path shows it: GL's own
    // per-vertex lights (the sun, and each point light whose range reaches the object, attenuated by
    // 25 / range^2 quadratically), material ambient and diffuse from the tint under half the scene's
    // ambient, the texture modulating the lit colour, and GL fog. Spot lights, the reference level's
    // own shaders (combiners, alpha test, blending), textures cut to their formats' bits and cameras
    // drawing into render textures first are drawn as GL's fixed function does them. Returns the
    // frame's RGBA rows from the bottom, or nothing when GL reported an error.
    std::vector<uint8_t> DrawVertexLit(const Scene& scene, int width, int height);
}
