/*
 * Queues an element's ID with the manager when it joins or leaves, and tests points against the
 * rectangle its derived class computes.
 */
#include "Runtime/Camera/RenderLayers/GUIElement.h"

IMPLEMENT_ABSTRACT_CLASS(GUIElement)

void GUIElement::AddToManager()
{
    if (GUIElementManager* manager = GetGUIElementManager())
        manager->QueueAdd(GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    if (GUIElementManager* manager = GetGUIElementManager())
        manager->QueueRemove(GetInstanceID());
}

bool GUIElement::HitTest(float x, float y, const Rectf& cameraRect)
{
    const Rectf r = GetScreenRect(cameraRect);
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

void GUIElementManager::ApplyPendingChanges()
{
    // Replayed in queue order, so the last change for an ID wins: add then remove leaves it out.
    for (const auto& [add, id] : m_Pending)
        if (add)
            m_Elements.insert(id);
        else
            m_Elements.erase(id);
    m_Pending.clear();
}
