/*
 * Turns the records of a parsed shader into runtime objects, from the shader down through
 * subshaders and passes to render state and programs. ParseShader parses the text;
 * CreateIntShaderFromParsed then fills in the default properties, converts the subshaders, merges
 * in the fallback and resolves the dependencies. Property references travel as integer indices,
 * with -1 for none, and those the render state uses are gathered in a list per subshader. Other
 * shaders are found by name through one installed finder, while a stack of names under conversion
 * cuts circular lookups short. A subshader that fails is left out and the others go on.
 */
#include "External/zudizider/Library/Runtime/ConvertParsedShader.h"
#include "External/zudizider/Library/ParseShaderText.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>

namespace ZudiziDer
{
    namespace
    {
        // Until SetShaderFinder installs one, lookups of named shaders come back null, so
        // use-passes, fallbacks and dependencies count as not found.
        ShaderFinder s_ShaderFinder = nullptr;
        // Names of the shaders whose conversion is under way, innermost last.
        std::vector<std::string> s_Converting;

        // Keeps a name on the stack for as long as the scope lives, however the conversion
        // returns. Scopes must nest, because the destructor pops whichever name is last.
        struct ConvertingScope
        {
            explicit ConvertingScope(const std::string& name) { s_Converting.push_back(name); }
            ~ConvertingScope() { s_Converting.pop_back(); }
        };

        // Wraps an index that is already known, with no lookup by name; -1 gives a handle that
        // refers to no property.
        FastPropertyName Handle(int index)
        {
            FastPropertyName name;
            name.index = index;
            return name;
        }

        // The linear search keeps the list free of duplicates and in order of first use: indices
        // 7, 3, 7 leave 7, 3.
        void Use(std::vector<FastPropertyName>& used, int index)
        {
            if (index == -1)
                return;
            const FastPropertyName name = Handle(index);
            if (std::find(used.begin(), used.end(), name) == used.end())
                used.push_back(name);
        }

        // The property index decides which half counts. Value 0.5 with property -1 becomes the
        // constant 0.5; with property 12 it becomes a handle to 12, and the literal is dropped for
        // 0.
        FloatRef ConvertParserValue(const ParserValue& value, std::vector<FastPropertyName>& used)
        {
            Use(used, value.property);
            return value.property == -1 ? FloatRef { value.value, FastPropertyName() }
                                        : FloatRef { 0, Handle(value.property) };
        }

        ColorRef ConvertParserColor(const ParserColor& color, std::vector<FastPropertyName>& used)
        {
            ColorRef result;
            // A property for the whole color wins: the channels are then not read, so their
            // properties do not enter the used list either. Otherwise each channel may be a
            // constant or a property on its own.
            if (color.wholeProperty != -1)
            {
                Use(used, color.wholeProperty);
                result.whole = Handle(color.wholeProperty);
                return result;
            }
            for (int i = 0; i < 4; ++i)
                result.channel[i] = ConvertParserValue(color.channel[i], used);
            return result;
        }

        // Joins two 32-bit halves, the first holding the low bits: { 1, 2 } gives 0x200000001. The
        // cast must come before the shift, since a 32-bit value cannot be shifted by 32.
        uint64_t KeywordMask(const ParserSubProgram& parsed)
        {
            return uint64_t(parsed.keywordMask[0]) | uint64_t(parsed.keywordMask[1]) << 32;
        }
    }

    void SetShaderFinder(ShaderFinder finder) { s_ShaderFinder = finder; }

    IntShader* FindZudiziDerShader(const std::string& name, int& instanceID)
    {
        // Set first, so that a refused lookup leaves 0 and not whatever the caller had there.
        instanceID = 0;
        // If A falls back to B and B to A, then while A converts, B's lookup of A stops here and B
        // is finished without A's subshaders.
        if (s_ShaderFinder == nullptr ||
            std::find(s_Converting.begin(), s_Converting.end(), name) != s_Converting.end())
            return nullptr;
        return s_ShaderFinder(name, instanceID);
    }

    void InitTexEnvFromParsed(TexEnv& texEnv, const ParserTexEnv& parsed)
    {
        FastPropertyName defaultName, matrixName;
        if (!parsed.defaultTexture.empty())
            defaultName.Init(parsed.defaultTexture.c_str());
        if (!parsed.matrixName.empty())
            matrixName.Init(parsed.matrixName.c_str());
        // The reset has to come before the declaration, or it would undo it. Empty texts above
        // leave their names unset.
        texEnv.Reset();
        texEnv.Declare(parsed.dimension, defaultName, matrixName, parsed.texGen);
    }

