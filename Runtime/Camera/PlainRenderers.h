#pragma once
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Camera/Renderer.h"

// The renderers whose subsystems are not built yet (ZIRUZ_PLAIN_CLASSES_PlainRenderers): registered
// under their names and IDs, with nothing to draw.
template<>
class PlainClassBase<Renderer, false> : public Renderer
{
public:
    PlainClassBase(MemoryLabel memoryLabel, ObjectCreationMode mode) : Renderer(kRendererUnknown, memoryLabel, mode)
    {
        m_HasContent = false;
    }
    void Render(int, const ChannelAssigns&) override {}
};

ZIRUZ_PLAIN_CLASSES_PlainRenderers(ZIRUZ_DEFINE_PLAIN_CLASS)
