/*
 * Chooses, for each draw, the program variant that fits the global shader keywords and hands it to
 * the device with the pass's fixed-function state. Variants enter a program with a keyword mask,
 * and SetProgram stores the program in a pass's state only while none has been dropped.
 * BuildPrograms later asks the device about each variant, and one refusal makes the whole state
 * unusable. Apply relies on the keywords and the scene fog mode being set beforehand, since it
 * reads both at the moment of the call.
 */
#include "External/zudizider/Library/Runtime/ShaderState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include <bit>

namespace ZudiziDer
{
    namespace
    {
        int s_SceneFogMode = 0;

        // A name without a valid index gives 0, which adds nothing to a mask and avoids an
        // undefined shift by a negative count.
        uint64_t KeywordBit(const char* name)
        {
            const int index = GetShaderKeywordIndex(name);
            return index >= 0 && index < kShaderKeywordCount ? uint64_t(1) << index : 0;
        }
    }

    void SetSceneFogMode(int mode) { s_SceneFogMode = mode; }
    int GetSceneFogMode() { return s_SceneFogMode; }

    uint64_t GetGlobalKeywordMask()
    {
        // The second word is widened before the shift, so its bit 3 lands at bit 35 of the mask.
        return uint64_t(g_ShaderKeywords.bits[0]) | uint64_t(g_ShaderKeywords.bits[1]) << 32;
    }

    // ---- SubProgram

    SubProgram::SubProgram(const std::string& text, ShaderErrors& errors)
    {
        if (GfxDevice* device = GetGfxDevicePtr())
            m_GpuProgram = device->CreateGpuProgram(text, errors);
    }

    SubProgram::~SubProgram() { delete m_GpuProgram; }

    // ---- Program

