/*
 * Holds the runtime shader tree and decides which parts of it can be drawn here. Once conversion
 * has appended the subshaders, IntShader adds copies of the fallback's and drops those the device
 * cannot run, and it drops again after BuildPrograms. ComputeActiveSubShaders then picks one
 * subshader per render path, by level of detail and by the light modes of its passes. Passes are
 * reference counted and may be shared by several subshaders, even across shaders, so a change to a
 * pass shows in each holder. ApplyPass puts a pass's state on the device and returns the channels
 * to feed it.
 */
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "External/zudizider/Library/ParserRecords.h"
#include "External/zudizider/Library/Runtime/ConvertParsedShader.h"
#include "External/zudizider/Library/ShaderTags.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <cctype>
#include <climits>
#include <cstdlib>

namespace ZudiziDer
{
    namespace
    {
        // The starting value lets through a subshader of whatever lod. A new value reaches a
        // shader only when its ComputeActiveSubShaders runs next.
        int s_GlobalMaximumLOD = INT_MAX;
        GrabPassFunction s_GrabPass = nullptr;

        // The position in this table is the light mode number, so it must keep the order of the
        // kLightMode constants. Names are in upper case because the input is converted before
        // comparing.
        const char* const kLightModeNames[kLightModeCount] = {
            "ALWAYS",     "VERTEX",      "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
            "FORWARDADD", "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR",
        };

        struct QueueName
        {
            const char* name;
            int queue;
        };
        // Matched as prefixes. No entry is the beginning of another, so their order does not
        // matter.
        const QueueName kQueueNames[] = {
            { "BACKGROUND", 1000 },  { "GEOMETRY", 2000 }, { "ALPHATEST", 2450 },
            { "TRANSPARENT", 3000 }, { "OVERLAY", 4000 },
        };

        // The tag's value text, or null.
        const std::string* TagValue(const TagMap& tags, const char* tag)
        {
            auto it = tags.find(GetShaderTagID(tag));
            return it != tags.end() ? &GetShaderTagName(it->second) : nullptr;
        }
    }

    void SetGrabPassFunction(GrabPassFunction function) { s_GrabPass = function; }

    void SetGlobalMaximumShaderLOD(int lod) { s_GlobalMaximumLOD = lod; }
    int GetGlobalMaximumShaderLOD() { return s_GlobalMaximumLOD; }

    int GetLightModeFromName(const std::string& name)
    {
        const std::string upper = ToUpperASCII(name);
        for (int mode = 0; mode < kLightModeCount; ++mode)
            if (upper == kLightModeNames[mode])
                return mode;
        return -1;
    }

    // Takes a queue name in either case, alone or followed by a signed offset: "Transparent+20"
    // gives 3020 and "Geometry-100" gives 1900. Anything else is reported and drawn as plain
    // geometry, 2000.
    int ParseRenderQueue(const std::string& value)
    {
        const std::string upper = ToUpperASCII(value);
        for (const QueueName& entry : kQueueNames)
        {
            const size_t length = std::char_traits<char>::length(entry.name);
            if (upper.compare(0, length, entry.name) != 0)
                continue;
            if (upper.size() == length)
                return entry.queue;
            const char* rest = upper.c_str() + length;
            char* end = nullptr;
            const long offset = std::strtol(rest, &end, 10);
            // Halving the range keeps the sum with a queue of up to 4000 from overflowing. If end
            // equals rest, no number followed the name, as in "GEOMETRYX".
            if (end != rest && offset >= INT_MIN / 2 && offset <= INT_MAX / 2)
                return entry.queue + static_cast<int>(offset);
        }
        ErrorStringAt("Undefined Queue: '" + value + "'", "External/zudizider/Library/intshader", 188);
        return 2000;
    }

    // ---- Pass

    Pass::Pass(int passKind) : kind(passKind) {}

    Pass::~Pass()
    {
        // The combiners belong to the pass but can only be deleted through a device, so nothing is
        // done when the device is already gone.
        if (m_Combiners != nullptr)
            if (GfxDevice* device = GetGfxDevicePtr())
                device->DeleteTextureCombiners(m_Combiners);
    }

    // Gives up one reference; the last one deletes the pass, so a caller must not touch it
    // afterwards.
    void Pass::Release()
    {
        if (--m_RefCount == 0)
            delete this;
    }

