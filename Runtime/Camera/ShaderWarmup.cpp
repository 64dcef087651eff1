/*
 * Walks the loaded shaders and issues a tiny draw for each program variant it has not met yet. One
 * zeroed vertex chunk serves every draw, while the global keyword mask is changed to select the
 * variant before the pass is applied. Device matrices and keywords are shared state, so both are
 * saved and put back. Sets of seen passes and programs keep shared ones from being warmed twice.
 */
#include "Runtime/Camera/ShaderWarmup.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/Console.h"
#include <chrono>
#include <cstring>
#include <set>
#include <vector>

namespace
{
    const uint32_t kAllChannels = 63;
    const uint32_t kWarmupVertices = 3;
    const size_t kAllChannelsVertexBytes = 60;

    void SetGlobalKeywordMask(uint64_t mask)
    {
        // The low 32 bits go into the first word and the high 32 into the second, so mask bit 33
        // becomes bit 1 of bits[1].
        g_ShaderKeywords.bits[0] = uint32_t(mask);
        g_ShaderKeywords.bits[1] = uint32_t(mask >> 32);
    }

    // Of the vertex and fragment programs, the one with more variants (the fragment one on a tie).
    ZudiziDer::Program* ProgramToWarm(const ZudiziDer::ShaderState& state)
    {
        ZudiziDer::Program* vertex = state.GetProgram(1);
        ZudiziDer::Program* fragment = state.GetProgram(2);
        if (vertex == nullptr || fragment == nullptr)
            return vertex != nullptr ? vertex : fragment;
        return vertex->GetSubProgramCount() > fragment->GetSubProgramCount() ? vertex : fragment;
    }
}

void WarmupAllShaders()
{
    const auto start = std::chrono::steady_clock::now();
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    // Leaving here is harmless to the device matrices, which have not been touched yet.
    if (!vbo.GetChunk(kAllChannels, kWarmupVertices, 0, kDynamicTriangleStrip, &vertices, nullptr))
        return;
    // Clears 3 * 60 = 180 bytes. With all positions equal the triangle has no area, so the draws
    // cover no pixels.
    std::memset(vertices, 0, kWarmupVertices * kAllChannelsVertexBytes);
    vbo.ReleaseChunk(kWarmupVertices, 0);

    const DeviceMatrices saved = SaveDeviceMatrices(device);
    LoadOrtho(device, -1, 100);

    std::set<const ZudiziDer::Pass*> seenPasses;
    std::set<const ZudiziDer::Program*> seenPrograms;
    int shaderCount = 0, combinationCount = 0;
    std::vector<int> ids;
    Object::FindAllDerivedObjects(kShaderClassID, &ids, true);
    for (int id : ids)
    {
        Shader* shader = dynamic_object_cast<Shader>(FindLoadedObjectByInstanceID(id));
        if (shader == nullptr || !shader->HasRuntimeShader())
            continue;
        ZudiziDer::IntShader& runtime = shader->GetRuntimeShader();
        const ZudiziDer::PropertySheet* properties = &runtime.GetDefaultProperties();
        const ShaderKeywordSet keywords = g_ShaderKeywords;
        for (int s = 0; s < runtime.GetSubShaderCount(); ++s)
        {
            ZudiziDer::SubShader& subShader = runtime.GetSubShader(s);
            for (int p = 0; p < subShader.GetTotalPassCount(); ++p)
            {
                ZudiziDer::Pass& pass = subShader.GetPass(p);
                // The insert comes last, so only normal passes with usable programs enter the set,
                // and a false result means the pass was met before.
                if (pass.kind != ZudiziDer::kPassNormal || pass.state.HasUnusableProgram() ||
                    !seenPasses.insert(&pass).second)
                    continue;
                ZudiziDer::Program* program = ProgramToWarm(pass.state);
                if (program == nullptr)
                {
                    // A pass without programs has no variants to step through, so it is drawn once
                    // with the current keywords and counts as one combination.
                    if (const ChannelAssigns* channels = pass.ApplyPass(properties))
                        vbo.DrawChunk(*channels);
                    ++combinationCount;
                    continue;
                }
                // A program shared by several passes is warmed only through the first pass that
                // brings it.
                if (!seenPrograms.insert(program).second)
                    continue;
                for (int v = 0; v < program->GetSubProgramCount(); ++v)
                {
                    // The mask must be in place before ApplyPass, which sets up the pass under the
                    // global keywords.
                    SetGlobalKeywordMask(program->GetKeywordMask(v));
                    if (const ChannelAssigns* channels = pass.ApplyPass(properties))
                        vbo.DrawChunk(*channels);
                    // Counts variants tried, including those for which ApplyPass returned no
                    // channels and nothing was drawn.
                    ++combinationCount;
                }
            }
        }
        // Puts back the keywords that the variant loop overwrote, so the next shader and the code
        // after the warmup see the caller's set.
        g_ShaderKeywords = keywords;
        ++shaderCount;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    PrintConsole("Shader warmup: %i shaders %i combinations %.3fs\n", shaderCount, combinationCount, elapsed.count());
    RestoreDeviceMatrices(device, saved);
}