    void CreateChannelAssignsFromParsed(ChannelAssigns& channels, const ParserChannels& parsed)
    {
        channels.Clear();
        // A target is bound only when it has a source and its mask bit is set. With targetMask 5,
        // only targets 0 and 2 can be bound, and a negative source still leaves either one out.
        for (int target = 0; target < ParserChannels::kTargetCount; ++target)
            if (parsed.source[target] >= 0 && (parsed.targetMask & (1u << target)) != 0)
                channels.Bind(parsed.source[target], target);
    }

    void CreateShaderStateFromParsed(ShaderState& state, const ParserShaderState& parsed,
                                     std::vector<FastPropertyName>& used)
    {
        state.shininess = ConvertParserValue(parsed.shininess, used);
        state.lighting = parsed.lighting;
        state.alphaToMask = parsed.alphaToMask;
        state.color = ConvertParserColor(parsed.color, used);
        state.diffuse = ConvertParserColor(parsed.diffuse, used);
        state.ambient = ConvertParserColor(parsed.ambient, used);
        state.specular = ConvertParserColor(parsed.specular, used);
        state.emission = ConvertParserColor(parsed.emission, used);
        state.separateSpecular = parsed.separateSpecular;
        state.fogStart = ConvertParserValue(parsed.fogStart, used);
        state.fogEnd = ConvertParserValue(parsed.fogEnd, used);
        state.fogDensity = ConvertParserValue(parsed.fogDensity, used);
        state.fogColor = ConvertParserColor(parsed.fogColor, used);
        state.fogMode = parsed.fogMode;
        state.colorMaterial = parsed.colorMaterial;
        state.alphaRef = ConvertParserValue(parsed.alphaRef, used);

        GfxBlendState& blend = state.blendDescription;
        blend.srcBlend = parsed.srcBlend;
        blend.dstBlend = parsed.dstBlend;
        blend.srcBlendAlpha = parsed.srcBlendAlpha;
        blend.dstBlendAlpha = parsed.dstBlendAlpha;
        blend.blendOp = parsed.blendOp;
        blend.blendOpAlpha = parsed.blendOpAlpha;
        blend.renderTargetWriteMask = parsed.colorMask;
        blend.alphaTest = parsed.alphaTest;
        blend.alphaToMask = parsed.alphaToMask;
        state.depthDescription.depthWrite = parsed.zWrite;
        state.depthDescription.depthFunc = parsed.zTest;
        state.rasterDescription.cullMode = parsed.cull;
        state.rasterDescription.depthBias = TruncateToInt(parsed.offsetUnits);
        state.rasterDescription.slopeScaledDepthBias = parsed.offsetFactor;
        // The descriptions are complete by now, as the device objects are made from them. Without
        // a device the descriptions are still filled in, but the three state objects are left as
        // they were.
        if (GfxDevice* device = GetGfxDevicePtr())
        {
            state.blendState = device->CreateBlendState(blend);
            state.depthState = device->CreateDepthState(state.depthDescription);
            state.rasterState = device->CreateRasterState(state.rasterDescription);
        }
    }

    std::unique_ptr<SubProgram> CreateSubProgramFromParsed(const ParserSubProgram& parsed, ShaderErrors& errors)
    {
        GfxDevice* device = GetGfxDevicePtr();
        // Null also covers having no device at all, so converting without one yields no
        // subprograms.
        if (device == nullptr || !IsGpuProgramTextSupported(device->GetRenderer(), parsed.programText))
            return nullptr;
        auto subProgram = std::make_unique<SubProgram>(parsed.programText, errors);
        ChannelAssigns& channels = subProgram->GetChannels();
        // Bindings the new subprogram already has take precedence; the parsed ones are only used
        // when it has none.
        if (channels.GetTargetMap() == 0)
            CreateChannelAssignsFromParsed(channels, parsed.channels);
        // Last resort: position from source 0, so that the target map does not stay empty.
        if (channels.GetTargetMap() == 0)
            channels.Bind(0, kVertexCompVertex);
        return subProgram;
    }