    int Pass::ComputeLightMode()
    {
        // Without a tag, a lit pass counts as vertex lit and an unlit one as always. An unknown
        // tag value gives always, even for a lit pass.
        int mode = state.lighting ? kLightModeVertex : kLightModeAlways;
        if (const std::string* value = TagValue(tags, "LIGHTMODE"))
        {
            mode = GetLightModeFromName(*value);
            if (mode < 0)
            {
                ErrorStringAt("Invalid lightMode: " + *value, "External/zudizider/Library/pass", 494);
                mode = kLightModeAlways;
            }
        }
        int requirements = 0;
        if (const std::string* value = TagValue(tags, "REQUIREOPTIONS"))
            if (ToUpperASCII(*value).find("SOFTVEGETATION") != std::string::npos)
                requirements |= 1;
        // Packs the mode above bit 16 and the requirements below it: FORWARDBASE is 4, so with
        // soft vegetation the result is 4 << 16 | 1 = 262145. The caller gets the bare mode.
        m_LightModeAndRequirements = mode << 16 | requirements;
        return mode;
    }

    // The state is asked each time, since building the programs may change its answer. Combiners
    // are made on the first success and then kept, so later calls with other properties do not
    // make them again.
    bool Pass::IsSupported(const PropertySheet* properties)
    {
        if (kind == kPassGrab)
            return gGraphicsCaps.hasRenderToTexture && gGraphicsCaps.npotRT > 0;
        if (kind == kPassUsePlaceholder)
            return false;
        if (!state.IsSupported())
            return false;
        if (m_Combiners != nullptr)
            return true;
        GfxDevice* device = GetGfxDevicePtr();
        if (device == nullptr)
            return false;
        m_Combiners = device->CreateTextureCombiners(static_cast<int32_t>(stages.size()), stages.data(), properties);
        return m_Combiners != nullptr;
    }

    const ChannelAssigns* Pass::ApplyPass(const PropertySheet* properties)
    {
        if (kind == kPassGrab && s_GrabPass != nullptr)
            s_GrabPass(grabTextureName);
        if (kind != kPassNormal)
            return nullptr;
        GfxDevice& device = GetGfxDevice();
        const ChannelAssigns* programChannelsUsed = state.Apply(properties);
        // Must follow state.Apply, which settles whether a shader is active. The combiners are
        // only used when none is, and they are the ones IsSupported created.
        if (!device.IsShaderActive())
            device.SetTextureCombiners(m_Combiners, properties);
        return programChannelsUsed != nullptr ? programChannelsUsed : &channels;
    }

    // Completes the pass's own channel bindings as well as reporting them, so it changes the pass.
    // The result joins the sources the programs read with those the bindings name.
    uint32_t Pass::GetRequiredChannels(const PropertySheet* properties)
    {
        const bool hasVertexProgram = state.GetProgram(1) != nullptr;
        if (channels.GetTargetMap() != 0)
        {
            if (!hasVertexProgram)
            {
                const int source = channels.GetSourceForTarget(kVertexCompTexCoord);
                if (source >= 0)
                    for (size_t i = 0; i < stages.size(); ++i)
                    {
                        // Only a stage whose texture generates no coordinates takes the mesh's.
                        // With two stages and generation on the second, only kVertexCompTexCoord0
                        // is bound; with no properties, none is.
                        const TexEnv* texEnv =
                            properties != nullptr ? properties->GetTexEnv(stages[i].textureName) : nullptr;
                        if (texEnv != nullptr && texEnv->GetTexGen() == 0)
                            channels.Bind(source, kVertexCompTexCoord0 + static_cast<int>(i));
                    }
                channels.Bind(0, kVertexCompVertex);
            }
            // The generic target only serves as the pattern for the per-stage targets above, so it
            // does not stay bound.
            channels.Unbind(kVertexCompTexCoord);
        }
        else
        {
            // With nothing bound, the needs are worked out from the fixed state. A lit pass with
            // color material and one ordinary texture ends up with sources 0, 1, 2 and 3.
            channels.Bind(0, kVertexCompVertex);
            if (state.lighting)
                channels.Bind(1, kVertexCompNormal);
            if (state.colorMaterial != 0)
                channels.Bind(2, kVertexCompColor);
            for (size_t i = 0; i < stages.size(); ++i)
            {
                int dimension, texGen;
                GetTexEnvGenInfo(properties, stages[i].textureName, dimension, texGen);
                // These three modes compute coordinates from the normal. Object generation needs
                // only the position, already bound, and the remaining modes read the mesh's
                // texture coordinates.
                if (texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal)
                    channels.Bind(1, kVertexCompNormal);
                else if (texGen != kTexGenObject)
                    channels.Bind(3, kVertexCompTexCoord0 + static_cast<int>(i));
            }
        }
        return programChannels | channels.GetSourceMap();
    }

    // ---- SubShader

    SubShader::~SubShader()
    {
        for (Pass* pass : m_Passes)
            pass->Release();
    }

    void SubShader::AppendPass(Pass* pass)
    {
        // The subshader holds a reference of its own, given back in its destructor; the caller
        // still has to release the one it came with.
        pass->Retain();
        m_Passes.push_back(pass);
        ++m_PassCount;
    }

