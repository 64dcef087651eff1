#pragma once
#include "Runtime/GameCode/Behaviour.h"
#include "math/Rect.h"
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

// A text or picture drawn in screen pixels over the scene of every camera with a GUILayer. While
// enabled and active it is in the process's element set; joining and leaving take effect at the next
// render of any GUI layer.
class GUIElement : public Behaviour
{
    REGISTER_DERIVED_CLASS(GUIElement, Behaviour, kGUIElementClassID)
public:
    GUIElement(MemoryLabel memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}

    void AddToManager() override;
    void RemoveFromManager() override;
    // Draws the element for the camera's pixel rectangle, on the device's current target.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // The element's rectangle in pixels for that camera rectangle.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    // Half-open: the left and bottom edges hit, the right and top ones do not.
    bool HitTest(float x, float y, const Rectf& cameraRect);

protected:
    ~GUIElement() override {}
};

// The set of active elements by instance ID and the changes queued since it was last brought up to
// date. Main thread; created and destroyed with the GUILayer class.
class GUIElementManager
{
public:
    void QueueAdd(int instanceID) { m_Pending.emplace_back(true, instanceID); }
    void QueueRemove(int instanceID) { m_Pending.emplace_back(false, instanceID); }
    void ApplyPendingChanges();
    const std::set<int>& GetElements() const { return m_Elements; }

private:
    std::set<int> m_Elements;
    std::vector<std::pair<bool, int>> m_Pending;
};

// Null before the GUILayer class is initialised and after it is cleaned up.
GUIElementManager* GetGUIElementManager();