    Program* CreateProgramFromParsed(const ParserProgram& parsed, ShaderErrors& errors)
    {
        Program* program = new Program();
        // A variant that cannot be made is still handed over, as null with its keyword mask, so
        // AddSubProgram must cope with null.
        for (const auto& subProgram : parsed.subPrograms)
            program->AddSubProgram(CreateSubProgramFromParsed(*subProgram, errors), KeywordMask(*subProgram));
        return program;
    }

    Pass* CreatePassFromParsed(const ParserPass& parsed, ShaderErrors& errors, std::vector<FastPropertyName>& used)
    {
        Pass* pass = new Pass(kPassNormal);
        CreateShaderStateFromParsed(pass->state, parsed.state, used);
        CreateChannelAssignsFromParsed(pass->channels, parsed.state.channels);
        pass->tags = parsed.state.tags;
        pass->name = parsed.state.name;
        for (int slot = 0; slot < 3; ++slot)
        {
            if (!parsed.programs[slot])
                continue;
            // SetProgram stores the program in the pass state, after which the creator's reference
            // is given up. The channels it returns add up over the slots, and
            // Pass::GetRequiredChannels later joins them to the pass's own.
            Program* program = CreateProgramFromParsed(*parsed.programs[slot], errors);
            pass->programChannels |= pass->state.SetProgram(slot, program);
            program->Release();
        }
        // Stages keep the parsed order, which matters because GetRequiredChannels pairs stage i
        // with texture coordinate target i.
        pass->stages.resize(parsed.textureStages.size());
        for (size_t i = 0; i < parsed.textureStages.size(); ++i)
        {
            const ParserTextureStage& source = parsed.textureStages[i];
            GfxTextureStage& stage = pass->stages[i];
            stage.textureName = Handle(source.textureProperty);
            stage.matrixName = Handle(source.matrixProperty);
            Use(used, source.matrixProperty);
            stage.combinerColor = source.colorCombiner;
            stage.combinerAlpha = source.alphaCombiner;
            // Without the flag the stage keeps its default constant color, and no property of the
            // parsed color is recorded as used.
            if (source.hasConstantColor)
                stage.constantColorRef = ConvertParserColor(source.constantColor, used);
        }
        return pass;
    }

    Pass* CreateGrabPassFromParsed(const ParserGrabPass& parsed)
    {
        Pass* pass = new Pass(kPassGrab);
        pass->name = parsed.name;
        pass->tags = parsed.tags;
        // With no texture name the handle stays unset, and ApplyPass hands it to the grab function
        // like that.
        if (!parsed.textureName.empty())
            pass->grabTextureName.Init(parsed.textureName.c_str());
        return pass;
    }

    SubShader* CreateSubShaderFromParsed(const ParserSubShader& parsed, std::vector<int>& referencedShaders,
                                         ShaderErrors& errors)
    {
        // Owned here until the end, so each early null return also frees the subshader and gives
        // back its references to the passes added so far.
        auto subShader = std::make_unique<SubShader>();
        for (const auto& basePass : parsed.passes)
        {
            if (basePass->type == kParserPassUse)
            {
                const std::string& name = static_cast<const ParserUsePass&>(*basePass).name;
                // The last slash splits the name, as shader names may hold slashes:
                // "Tools/Glow/BASE" gives shader "Tools/Glow" and pass "BASE". A slash at position
                // 0 would leave an empty shader name.
                const size_t slash = name.rfind('/');
                if (slash == std::string::npos || slash == 0)
                {
                    AddShaderError(errors, "UsePass: unable to separate shader/passname part in '" + name + "'", -1,
                                   false);
                    return nullptr;
                }
                const std::string shaderName = name.substr(0, slash);
                int instanceID = 0;
                IntShader* shader = shaderName.size() <= 255 ? FindZudiziDerShader(shaderName, instanceID) : nullptr;
                // Comparing the count before and after catches three failures at once: no such
                // shader, a shader without subshaders, and no pass of that name.
                const int before = subShader->GetTotalPassCount();
                if (shader != nullptr)
                {
                    // Recorded before the pass is looked for, so the reference remains even if
                    // this subshader is then rejected.
                    referencedShaders.push_back(instanceID);
                    if (shader->GetSubShaderCount() > 0)
                        shader->GetSubShader(0).GetPassesNamed(name.substr(slash + 1), *subShader);
                }
                if (subShader->GetTotalPassCount() == before)
                    return nullptr;
                continue;
            }
            Pass* pass = basePass->type == kParserPassGrab
                             ? CreateGrabPassFromParsed(static_cast<const ParserGrabPass&>(*basePass))
                             : CreatePassFromParsed(static_cast<const ParserPass&>(*basePass), errors,
                                                    subShader->usedProperties);
            // AppendPass takes its own reference, so the creator's can be dropped right after and
            // the subshader is left holding the pass.
            subShader->AppendPass(pass);
            pass->Release();
        }
        // Checked once all passes are in, because a single use-pass may add several. 255 passes
        // are accepted, 256 are not.
        if (subShader->GetTotalPassCount() > kMaxPassesPerSubShader)
        {
            AddShaderError(errors,
                           FormatString("SubShader has %d passes; at most %d can be drawn",
                                        subShader->GetTotalPassCount(), kMaxPassesPerSubShader),
                           -1, false);
            return nullptr;
        }
        subShader->tags = parsed.tags;
        subShader->lod = parsed.lod;
        return subShader.release();
    }