    void SubShader::InsertPassAtFront(Pass* pass)
    {
        pass->Retain();
        m_Passes.insert(m_Passes.begin(), pass);
        ++m_PassCount;
    }

    // Passes are shared with the target, not copied. The name must match exactly, and several
    // passes of the same name are all added, in order.
    void SubShader::GetPassesNamed(const std::string& passName, SubShader& target) const
    {
        for (Pass* pass : m_Passes)
            if (pass->name == passName)
                target.AppendPass(pass);
    }

    // The copy has its own pass list but shares the passes, so dropping one from either list
    // leaves the other intact. The path mask is not carried over; ComputeRenderPaths sets it.
    SubShader* SubShader::Clone() const
    {
        SubShader* copy = new SubShader();
        for (Pass* pass : m_Passes)
        {
            pass->Retain();
            copy->m_Passes.push_back(pass);
        }
        copy->m_PassCount = static_cast<int>(m_Passes.size());
        copy->tags = tags;
        copy->m_Channels = m_Channels;
        copy->lod = lod;
        return copy;
    }

    // One unsupported pass fails the whole subshader, except for two kinds: shadow passes stay but
    // are not counted, and VERTEXLMRGBM passes are removed. Of four passes with one unsupported of
    // each kind, three stay in the list and m_PassCount is 2.
    bool SubShader::IsSupported(const PropertySheet* properties)
    {
        // Counted afresh, as the question comes again once the programs are built.
        int uncounted = 0;
        for (size_t i = 0; i < m_Passes.size();)
        {
            Pass* pass = m_Passes[i];
            if (pass->IsSupported(properties))
            {
                ++i;
                continue;
            }
            const std::string* mode = TagValue(pass->tags, "LIGHTMODE");
            const std::string upper = mode != nullptr ? ToUpperASCII(*mode) : std::string();
            if (upper == "SHADOWCASTER" || upper == "SHADOWCOLLECTOR")
            {
                ++uncounted;
                ++i;
            }
            else if (upper == "VERTEXLMRGBM")
            {
                pass->Release();
                // The index is not advanced here, as the next pass has just moved into this
                // position.
                m_Passes.erase(m_Passes.begin() + static_cast<long>(i));
            }
            else
                return false;
        }
        m_PassCount = static_cast<int>(m_Passes.size()) - uncounted;
        return true;
    }

    // Turns the light modes of the passes into path bits. A forward-add pass sets no bit of its
    // own, only the flags beside the mask, and shadow passes leave no trace.
    void SubShader::ComputeRenderPaths()
    {
        m_PathMask = 0;
        m_HasForwardAdd = false;
        m_ForwardAddShadows = false;
        bool always = false;
        for (Pass* pass : m_Passes)
        {
            switch (pass->ComputeLightMode())
            {
            case kLightModeVertex: m_PathMask |= 1 << kPathVertexLit; break;
            case kLightModeVertexLM:
            case kLightModeVertexLMRGBM: m_PathMask |= 1 << kPathVertexLitLightmapped; break;
            case kLightModeForwardBase: m_PathMask |= 1 << kPathForward; break;
            case kLightModePrePassBase:
            case kLightModePrePassFinal: m_PathMask |= 1 << kPathPrePass; break;
            case kLightModeForwardAdd:
                m_HasForwardAdd = true;
                m_ForwardAddShadows = m_ForwardAddShadows || pass->state.HasShadowVariants();
                break;
            case kLightModeAlways: always = true; break;
            default: break;
            }
        }
        // Always passes matter only when no other pass claimed a path; the subshader then serves
        // both vertex lit and forward.
        if (m_PathMask == 0 && always)
            m_PathMask = 1 << kPathVertexLit | 1 << kPathForward;
    }

    void SubShader::ComputeChannels(const PropertySheet* properties)
    {
        m_Channels = 0;
        for (Pass* pass : m_Passes)
            m_Channels |= pass->GetRequiredChannels(properties);
    }

    // ---- IntShader

    IntShader::IntShader() : m_DefaultProperties(new PropertySheet()) {}

    IntShader::~IntShader() { m_DefaultProperties->Release(); }

    void IntShader::SetMaximumLOD(int lod)
    {
        if (lod == m_MaximumLOD)
            return;
        m_MaximumLOD = lod;
        ComputeActiveSubShaders();
    }

