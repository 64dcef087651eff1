#pragma once
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"

// The GUI elements whose drawing is not built yet (ZIRUZ_PLAIN_CLASSES_PlainGUIElements): registered
// under their names and IDs, outside the element set, drawing nothing and covering no pixel.
template<>
class PlainClassBase<GUIElement, true> : public GUIElement
{
public:
    using GUIElement::GUIElement;
    void AddToManager() override {}
    void RemoveFromManager() override {}
    void RenderGUIElement(const Rectf&) override {}
    Rectf GetScreenRect(const Rectf&) override { return Rectf(); }
};

ZIRUZ_PLAIN_CLASSES_PlainGUIElements(ZIRUZ_DEFINE_PLAIN_CLASS)
