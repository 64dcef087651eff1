/*
 * Walks a parsed shader from the top down and writes it as indented text. Small helpers return the
 * text of one value, while State, Params, Program and Pass append to the stream that
 * DumpParserShader passes down. Much is written only when set or different from the default, so a
 * missing line also tells a test something. Property handles and tags are looked up in
 * process-wide name tables, so a dump has to be taken before those are cleared.
 */
#include "External/zudizider/Library/tests/ParserShaderDump.h"
#include "External/zudizider/Library/FastPropertyName.h"
#include "External/zudizider/Library/ShaderTags.h"
#include "Runtime/Utilities/Word.h"
#include <sstream>

using namespace ZudiziDer;

namespace
{
    // Puts the bare index into a handle instead of calling Init, so dumping adds no name to the
    // table. -1 means no property; another index without a name prints the placeholder that
    // GetName gives for it.
    std::string Property(int index)
    {
        if (index == -1)
            return "-";
        FastPropertyName name;
        name.index = index;
        return std::string("[") + name.GetName() + "]";
    }

    // %g keeps six significant digits and drops trailing zeros, so 0.50 prints as 0.5 and 2.0 as
    // 2; values that differ only further down look alike in a dump.
    std::string Number(float value) { return FormatString("%g", value); }

    // A constant prints as 0.5 and a property as [_Cutoff]. A nonzero constant held beside a
    // property is shown too, as [_Cutoff]+0.5, so a test notices it.
    std::string Value(const ParserValue& v)
    {
        return v.property == -1 ? Number(v.value) : Property(v.property) + (v.value != 0 ? "+" + Number(v.value) : "");
    }

    // A whole-vector property is written alone; whatever the channels hold beside it does not
    // show.
    std::string Color(const ParserColor& c)
    {
        if (c.wholeProperty != -1)
            return Property(c.wholeProperty);
        return "(" + Value(c.channel[0]) + "," + Value(c.channel[1]) + "," + Value(c.channel[2]) + "," +
               Value(c.channel[3]) + ")";
    }

    // Exact comparison: the slightest difference from the default makes State write the field,
    // even when Number rounds both to the same text.
    bool Same(const ParserValue& a, const ParserValue& b) { return a.value == b.value && a.property == b.property; }

    bool Same(const ParserColor& a, const ParserColor& b)
    {
        for (int i = 0; i < 4; ++i)
            if (!Same(a.channel[i], b.channel[i]))
                return false;
        return a.wholeProperty == b.wholeProperty;
    }

    // Keys and values are both tag ids. Since ids ignore case, a tag prints in the spelling first
    // seen since the table was last empty, which may differ from the spelling in the parsed text.
    // An empty map gives { }.
    std::string Tags(const ParserTagMap& tags)
    {
        std::string text = "{";
        for (const auto& pair : tags)
            text += " " + GetShaderTagName(pair.first) + "=" + GetShaderTagName(pair.second);
        return text + " }";
    }

    std::string Channels(const ParserChannels& channels)
    {
        std::string text = FormatString("targets 0x%x sources 0x%x", channels.targetMask, channels.sourceMask);
        // Bit t of targetMask says whether source[t] counts: a mask of 0x5 with sources 0 and 3
        // prints 0->0 2->3, and target 1 is skipped.
        for (int t = 0; t < ParserChannels::kTargetCount; ++t)
            if (channels.targetMask & (1u << t))
                text += FormatString(" %d->%d", channels.source[t], t);
        return text;
    }

