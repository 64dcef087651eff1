/*
 * Collects what a camera sees into a list owned by the caller, then lets scripts react before the
 * list is drawn. CullScene feeds CullCallback, which fills the visible list and a parallel list of
 * instance IDs; Cull then sends the script messages and uses the IDs to drop renderers that did
 * not survive them. Live cullers sit in a global set so that FlushAllCullers can reach them.
 */
#include "Runtime/Camera/Culler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <set>

namespace
{
    const char* const kCullerFile = "Runtime/Camera/Culler";
    const char* const kFlushWhileRendering =
        "Flushing Culler but we havent completed rendering. Are you setting material.shader inside of a Render call?";

    // A depth, not a flag, because Cull raises it inside a render that may have raised it already:
    // 1 becomes 2 and returns to 1. Each SetRendering(true) therefore needs its matching false.
    int s_RenderingDepth = 0;

    std::set<Culler*>& GetCullers()
    {
        // Allocated once and never deleted, so cullers destroyed during program exit can still
        // unregister.
        static std::set<Culler*>* cullers = new std::set<Culler*>();
        return *cullers;
    }
}

void SetRendering(bool rendering) { s_RenderingDepth += rendering ? 1 : -1; }
bool IsRendering() { return s_RenderingDepth != 0; }

Culler::Culler() { GetCullers().insert(this); }

// Flush writes through m_Visible, so the list passed to the last Cull must outlive this culler.
Culler::~Culler()
{
    Flush();
    GetCullers().erase(this);
}

bool Culler::CullCallback(void* userData, const SceneNode& node, const AABB&)
{
    Culler& self = *static_cast<Culler*>(userData);
    VisibleNode visible;
    visible.renderer = node.renderer;
    visible.transform = node.renderer->GetTransformInfo();
    if (const LODGroupManager* lods = GetLODGroupManagerPtr())
        visible.lodFade = lods->GetLODFade(node.lodGroup, node.lodMask);
    // One-frame renderers have no instance: 0 stands for them, and scripts cannot destroy them.
    const int instanceID = node.isIntermediate ? 0 : static_cast<Renderer*>(node.renderer)->GetInstanceID();
    if (node.wantsRenderCallback && !node.isIntermediate)
        self.m_RenderCallbacks.push_back(instanceID);
    // Both lists grow together: m_VisibleIDs[i] must describe the renderer at position i of the
    // visible list, as the compaction in Cull relies on it.
    self.m_Visible->push_back(visible);
    self.m_VisibleIDs.push_back(instanceID);
    return true;
}

void Culler::Cull(CullingParameters& parameters, VisibleNodes& visible, const IntermediateRenderers* intermediates)
{
    SetRendering(true);
    // A nested call leaves before touching the lists, so the outer cull keeps its results; the
    // rendering depth is lowered again on this path too.
    if (m_CullingInProgress)
    {
        ErrorStringAt("Recursive culling with the same camera is not possible", kCullerFile, 114);
        SetRendering(false);
        return;
    }
    m_Visible = &visible;
    m_CullingInProgress = true;
    m_RenderCallbacks.clear();
    m_VisibleIDs.clear();
    visible.clear();

    if (LODGroupManager* lods = GetLODGroupManagerPtr())
    {
        if (const QualitySettings* quality = GetQualitySettingsPtr())
        {
            lods->SetLODBias(quality->GetCurrent().lodBias);
            // Levels stripped from the build are never used, whatever the quality level says.
            lods->SetMaximumLODLevel(
                std::max(quality->GetCurrent().maximumLODLevel, quality->GetStrippedMaximumLODLevel()));
        }
        parameters.lodMasks = lods->ComputeLODMasks(parameters);
        parameters.lodGroupCount = lods->GetLODGroupCount();
    }
    Scene* scene = GetScenePtr();
    bool calledOut = false;
    if (parameters.cullingMask != 0 && scene != nullptr)
        calledOut = scene->CullScene(parameters, &CullCallback, this, intermediates);
    // The level masks are lent to the parameters for CullScene alone; clearing them keeps a stale
    // pointer from being read later.
    parameters.lodMasks = nullptr;
    parameters.lodGroupCount = 0;

    if (scene != nullptr)
        scene->Lock(true);
    // Each ID is looked up just before its message, since an earlier callback may have destroyed a
    // later renderer. m_CullingInProgress is still set, so a script that calls Cull cannot clear
    // the vector being walked.
    for (int instanceID : m_RenderCallbacks)
    {
        Renderer* renderer = PPtr<Renderer>(instanceID);
        if (renderer == nullptr)
            continue;
        MessageData none;
        renderer->SendMessageAny(kOnWillRenderObject, none);
    }
    if (scene != nullptr)
        scene->Lock(false);

    // The callbacks (and the became-visible ones before them) may have destroyed, removed or moved
    // renderers; without a call-out the renderers kept are alive and as the callback saw them.
    if (calledOut || !m_RenderCallbacks.empty())
    {
        // Compacts in place and keeps the order; kept never passes i, so no unread entry is
        // overwritten. With IDs 5, 7, 9 and 7 destroyed, 9 moves to slot 1 and both lists shrink
        // to 2.
        size_t kept = 0;
        for (size_t i = 0; i < visible.size(); ++i)
        {
            BaseRenderer* drawn = visible[i].renderer;
            if (m_VisibleIDs[i] != 0)
            {
                Renderer* renderer = PPtr<Renderer>(m_VisibleIDs[i]);
                if (renderer == nullptr || !renderer->IsInScene())
                    continue;
                drawn = renderer;
            }
            VisibleNode& node = visible[kept];
            node = visible[i];
            node.renderer = drawn;
            // Read again because a callback may have moved the object; the fade weight stays as
            // culled.
            node.transform = drawn->GetTransformInfo();
            m_VisibleIDs[kept] = m_VisibleIDs[i];
            ++kept;
        }
        visible.resize(kept);
        m_VisibleIDs.resize(kept);
    }

    m_CullingInProgress = false;
    SetRendering(false);
}

void Culler::Flush()
{
    if (m_Visible == nullptr)
        return;
    // The message does not stop the flush: the list is emptied either way.
    if (IsRendering() && !m_Visible->empty())
        ErrorStringAt(kFlushWhileRendering, kCullerFile, 100);
    m_Visible->clear();
    m_VisibleIDs.clear();
}

void FlushAllCullers()
{
    if (IsRendering())
        ErrorStringAt(kFlushWhileRendering, kCullerFile, 163);
    for (Culler* culler : GetCullers())
        culler->Flush();
    if (Scene* scene = GetScenePtr())
    {
        scene->EndFrameVisibility();
        scene->ClearVisibility();
    }
}