    IntShader* CreateIntShaderFromParsed(const ParserShader& parsed, ShaderErrors& errors)
    {
        auto shader = std::make_unique<IntShader>();
        shader->name = parsed.name;
        // A shader naming itself keeps an empty fallbackName, which ResolveFallback reads as
        // having no fallback; this is only a warning.
        if (parsed.fallbackName.empty() || parsed.fallbackName != parsed.name)
            shader->fallbackName = parsed.fallbackName;
        else
            AddShaderError(errors, FormatString("can't fallback to the same shader name '%s'", parsed.name.c_str()), 0,
                           true);
        shader->dependencies = parsed.dependencies;

        PropertySheet& defaults = shader->GetDefaultProperties();
        for (const ParserProperty& property : parsed.properties)
        {
            FastPropertyName name;
            name.Init(property.name.c_str());
            if (name.index == -1)
                continue;
            const Vector4 values = { property.values[0], property.values[1], property.values[2], property.values[3] };
            switch (property.type)
            {
            // A color is stored as a vector like the next case, but its name is also registered as
            // a color, which tells the two apart.
            case kParserPropColor:
                defaults.AddColorName(name);
                defaults.SetVector(name, values);
                break;
            case kParserPropVector: defaults.SetVector(name, values); break;
            case kParserPropFloat:
            // Only the first of the four parsed values counts for a number.
            case kParserPropRange: defaults.SetFloat(name, values.x); break;
            case kParserPropTexture: InitTexEnvFromParsed(*defaults.GetOrCreateTexEnv(name), property.texture); break;
            default: break;
            }
        }

        // Shaders this one names cannot name it back into its own conversion.
        ConvertingScope scope(parsed.name);
        // Order is kept, because ComputeActiveSubShaders takes the first subshader that fits.
        for (const auto& parsedSubShader : parsed.subShaders)
            if (SubShader* subShader = CreateSubShaderFromParsed(*parsedSubShader, shader->referencedShaders, errors))
                shader->AppendSubShader(subShader);
        // The fallback has to come first: ResolveDependencies ends by dropping subshaders that
        // cannot run, and the ones copied from the fallback must go through that too.
        shader->ResolveFallback();
        shader->ResolveDependencies();
        return shader.release();
    }

    IntShader* ParseShader(const char* text, size_t length, std::unique_ptr<ParserShader>& parsed, ShaderErrors& errors,
                           int renderer)
    {
        ClearShaderErrors(errors);
        parsed = ParseShaderText(text, length, renderer, errors);
        if (!parsed || HasShaderErrors(errors))
            return nullptr;
        IntShader* shader = CreateIntShaderFromParsed(*parsed, errors);
        if (shader == nullptr)
            return nullptr;
        // Counted after the fallback is merged, so a shader whose own subshaders all drop out
        // still succeeds if the fallback supplies one that runs.
        if (shader->GetSubShaderCount() == 0)
        {
            if (!parsed->fallbackOff)
                AddShaderError(errors, "No subshaders can run on this graphics card", -1, true);
            delete shader;
            return nullptr;
        }
        return shader;
    }
}
