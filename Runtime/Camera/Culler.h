#pragma once
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include <vector>

// A camera's culling pass: the scene's nodes that pass its planes and layers go into its visible
// list, the scripts that asked hear "OnWillRenderObject", and each visible renderer's final
// placement is copied in after them. The scripts may destroy any renderer: those are dropped from
// the list before it is used. Main thread only.
class Culler
{
public:
    Culler();
    ~Culler();
    Culler(const Culler&) = delete;
    Culler& operator=(const Culler&) = delete;

    // The camera's one-frame renderers, when given, are culled after the scene's.
    void Cull(CullingParameters& parameters, VisibleNodes& visible,
              const IntermediateRenderers* intermediates = nullptr);
    // Empties the visible list; logs when a render is under way.
    void Flush();

private:
    static bool CullCallback(void* userData, const struct SceneNode& node, const AABB& bounds);

    VisibleNodes* m_Visible = nullptr;
    // The instance IDs of the visible renderers, by list position, and of those wanting the callback.
    std::vector<int> m_VisibleIDs;
    std::vector<int> m_RenderCallbacks;
    bool m_CullingInProgress = false;
};

// Raised around a camera's cull and render.
void SetRendering(bool rendering);
bool IsRendering();
// Before a level's objects are destroyed: flushes every culler and forgets the scene's visibility.
void FlushAllCullers();
