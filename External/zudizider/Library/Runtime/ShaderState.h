#pragma once
#include "External/zudizider/Library/ShaderErrors.h"
#include "External/zudizider/Library/ValueRefs.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GpuProgram;

namespace ZudiziDer
{
    // One keyword variant of a program: the device's program built from its text, and the vertex
    // channels it reads.
    class SubProgram
    {
    public:
        // Asks the device for the program; a text the device refuses leaves it null.
        SubProgram(const std::string& text, ShaderErrors& errors);
        ~SubProgram();
        SubProgram(const SubProgram&) = delete;
        SubProgram& operator=(const SubProgram&) = delete;

        GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
        ChannelAssigns& GetChannels() { return m_Channels; }
        const ChannelAssigns& GetChannels() const { return m_Channels; }

    private:
        ChannelAssigns m_Channels;
        GpuProgram* m_GpuProgram = nullptr;
    };

    // The keyword variants of one program slot of a pass, shared by reference count (atomic: the
    // device may hold it). The chosen variant is cached per global keyword set.
    class Program
    {
    public:
        Program() = default;
        Program(const Program&) = delete;
        Program& operator=(const Program&) = delete;

        void Retain() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }
        void Release();

        // Null changes nothing. A variant without a device program is dropped; one the device cannot
        // build is dropped by BuildVariants.
        void AddSubProgram(std::unique_ptr<SubProgram> subProgram, uint64_t keywordMask);
        // Builds every variant's device program (once) and drops those the device does not support;
        // whether the program is still supported.
        bool BuildVariants();
        // As far as known: until BuildVariants, variants whose device program is not yet built count.
        bool IsSupported() const { return m_HasAnyVariant && !m_SomeVariantDropped; }
        // The variant scoring best against the global keywords: popcount(K & M) − 16 × popcount(M & ~K),
        // the first of equal scores winning; none without variants.
        SubProgram* GetMatchingSubProgram();
        // The vertex channels every variant reads; also notes whether any variant is a shadow variant.
        uint32_t GetChannels();
        bool HasShadowVariants() const { return m_HasShadowVariants; }
        int GetSubProgramCount() const { return static_cast<int>(m_SubPrograms.size()); }
        SubProgram& GetSubProgram(int index) { return *m_SubPrograms[index]; }
        uint64_t GetKeywordMask(int index) const { return m_KeywordMasks[index]; }

    private:
        ~Program() = default;

        std::vector<std::unique_ptr<SubProgram>> m_SubPrograms;
        std::vector<uint64_t> m_KeywordMasks;
        uint64_t m_CachedKeywords = 0;
        int m_CachedChoice = -1;
        bool m_HasAnyVariant = false;
        bool m_SomeVariantDropped = false;
        bool m_HasShadowVariants = false;
        bool m_VariantsBuilt = false;
        std::atomic<int> m_RefCount { 1 };
    };

    // The global keyword set as one 64-bit mask.
    uint64_t GetGlobalKeywordMask();

    // The fog mode of the scene, which passes with fog mode -1 take (the render settings set it).
    void SetSceneFogMode(int mode);
    int GetSceneFogMode();

    // The render state of a pass: the device's state objects, fixed-function values (constants or
    // property references) and up to two programs (slot 1 vertex, 2 fragment; on OpenGL ES 2.0 the
    // vertex slot holds the whole program).
    class ShaderState
    {
    public:
        ShaderState();
        ~ShaderState();
        ShaderState(const ShaderState&) = delete;
        ShaderState& operator=(const ShaderState&) = delete;

        // Sets the device up for drawing; the chosen vertex variant's channels, or none.
        const ChannelAssigns* Apply(const PropertySheet* properties) const;
        bool IsSupported() const;
        // Builds the stored programs' variants; a program left without support makes the state unusable.
        void BuildPrograms();
        // Keeps a program that has variants and dropped none (one more reference) and returns the channels
        // it reads; otherwise marks the state unusable and returns 0. Null changes nothing.
        uint32_t SetProgram(int slot, Program* program);
        bool HasShadowVariants() const;
        Program* GetProgram(int slot) const { return m_Programs[slot]; }
        bool HasUnusableProgram() const { return m_HasUnusableProgram; }

        GfxBlendState blendDescription;
        GfxDepthState depthDescription;
        GfxRasterState rasterDescription;
        const DeviceBlendState* blendState = nullptr;
        const DeviceDepthState* depthState = nullptr;
        const DeviceRasterState* rasterState = nullptr;
        FloatRef alphaRef;
        FloatRef shininess;
        bool lighting = false;
        bool alphaToMask = false;
        ColorRef color = ColorRef::Constant(0, 0, 0, 1);
        ColorRef diffuse = ColorRef::Constant(0, 0, 0, 1);
        ColorRef ambient = ColorRef::Constant(0, 0, 0, 1);
        ColorRef specular = ColorRef::Constant(0, 0, 0, 1);
        ColorRef emission = ColorRef::Constant(0, 0, 0, 1);
        bool separateSpecular = false;
        FloatRef fogStart;
        FloatRef fogEnd = { 1, FastPropertyName() };
        FloatRef fogDensity = { 1, FastPropertyName() };
        ColorRef fogColor = ColorRef::Constant(0, 0, 0, 0);
        int32_t fogMode = 0;
        int32_t colorMaterial = 0;

    private:
        Program* m_Programs[3] = { nullptr, nullptr, nullptr };
        bool m_HasUnusableProgram = false;
    };
}
