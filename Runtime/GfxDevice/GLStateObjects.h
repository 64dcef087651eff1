#pragma once
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include <cstdint>
#include <map>

// The state objects both OpenGL ES devices make from shader descriptions, each made once and kept
// with the GL values it maps to. A description with a value outside its enumeration is refused
// (logged) and the default one stands in for it. Each device gives its own GL tables, since 1.1
// lacks the wrapping stencil operations.
class GLStateObjects
{
public:
    GLStateObjects(const uint32_t (&compareFuncs)[kFuncCount], const uint32_t (&stencilOps)[kStencilOpCount])
        : m_CompareFuncs(compareFuncs), m_StencilOps(stencilOps)
    {
    }

    const DeviceBlendState* CreateBlendState(const GfxBlendState& description);
    const DeviceDepthState* CreateDepthState(const GfxDepthState& description);
    const DeviceStencilState* CreateStencilState(const GfxStencilState& description);
    const DeviceRasterState* CreateRasterState(const GfxRasterState& description);

private:
    const uint32_t (&m_CompareFuncs)[kFuncCount];
    const uint32_t (&m_StencilOps)[kStencilOpCount];
    std::map<GfxBlendState, DeviceBlendState> m_BlendStates;
    std::map<GfxDepthState, DeviceDepthState> m_DepthStates;
    std::map<GfxStencilState, DeviceStencilState> m_StencilStates;
    std::map<GfxRasterState, DeviceRasterState> m_RasterStates;
};
