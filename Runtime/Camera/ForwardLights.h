#pragma once
#include "Runtime/Camera/LightManager.h"
#include <vector>

struct VisibleNode;

// Spherical-harmonics lighting: 9 coefficients of 3 colour channels, coefficient k of channel c at
// k * 3 + c.
typedef float SHCoefficients[27];

// The lights of one object in the forward loop. The additional and vertex lights are ranges of the
// loop's light list (which grows as needed), additional lights first.
struct ForwardLightsBlock
{
    SHCoefficients sh = {};
    Light* mainLight = nullptr;
    int addLightCount = 0;
    int vertexLightCount = 0;
    float lastAddLightBlend = 1;
    float lastVertexLightBlend = 1;
    size_t firstLight = 0;
};

// Splits the lights reaching the object into the main light, additional per-pixel lights, up to four
// vertex lights and SH, appending the block's lights to lights; the candidate list is scratch.
void FindForwardLightsForObject(const LightManager& manager, const VisibleNode& node, bool lightmapped,
                                bool vertexLitOnly, int maxPixelLights, bool noAddPasses, const ColorRGBAf& ambient,
                                ForwardLightsBlock& block, std::vector<Light*>& lights,
                                std::vector<LightCandidate>& scratch);
void AddLightToSH(const VisibleNode& node, const Light& light, SHCoefficients& sh, float weight);
// Light of colour (its intensity included) arriving from the unit direction: a surface facing it
// is lit by twice the colour, as by a per-pixel light.
void AddDirectionalLightToSH(const Vector3f& direction, const float color[3], SHCoefficients& sh);
void LightSHToShaderConstants(const SHCoefficients& sh);
void SetupForwardBaseLights(const ForwardLightsBlock& block, Light* const* lights);
// The first lights as the device's fixed-function lights, the rest disabled.
void SetupVertexLights(int count, Light* const* lights);
