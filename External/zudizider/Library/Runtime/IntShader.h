#pragma once
#include "External/zudizider/Library/Runtime/ShaderState.h"
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ZudiziDer
{
    typedef std::map<int, int> TagMap; // tag id → value tag id

    // Light modes of the "LIGHTMODE" pass tag.
    enum LightMode
    {
        kLightModeAlways = 0,
        kLightModeVertex,
        kLightModeVertexLM,
        kLightModeVertexLMRGBM,
        kLightModeForwardBase,
        kLightModeForwardAdd,
        kLightModePrePassBase,
        kLightModePrePassFinal,
        kLightModeShadowCaster,
        kLightModeShadowCollector,
        kLightModeCount
    };

    enum PassKind
    {
        kPassNormal = 0,
        kPassUsePlaceholder = 1,
        kPassGrab = 2,
    };

    // Rendering paths, as bits of a subshader's path mask and indices of a shader's active subshaders.
    enum RenderPath
    {
        kPathVertexLit = 0,
        kPathVertexLitLightmapped,
        kPathForward,
        kPathPrePass,
        kPathCount
    };

    // The render queue a "QUEUE" tag value names (2000 when unreadable, with the error logged).
    int ParseRenderQueue(const std::string& value);

    // What applying a grab pass does: copy the image drawn so far into the texture property of that
    // handle (-1 for "_GrabTexture"). The renderer installs it, as cameras and render textures sit
    // above the runtime shader; without one a grab pass does nothing.
    typedef void (*GrabPassFunction)(FastPropertyName textureName);
    void SetGrabPassFunction(GrabPassFunction function);

    // The light mode of a name, without regard to case; -1 for none of the ten.
    int GetLightModeFromName(const std::string& name);

    // One pass: render state, channels, texture stages and tags. Shared by plain reference count
    // (main thread) between subshaders and shaders (use-pass, fallback copies).
    class Pass
    {
    public:
        explicit Pass(int kind);
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        void Retain() { ++m_RefCount; }
        void Release();

        // Sets the device up; the channels the draw binds (the vertex variant's, else the pass's own).
        const ChannelAssigns* ApplyPass(const PropertySheet* properties);
        // Makes the device's texture combiners on first asking.
        bool IsSupported(const PropertySheet* properties);
        int ComputeLightMode();
        int GetLightMode() const { return m_LightModeAndRequirements >> 16; }
        int GetRequirements() const { return m_LightModeAndRequirements & 0xFFFF; }
        uint32_t GetRequiredChannels(const PropertySheet* properties);

        ShaderState state;
        ChannelAssigns channels;
        uint32_t programChannels = 0;
        std::string name;
        int kind;
        std::vector<GfxTextureStage> stages;
        TagMap tags;
        FastPropertyName grabTextureName;

    private:
        ~Pass();

        TextureCombinersHandle m_Combiners = nullptr;
        int m_RefCount = 1;
        int m_LightModeAndRequirements = 0;
    };

    class SubShader
    {
    public:
        SubShader() = default;
        ~SubShader();
        SubShader(const SubShader&) = delete;
        SubShader& operator=(const SubShader&) = delete;

        // False when a pass other than a shadow or "VertexLMRGBM" pass cannot run; unsupported
        // shadow passes stay uncounted, "VertexLMRGBM" ones are dropped.
        bool IsSupported(const PropertySheet* properties);
        void ComputeRenderPaths();
        void ComputeChannels(const PropertySheet* properties);
        // Shares the pass.
        void AppendPass(Pass* pass);
        void InsertPassAtFront(Pass* pass);
        // Shares into target every pass named exactly so.
        void GetPassesNamed(const std::string& name, SubShader& target) const;
        // The same passes shared, tags, channels and LOD; paths computed again later.
        SubShader* Clone() const;

        int GetPassCount() const { return m_PassCount; }
        int GetTotalPassCount() const { return static_cast<int>(m_Passes.size()); }
        Pass& GetPass(int index) const { return *m_Passes[index]; }
        int GetPathMask() const { return m_PathMask; }
        bool HasForwardAddPass() const { return m_HasForwardAdd; }
        bool ForwardAddHasShadowVariants() const { return m_ForwardAddShadows; }
        uint32_t GetChannels() const { return m_Channels; }

        TagMap tags;
        int lod = 0;
        std::vector<FastPropertyName> usedProperties;

    private:
        std::vector<Pass*> m_Passes;
        int m_PassCount = 0;
        uint32_t m_Channels = 0;
        int m_PathMask = 0;
        bool m_HasForwardAdd = false;
        bool m_ForwardAddShadows = false;
    };

    // The limit of detail every shader without its own takes (the largest int at start-up).
    void SetGlobalMaximumShaderLOD(int lod);
    int GetGlobalMaximumShaderLOD();

    // A runtime shader: subshaders in order of preference (fallback copies after its own), default
    // properties, queue, fallback and dependency names, and the shaders it keeps alive.
    class IntShader
    {
    public:
        IntShader();
        ~IntShader();
        IntShader(const IntShader&) = delete;
        IntShader& operator=(const IntShader&) = delete;

        // Path masks, the active subshader of each path, the queue and the projector flag.
        void ComputeActiveSubShaders();
        void SetMaximumLOD(int lod);
        int GetMaximumLOD() const { return m_MaximumLOD; }
        // Appends copies of the fallback's subshaders; the fallback's message when it is not found.
        void ResolveFallback();
        // Keeps dependencies alive, drops unsupported subshaders and computes the channels of the rest.
        // The device programs are not built yet: until BuildPrograms, they count as supported.
        void ResolveDependencies();
        // Builds the device programs of every pass (once) and drops the subshaders that cannot run after
        // all. Conversion leaves them to this, so that parsing and converting a shader does not wait on
        // the driver's compiler; the shader asset calls it after parsing, before anything asks which
        // subshaders are active.
        void BuildPrograms();
        int GetTag(int tag, bool firstSubShaderOnly) const;
        const std::string* FindDependency(const std::string& name) const;
        // A new sheet copied from the defaults.
        PropertySheet* CreatePropertySheet() const;

        int GetActiveSubShaderIndex(int path) const { return m_ActiveSubShader[path]; }
        int GetQueue() const { return m_Queue; }
        bool GetIgnoreProjector() const { return m_IgnoreProjector; }
        const PropertySheet& GetDefaultProperties() const { return *m_DefaultProperties; }
        PropertySheet& GetDefaultProperties() { return *m_DefaultProperties; }
        int GetSubShaderCount() const { return static_cast<int>(m_SubShaders.size()); }
        SubShader& GetSubShader(int index) const { return *m_SubShaders[index]; }
        void AppendSubShader(SubShader* subShader) { m_SubShaders.emplace_back(subShader); }

        std::string name;
        std::string fallbackName;
        std::vector<std::pair<std::string, std::string>> dependencies;
        // Instance identifiers of the Shader objects it keeps alive.
        std::vector<int> referencedShaders;

    private:
        void DropUnsupportedSubShaders();

        std::vector<std::unique_ptr<SubShader>> m_SubShaders;
        int m_ActiveSubShader[kPathCount] = { -1, -1, -1, -1 };
        int m_Queue = 2000;
        int m_MaximumLOD = -1;
        bool m_IgnoreProjector = false;
        bool m_ProgramsBuilt = false;
        PropertySheet* m_DefaultProperties;
    };
}