    // Compares the state field by field with a freshly made default. A field added to
    // ParserShaderState needs a comparison here too, or a wrong value in it would go unnoticed by
    // tests that compare dumps.
    void State(std::ostream& out, const ParserShaderState& s, const std::string& indent)
    {
        const ParserShaderState d = MakeDefaultParserState();
        if (s.name != d.name)
            out << indent << "name " << s.name << "\n";
        if (s.zTest != d.zTest)
            out << indent << "zTest " << s.zTest << "\n";
        if (s.alphaTest != d.alphaTest)
            out << indent << "alphaTest " << s.alphaTest << "\n";
        if (!Same(s.alphaRef, d.alphaRef))
            out << indent << "alphaRef " << Value(s.alphaRef) << "\n";
        if (!Same(s.shininess, d.shininess))
            out << indent << "shininess " << Value(s.shininess) << "\n";
        if (s.cull != d.cull)
            out << indent << "cull " << s.cull << "\n";
        if (s.zWrite != d.zWrite)
            out << indent << "zWrite " << s.zWrite << "\n";
        if (s.lighting != d.lighting)
            out << indent << "lighting " << s.lighting << "\n";
        if (s.alphaToMask != d.alphaToMask)
            out << indent << "alphaToMask " << s.alphaToMask << "\n";
        // The four factors go together: if only srcBlendAlpha differs, the line still gives all
        // four, colour pair first.
        if (s.srcBlend != d.srcBlend || s.dstBlend != d.dstBlend || s.srcBlendAlpha != d.srcBlendAlpha ||
            s.dstBlendAlpha != d.dstBlendAlpha)
            out << indent << "blend " << s.srcBlend << " " << s.dstBlend << ", " << s.srcBlendAlpha << " "
                << s.dstBlendAlpha << "\n";
        if (s.blendOp != d.blendOp || s.blendOpAlpha != d.blendOpAlpha)
            out << indent << "blendOp " << s.blendOp << ", " << s.blendOpAlpha << "\n";
        if (s.colorMask != d.colorMask)
            out << indent << "colorMask " << s.colorMask << "\n";
        if (!Same(s.color, d.color))
            out << indent << "color " << Color(s.color) << "\n";
        if (!Same(s.diffuse, d.diffuse))
            out << indent << "diffuse " << Color(s.diffuse) << "\n";
        if (!Same(s.ambient, d.ambient))
            out << indent << "ambient " << Color(s.ambient) << "\n";
        if (!Same(s.specular, d.specular))
            out << indent << "specular " << Color(s.specular) << "\n";
        if (!Same(s.emission, d.emission))
            out << indent << "emission " << Color(s.emission) << "\n";
        if (s.separateSpecular != d.separateSpecular)
            out << indent << "separateSpecular " << s.separateSpecular << "\n";
        if (!Same(s.fogStart, d.fogStart))
            out << indent << "fogStart " << Value(s.fogStart) << "\n";
        if (!Same(s.fogEnd, d.fogEnd))
            out << indent << "fogEnd " << Value(s.fogEnd) << "\n";
        if (!Same(s.fogDensity, d.fogDensity))
            out << indent << "fogDensity " << Value(s.fogDensity) << "\n";
        if (!Same(s.fogColor, d.fogColor))
            out << indent << "fogColor " << Color(s.fogColor) << "\n";
        if (s.fogMode != d.fogMode)
            out << indent << "fogMode " << s.fogMode << "\n";
        if (s.offsetFactor != d.offsetFactor || s.offsetUnits != d.offsetUnits)
            out << indent << "offset " << Number(s.offsetFactor) << ", " << Number(s.offsetUnits) << "\n";
        if (s.colorMaterial != d.colorMaterial)
            out << indent << "colorMaterial " << s.colorMaterial << "\n";
        if (s.channels.targetMask != 0)
            out << indent << "channels " << Channels(s.channels) << "\n";
        if (!s.tags.empty())
            out << indent << "tags " << Tags(s.tags) << "\n";
        if (s.lod != d.lod)
            out << indent << "lod " << s.lod << "\n";
    }

    void Params(std::ostream& out, const char* kind, const std::vector<ParserProgramParam>& params,
                const std::string& indent)
    {
        for (const ParserProgramParam& p : params)
            out << indent << kind << " " << p.name << " " << p.index << " " << p.extra << "\n";
    }

