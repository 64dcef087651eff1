#pragma once
#include "Runtime/GameCode/Behaviour.h"

class GUIElement;

// Draws the process's GUI elements over its camera's scene, lowest local z first, and finds the
// element under a screen position.
class GUILayer : public Behaviour
{
    REGISTER_DERIVED_CLASS(GUILayer, Behaviour, kGUILayerClassID)
public:
    GUILayer(MemoryLabel memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}
    static void InitializeClass();
    static void CleanupClass();

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Brings the element set up to date, then draws the elements the camera's culling mask keeps.
    void RenderGUILayer();
    // The topmost element under the screen position (pixels) for this layer's camera, or null;
    // elements on layer 2 ("Ignore Raycast") are never hit.
    GUIElement* HitTest(float x, float y);

protected:
    ~GUILayer() override {}
};
