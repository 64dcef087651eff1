#pragma once
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

class BaseRenderer;
class ChannelAssigns;

// What the forward and vertex-lit loops share.

// Calls the render manager's renderables of the loop's queue range, each once, when the loop
// reaches their queue, and the rest at the end.
class RenderableCaller
{
public:
    explicit RenderableCaller(const RenderLoop& loop);
    void ReachQueue(int queue);
    void Finish();

private:
    const RenderLoop& m_Loop;
    int m_CalledUpTo;
};

// The renderer has no lightmap here: the lightmap keywords are set off.
void SetupLightmaps(const BaseRenderer& renderer);
// The object's matrix, then its sub-set with the pass set up.
void DrawRenderObject(const RenderObjectData& object, const ChannelAssigns& channels);
bool IsPassSuitableVertexLit(int options, int requirements, int lightMode, bool lightmapped, bool rgbmLightmaps);
bool IsPassSuitableForward(int options, int requirements, int lightMode, bool lightmapped, bool rgbmLightmaps,
                           bool vertexLitSubShader, bool hasAddLights);