    // Slots 1 and 2 have labels; a program in slot 0 is marked with a question mark, so one put
    // there still shows.
    void Program(std::ostream& out, int slot, const ParserProgram& program)
    {
        out << "      program "
            << (slot == 1   ? "vp"
                : slot == 2 ? "fp"
                            : "?")
            << " (" << program.subPrograms.size() << " subprograms)\n";
        for (const auto& sub : program.subPrograms)
        {
            out << "        subprogram \"" << sub->programText << "\"\n";
            if (sub->channels.targetMask != 0)
                out << "          channels " << Channels(sub->channels) << "\n";
            // The high word comes first, so the two read as one 64-bit mask: bit 33 alone prints
            // 0x00000002 0x00000000.
            if (sub->keywordMask[0] || sub->keywordMask[1])
                out << FormatString("          keywords 0x%08x 0x%08x\n", sub->keywordMask[1], sub->keywordMask[0]);
            Params(out, "vector", sub->vectorParams, "          ");
            Params(out, "matrix", sub->matrixParams, "          ");
            Params(out, "texture", sub->textureParams, "          ");
            for (const ParserConstBuffer& cb : sub->constantBuffers)
            {
                out << "          cbuffer " << cb.name << " " << cb.size << "\n";
                Params(out, "vector", cb.vectorParams, "            ");
                Params(out, "matrix", cb.matrixParams, "            ");
            }
            for (const auto& binding : sub->bufferBindings)
                out << "          bindcb " << binding.first << " " << binding.second << "\n";
        }
    }

    // The type field alone decides the downcast, so it must match the object's real class. A type
    // other than use or grab is taken for a ParserPass.
    void Pass(std::ostream& out, const ParserBasePass& base)
    {
        if (base.type == kParserPassUse)
        {
            out << "    usepass \"" << static_cast<const ParserUsePass&>(base).name << "\"\n";
            return;
        }
        if (base.type == kParserPassGrab)
        {
            const ParserGrabPass& grab = static_cast<const ParserGrabPass&>(base);
            out << "    grabpass name \"" << grab.name << "\" texture \"" << grab.textureName << "\" tags "
                << Tags(grab.tags) << "\n";
            return;
        }
        const ParserPass& pass = static_cast<const ParserPass&>(base);
        out << "    pass\n";
        State(out, pass.state, "      ");
        for (const ParserTextureStage& stage : pass.textureStages)
        {
            out << "      stage " << Property(stage.textureProperty)
                << FormatString(" color 0x%08x alpha 0x%08x", stage.colorCombiner, stage.alphaCombiner);
            if (stage.matrixProperty != -1)
                out << " matrix " << Property(stage.matrixProperty);
            if (stage.hasConstantColor)
                out << " constant " << Color(stage.constantColor);
            out << "\n";
        }
        for (int slot = 0; slot < 3; ++slot)
            if (pass.programs[slot])
                Program(out, slot, *pass.programs[slot]);
    }
}

std::string DumpParserShader(const ParserShader& shader)
{
    std::ostringstream out;
    out << "shader \"" << shader.name << "\"\n";
    if (!shader.fallbackName.empty())
        out << "  fallback \"" << shader.fallbackName << "\"\n";
    if (shader.fallbackOff)
        out << "  fallback off\n";
    for (const auto& dependency : shader.dependencies)
        out << "  dependency \"" << dependency.first << "\" = \"" << dependency.second << "\"\n";
    // Indexed by p.type, so the order must follow the property type values; a value outside 0 to 4
    // prints a question mark instead of reading past the table.
    static const char* const kTypes[] = { "color", "vector", "float", "range", "texture" };
    for (const ParserProperty& p : shader.properties)
    {
        out << "  property " << p.name << " \"" << p.description << "\" "
            << (p.type >= 0 && p.type <= 4 ? kTypes[p.type] : "?");
        // Textures have their own fields. The other types print all four values whatever the type,
        // so a float also shows what the remaining three hold.
        if (p.type == kParserPropTexture)
            out << " dimension " << p.texture.dimension << " default \"" << p.texture.defaultTexture << "\" texgen "
                << p.texture.texGen << " matrix \"" << p.texture.matrixName << "\"";
        else
            out << " " << Number(p.values[0]) << " " << Number(p.values[1]) << " " << Number(p.values[2]) << " "
                << Number(p.values[3]);
        out << "\n";
    }
    for (const auto& sub : shader.subShaders)
    {
        // Unlike the fields of a pass state, lod and tags are written even at their defaults.
        out << "  subshader lod " << sub->lod << " tags " << Tags(sub->tags) << "\n";
        for (const auto& pass : sub->passes)
            Pass(out, *pass);
    }
    return out.str();
}

std::string DumpShaderErrors(const ShaderErrors& errors)
{
    std::string text;
    for (const ShaderError& e : errors)
        text += FormatString("%d: %s: %s\n", e.line, e.warning ? "warning" : "error", e.message.c_str());
    return text;
}
