/*
 * Turns blend, depth, stencil and raster descriptions into shared device state objects. Each
 * create method first replaces an invalid description with the default one, then looks the result
 * up in a map keyed by the description, and fills in a new entry only when none was there. Equal
 * descriptions therefore give the same pointer. Entries are not removed while the owning object
 * lives, and map nodes do not move, so the pointers stay usable until it is destroyed.
 */
#include "Runtime/GfxDevice/GLStateObjects.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <string>

namespace
{
    bool InRange(int32_t value, int32_t count) { return value >= 0 && value < count; }

    // Returns a copy, either of the description or of a default-constructed one; kind only goes
    // into the message.
    template<typename Description>
    Description Checked(const Description& state, bool valid, const char* kind)
    {
        if (valid)
            return state;
        ErrorStringAt(std::string("Invalid ") + kind + " state description; using the default one", __FILE__, __LINE__);
        return Description();
    }

    // The overloads are chosen by description type, and each checks the fields that have an
    // enumeration range.
    bool IsValid(const GfxBlendState& s)
    {
        return InRange(s.srcBlend, kBlendModeCount) && InRange(s.dstBlend, kBlendModeCount) &&
               InRange(s.srcBlendAlpha, kBlendModeCount) && InRange(s.dstBlendAlpha, kBlendModeCount) &&
               InRange(s.blendOp, kBlendOpCount) && InRange(s.blendOpAlpha, kBlendOpCount) &&
               InRange(s.alphaTest, kFuncCount);
    }

    bool IsValid(const GfxDepthState& s) { return InRange(s.depthFunc, kFuncCount); }

    bool IsValid(const GfxStencilState& s)
    {
        const int32_t ops[6] = { s.stencilFailOpFront, s.stencilZFailOpFront, s.stencilPassOpFront,
                                 s.stencilFailOpBack,  s.stencilZFailOpBack,  s.stencilPassOpBack };
        return InRange(s.stencilFuncFront, kFuncCount) && InRange(s.stencilFuncBack, kFuncCount) &&
               std::all_of(ops, ops + 6, [](int32_t op) { return InRange(op, kStencilOpCount); });
    }

    bool IsValid(const GfxRasterState& s) { return InRange(s.cullMode, kCullModeCount); }
}

const DeviceBlendState* GLStateObjects::CreateBlendState(const GfxBlendState& description)
{
    // The check must come before the look-up. Invalid descriptions then share the default's entry
    // instead of adding their own.
    const GfxBlendState state = Checked(description, IsValid(description), "blend");
    // The map tells descriptions apart by their ordering alone, so a field left out of that
    // ordering would make different states share one object.
    auto [it, made] = m_BlendStates.try_emplace(state);
    if (made)
        it->second.sourceState = state;
    return &it->second;
}

const DeviceDepthState* GLStateObjects::CreateDepthState(const GfxDepthState& description)
{
    const GfxDepthState state = Checked(description, IsValid(description), "depth");
    auto [it, made] = m_DepthStates.try_emplace(state);
    if (made)
    {
        it->second.sourceState = state;
        // Usable as an index without another test because the description was checked above; the
        // same holds for the stencil tables.
        it->second.depthFunc = m_CompareFuncs[state.depthFunc];
    }
    return &it->second;
}

const DeviceStencilState* GLStateObjects::CreateStencilState(const GfxStencilState& description)
{
    const GfxStencilState state = Checked(description, IsValid(description), "stencil");
    auto [it, made] = m_StencilStates.try_emplace(state);
    if (made)
    {
        // Two compare functions and six operations are translated once here, front and back faces
        // separately, so later uses of the object need no table look-up.
        DeviceStencilState& s = it->second;
        s.sourceState = state;
        s.stencilFuncFront = m_CompareFuncs[state.stencilFuncFront];
        s.stencilFailOpFront = m_StencilOps[state.stencilFailOpFront];
        s.stencilZFailOpFront = m_StencilOps[state.stencilZFailOpFront];
        s.stencilPassOpFront = m_StencilOps[state.stencilPassOpFront];
        s.stencilFuncBack = m_CompareFuncs[state.stencilFuncBack];
        s.stencilFailOpBack = m_StencilOps[state.stencilFailOpBack];
        s.stencilZFailOpBack = m_StencilOps[state.stencilZFailOpBack];
        s.stencilPassOpBack = m_StencilOps[state.stencilPassOpBack];
    }
    return &it->second;
}

const DeviceRasterState* GLStateObjects::CreateRasterState(const GfxRasterState& description)
{
    const GfxRasterState state = Checked(description, IsValid(description), "raster");
    auto [it, made] = m_RasterStates.try_emplace(state);
    if (made)
        it->second.sourceState = state;
    return &it->second;
}