    void IntShader::ComputeActiveSubShaders()
    {
        for (auto& subShader : m_SubShaders)
            subShader->ComputeRenderPaths();
        // A shader limit of -1 means following the global one.
        const int lod = m_MaximumLOD == -1 ? s_GlobalMaximumLOD : m_MaximumLOD;
        for (int path = 0; path < kPathCount; ++path)
        {
            m_ActiveSubShader[path] = -1;
            // The first match wins, so subshaders belong in order of preference. With a limit of
            // 200 and lods 400, 200, 100 that all serve the path, index 1 is chosen.
            for (size_t i = 0; i < m_SubShaders.size(); ++i)
                if (m_SubShaders[i]->lod <= lod && (m_SubShaders[i]->GetPathMask() & (1 << path)) != 0)
                {
                    m_ActiveSubShader[path] = static_cast<int>(i);
                    break;
                }
        }
        // A simpler path served by an earlier subshader draws those objects instead.
        for (int path = kPathForward; path < kPathCount; ++path)
            for (int earlier = 0; earlier < path; ++earlier)
                if (m_ActiveSubShader[earlier] != -1 && m_ActiveSubShader[earlier] < m_ActiveSubShader[path])
                    m_ActiveSubShader[path] = -1;

        m_Queue = 2000;
        m_IgnoreProjector = false;
        if (m_SubShaders.empty())
            return;
        // Queue and projector tags are read from the first subshader alone, which may be a
        // fallback's copy if the shader's own were dropped.
        if (const std::string* queue = TagValue(m_SubShaders[0]->tags, "QUEUE"))
            m_Queue = ParseRenderQueue(*queue);
        auto projector = m_SubShaders[0]->tags.find(GetShaderTagID("IGNOREPROJECTOR"));
        m_IgnoreProjector = projector != m_SubShaders[0]->tags.end() && projector->second == GetShaderTagID("true");
    }

    void IntShader::ResolveFallback()
    {
        if (fallbackName.empty())
            return;
        int instanceID = 0;
        IntShader* fallback = FindZudiziDerShader(fallbackName, instanceID);
        if (fallback == nullptr)
        {
            PrintConsole("Shader '%s': fallback shader '%s' not found\n", name.c_str(), fallbackName.c_str());
            return;
        }
        m_SubShaders.reserve(m_SubShaders.size() + fallback->m_SubShaders.size());
        // Appended behind the shader's own subshaders, which therefore win whenever they fit.
        // Clones are needed because each shader later drops entries from its own list.
        for (const auto& subShader : fallback->m_SubShaders)
            m_SubShaders.emplace_back(subShader->Clone());
        referencedShaders.push_back(instanceID);
    }

    void IntShader::ResolveDependencies()
    {
        for (const auto& [dependency, shaderName] : dependencies)
        {
            int instanceID = 0;
            // A missing dependency is only printed; the entry stays in the list, so FindDependency
            // still returns its shader name.
            if (FindZudiziDerShader(shaderName, instanceID) != nullptr)
                referencedShaders.push_back(instanceID);
            else
                PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", name.c_str(), dependency.c_str(),
                             shaderName.c_str());
        }
        DropUnsupportedSubShaders();
    }

    void IntShader::BuildPrograms()
    {
        if (m_ProgramsBuilt)
            return;
        // Building happens once per shader; later calls return at the top.
        m_ProgramsBuilt = true;
        for (const auto& subShader : m_SubShaders)
            for (int p = 0; p < subShader->GetTotalPassCount(); ++p)
                subShader->GetPass(p).state.BuildPrograms();
        // Support is asked again now that the programs exist, since a state may turn out not to
        // run only after building.
        DropUnsupportedSubShaders();
    }

    void IntShader::DropUnsupportedSubShaders()
    {
        // Runs from the back, so an erase does not shift entries still to be checked. The
        // decrement inside the test also handles an empty list with an unsigned index.
        for (size_t i = m_SubShaders.size(); i-- > 0;)
            if (!m_SubShaders[i]->IsSupported(m_DefaultProperties))
                m_SubShaders.erase(m_SubShaders.begin() + static_cast<long>(i));
        // Channels come last, because the support check may have removed passes from the
        // subshaders that remain.
        for (auto& subShader : m_SubShaders)
            subShader->ComputeChannels(m_DefaultProperties);
    }

    // Returns the value of the first subshader that carries the tag, or -1 if none does. With
    // firstSubShaderOnly the search ends after subshader 0.
    int IntShader::GetTag(int tag, bool firstSubShaderOnly) const
    {
        for (const auto& subShader : m_SubShaders)
        {
            auto it = subShader->tags.find(tag);
            if (it != subShader->tags.end())
                return it->second;
            if (firstSubShaderOnly)
                break;
        }
        return -1;
    }

    // The pointer leads into the dependency list, so it holds only while that list is unchanged.
    // Of duplicate names the first counts.
    const std::string* IntShader::FindDependency(const std::string& dependency) const
    {
        for (const auto& entry : dependencies)
            if (entry.first == dependency)
                return &entry.second;
        return nullptr;
    }

    // The caller gets a separate copy of the defaults and owns its reference, so it must release
    // it.
    PropertySheet* IntShader::CreatePropertySheet() const { return new PropertySheet(*m_DefaultProperties); }
}