    void Program::Release()
    {
        // fetch_sub returns the count before the decrement, so 1 means the last reference has just
        // gone.
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    void Program::AddSubProgram(std::unique_ptr<SubProgram> subProgram, uint64_t keywordMask)
    {
        if (!subProgram)
            return;
        // Set before the check below, so a program whose only variant was refused counts as having
        // had one dropped.
        m_HasAnyVariant = true;
        if (subProgram->GetGpuProgram() == nullptr)
        {
            m_SomeVariantDropped = true;
            return;
        }
        // Both vectors share one index per variant and must grow and shrink together. The cached
        // choice is such an index, and the new variant may outscore it, so it is forgotten.
        m_SubPrograms.push_back(std::move(subProgram));
        m_KeywordMasks.push_back(keywordMask);
        m_CachedChoice = -1;
        m_VariantsBuilt = false;
    }

    bool Program::BuildVariants()
    {
        if (m_VariantsBuilt)
            return IsSupported();
        m_VariantsBuilt = true;
        // Walking backwards keeps the indices still to be visited valid after an erase.
        for (size_t i = m_SubPrograms.size(); i-- > 0;)
            if (!m_SubPrograms[i]->GetGpuProgram()->IsSupported())
            {
                m_SubPrograms.erase(m_SubPrograms.begin() + static_cast<long>(i));
                m_KeywordMasks.erase(m_KeywordMasks.begin() + static_cast<long>(i));
                m_SomeVariantDropped = true;
                m_CachedChoice = -1;
            }
        return IsSupported();
    }

    SubProgram* Program::GetMatchingSubProgram()
    {
        const uint64_t keywords = GetGlobalKeywordMask();
        if (m_CachedChoice != -1 && m_CachedKeywords == keywords)
            return m_SubPrograms[m_CachedChoice].get();
        int best = -1, bestScore = 0;
        for (size_t i = 0; i < m_KeywordMasks.size(); ++i)
        {
            const uint64_t mask = m_KeywordMasks[i];
            // With keywords 0011, mask 0001 scores 1, 0011 scores 2, 0111 scores 2 - 16 = -14 and
            // an empty mask 0, so 0011 wins. A variant needing a keyword that is off thus loses to
            // a plainer one.
            const int score = std::popcount(keywords & mask) - 16 * std::popcount(mask & ~keywords);
            // The first variant is taken whatever its score, so a program with variants yields one
            // even when all scores are negative.
            if (best == -1 || score > bestScore)
            {
                best = static_cast<int>(i);
                bestScore = score;
            }
        }
        m_CachedKeywords = keywords;
        m_CachedChoice = best;
        return best == -1 ? nullptr : m_SubPrograms[best].get();
    }

    uint32_t Program::GetChannels()
    {
        const uint64_t shadows =
            KeywordBit("SHADOWS_DEPTH") | KeywordBit("SHADOWS_CUBE") | KeywordBit("SHADOWS_SCREEN");
        // Worked out afresh on each call; HasShadowVariants only reports what the latest call
        // found.
        m_HasShadowVariants = false;
        uint32_t channels = 0;
        for (size_t i = 0; i < m_SubPrograms.size(); ++i)
        {
            m_HasShadowVariants = m_HasShadowVariants || (m_KeywordMasks[i] & shadows) != 0;
            channels |= m_SubPrograms[i]->GetChannels().GetSourceMap();
        }
        return channels;
    }

    // ---- ShaderState

    ShaderState::ShaderState() = default;

    ShaderState::~ShaderState()
    {
        for (Program* program : m_Programs)
            if (program != nullptr)
                program->Release();
    }

    uint32_t ShaderState::SetProgram(int slot, Program* program)
    {
        if (program == nullptr || slot < 0 || slot > 2)
            return 0;
        if (!program->IsSupported())
        {
            m_HasUnusableProgram = true;
            return 0;
        }
        // Retained before the old program is released: if both are the same object, its count
        // cannot touch zero in between.
        program->Retain();
        if (m_Programs[slot] != nullptr)
            m_Programs[slot]->Release();
        m_Programs[slot] = program;
        return program->GetChannels();
    }

    void ShaderState::BuildPrograms()
    {
        // Goes on after a failure, so the programs in the other slots are built too.
        for (Program* program : m_Programs)
            if (program != nullptr && !program->BuildVariants())
                m_HasUnusableProgram = true;
    }

    bool ShaderState::HasShadowVariants() const
    {
        for (Program* program : m_Programs)
            if (program != nullptr && program->HasShadowVariants())
                return true;
        return false;
    }

    bool ShaderState::IsSupported() const
    {
        if (m_HasUnusableProgram)
            return false;
        const GfxBlendState& blend = blendDescription;
        // A source factor taken from the source colour multiplies that colour by itself (0.5
        // becomes 0.25), and likewise for the destination; this needs the blend-square capability.
        const bool colorSource = blend.srcBlend == kBlendSrcColor || blend.srcBlend == kBlendOneMinusSrcColor ||
                                 blend.dstBlend == kBlendDstColor || blend.dstBlend == kBlendOneMinusDstColor;
        if (colorSource && !gGraphicsCaps.hasBlendSquare)
            return false;
        if (!gGraphicsCaps.hasSeparateAlphaBlend &&
            (blend.srcBlendAlpha != blend.srcBlend || blend.dstBlendAlpha != blend.dstBlend ||
             blend.blendOpAlpha != blend.blendOp))
            return false;
        if (!gGraphicsCaps.hasBlendMinMax && (blend.blendOp != kBlendOpAdd || blend.blendOpAlpha != kBlendOpAdd))
            return false;
        return true;
    }

    const ChannelAssigns* ShaderState::Apply(const PropertySheet* properties) const
    {
        GfxDevice& device = GetGfxDevice();
        // Only -1 defers to the scene; a pass with mode 0 turns fog off even in a foggy scene.
        const int mode = fogMode == -1 ? GetSceneFogMode() : fogMode;
        if (mode != 0)
            device.EnableFogFromProperties(mode, fogStart, fogEnd, fogDensity, fogColor, properties);
        else
            device.DisableFog();

        SubProgram* vertex = m_Programs[1] != nullptr ? m_Programs[1]->GetMatchingSubProgram() : nullptr;
        SubProgram* fragment = m_Programs[2] != nullptr ? m_Programs[2]->GetMatchingSubProgram() : nullptr;
        device.SetShaders(vertex != nullptr ? vertex->GetGpuProgram() : nullptr,
                          fragment != nullptr ? fragment->GetGpuProgram() : nullptr, properties);
        device.SetFFLighting(lighting, separateSpecular, colorMaterial);
        if (lighting || vertex != nullptr)
            device.SetMaterialFromProperties(ambient, diffuse, specular, emission, shininess, properties);
        device.SetColorFromProperty(color, properties);
        device.SetBlendStateFromProperty(blendState, alphaRef, properties);
        device.SetDepthState(depthState);
        device.SetRasterState(rasterState);
        // The result points into the variant itself, so it is valid only as long as the program
        // keeps that variant.
        return vertex != nullptr ? &vertex->GetChannels() : nullptr;
    }
}
