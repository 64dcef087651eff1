/*
 * Turns a fixed-function state key into GLSL ES text for the vertex and fragment stages, and
 * orders such keys for sorted containers. Both generators append to a string stream in declaration
 * order, since GLSL needs a name declared before its use. The stages meet through varyings: the
 * vertex text computes the lit colour, texture coordinates and fog factor, and the fragment text
 * runs the packed combiner words over them, then applies fog and the alpha test. Nothing is kept
 * between calls, so equal keys give equal text, and the comparisons must cover each field the
 * matching generator reads.
 */
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/LogAssert.h"
#include <sstream>
#include <tuple>

FixedFunctionStateGLES20::FixedFunctionStateGLES20()
    : texUnitCount(0), lightingEnabled(false), specularEnabled(true), onlyDirectionalLights(false), lightCount(0),
      fogMode(0), alphaTest(0), useUniformInsteadOfVertexColor(false), useVertexColorAsAmbientAndDiffuse(false),
      useVertexColorAsEmission(false)
{
    for (int i = 0; i < kMaxStages; ++i)
    {
        // Placeholder words for stages not yet set up. The generators and comparisons stop at
        // texUnitCount, so a slot has to be filled before the count is raised to include it.
        texUnitCombColor[i] = texUnitCombAlpha[i] = ~0u;
        texUnitCube[i] = false;
        texUnitGen[i] = kTexGenDisabled;
    }
}

namespace
{
    // The fields outside the per-stage arrays that shape the vertex text. A new field read by
    // GenerateVertexShaderSource has to be added here, or two keys needing different shaders would
    // compare equal. The alpha test and combiner words are left out because the vertex text
    // doesn't depend on them.
    auto VertexFields(const FixedFunctionStateGLES20& s)
    {
        return std::make_tuple(s.lightingEnabled, s.specularEnabled, s.onlyDirectionalLights, s.lightCount,
                               s.useUniformInsteadOfVertexColor, s.useVertexColorAsAmbientAndDiffuse,
                               s.useVertexColorAsEmission, s.fogMode, s.texUnitCount);
    }

    // Per-stage comparison of the stages in use; withCombiners adds the combiner words.
    int CompareStages(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b, bool withCombiners)
    {
        // Uses a's count for both keys, so callers must have found the counts equal first. Slots
        // past the count are ignored: two one-stage keys that differ only in slot 1 compare equal.
        for (int i = 0; i < a.texUnitCount; ++i)
        {
            auto left = std::make_tuple(a.texUnitCube[i], a.texUnitGen[i]);
            auto right = std::make_tuple(b.texUnitCube[i], b.texUnitGen[i]);
            // The first differing stage decides the sign. Later stages must not be consulted after
            // that, or the ordering would stop being consistent.
            if (left != right)
                return left < right ? -1 : 1;
            if (!withCombiners)
                continue;
            auto leftWords = std::make_tuple(a.texUnitCombColor[i], a.texUnitCombAlpha[i]);
            auto rightWords = std::make_tuple(b.texUnitCombColor[i], b.texUnitCombAlpha[i]);
            if (leftWords != rightWords)
                return leftWords < rightWords ? -1 : 1;
        }
        return 0;
    }
}

// Vertex fields first, then stages with their combiner words, then the alpha test. Together these
// cover what both generators read, so keys that compare equal produce the same pair of shaders.
bool FullStateCompareGLES20::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    // This also settles texUnitCount, which CompareStages relies on being equal.
    if (VertexFields(a) != VertexFields(b))
        return VertexFields(a) < VertexFields(b);
    if (int c = CompareStages(a, b, true))
        return c < 0;
    return a.alphaTest < b.alphaTest;
}

// Leaves out combiner words and the alpha test, so a key with a modulate stage and one with an add
// stage are equivalent here when the rest matches.
bool VertexStateCompareGLES20::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    if (VertexFields(a) != VertexFields(b))
        return VertexFields(a) < VertexFields(b);
    return CompareStages(a, b, false) < 0;
}

// Ignores lighting and vertex-colour settings, which reach the fragment text only as the value of
// v_color. Cube and texgen flags still count, because they choose the varying, the sampler type
// and the per-fragment divide.
bool FragmentStateCompareGLES20::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    auto left = std::make_tuple(a.fogMode, a.texUnitCount);
    auto right = std::make_tuple(b.fogMode, b.texUnitCount);
    if (left != right)
        return left < right;
    if (int c = CompareStages(a, b, true))
        return c < 0;
    return a.alphaTest < b.alphaTest;
}

// Arguments are not masked, so each must fit its field or it spills into the neighbouring one.
// Example: modulate (1) of texture (1) by previous (0), colour operands and scale 1, gives 0x100 |
// 0x10000 | 0x1000000 = 0x01010100.
uint32_t PackCombiner(int32_t operation, int32_t source1, int32_t operand1, int32_t source2, int32_t operand2,
                      int32_t scale)
{
    return static_cast<uint32_t>(source2) | static_cast<uint32_t>(operand2) << 2 |
           static_cast<uint32_t>(operation) << 8 | static_cast<uint32_t>(source1) << 16 |
           static_cast<uint32_t>(operand1) << 18 | static_cast<uint32_t>(scale) << 24;
}

// Folds the function and the third source into the operation byte, with 0x80 marking the
// three-source form. Example: lerp (0) with texture alpha as third source gives 0x80 | 1 << 2 | 1
// = 0x85. With texture as first source, previous as second, colour operands and scale 1, the word
// is 0x01018500.
uint32_t PackCombiner3(int32_t function, int32_t source1, int32_t operand1, int32_t source2, int32_t operand2,
                       int32_t source3, int32_t operand3, int32_t scale)
{
    const uint32_t operation = 0x80u | static_cast<uint32_t>(function) << 5 | static_cast<uint32_t>(operand3) << 2 |
                               static_cast<uint32_t>(source3);
    return static_cast<uint32_t>(source2) | static_cast<uint32_t>(operand2) << 2 | operation << 8 |
           static_cast<uint32_t>(source1) << 16 | static_cast<uint32_t>(operand1) << 18 |
           static_cast<uint32_t>(scale) << 24;
}

namespace
{
    // The values index the four string tables below, so the order here and in the tables must stay
    // the same.
    enum Channel
    {
        kChannelAll = 0,
        kChannelRGB = 1,
        kChannelAlpha = 2
    };

    const char* const kChannelSuffix[] = { "", ".rgb", ".a" };
    const char* const kChannelType[] = { "vec4", "vec3", "float" };
    // Swizzles for colour and alpha operands, picked by destination channel so that the operand
    // has as many components as the value being written. A colour operand feeding the alpha
    // channel reads .a, and an alpha operand feeding RGB is spread as .aaa.
    const char* const kColorSwizzle[] = { ".rgba", ".rgb", ".a" };
    const char* const kAlphaSwizzle[] = { ".aaaa", ".aaa", ".a" };

    const char* BuiltinVector(int index) { return GetBuiltinShaderParamName(kBuiltinVectorParam, index); }

    // Writes one operand as a parenthesised vec4 followed by a swizzle. Example: a one-minus-alpha
    // texture operand for RGB becomes (vec4(1.0) - texture).aaa. The parentheses make the swizzle
    // apply to the whole difference, not just to the last term.
    void WriteCombinerSource(std::ostream& out, int stage, int channel, int operand, int source)
    {
        out << "(";
        if (operand == kCombOperandOneMinusColor || operand == kCombOperandOneMinusAlpha)
            out << "vec4(1.0) - ";
        switch (source)
        {
        case kCombSrcPrevious: out << "prev"; break;
        case kCombSrcTexture: out << "texture"; break;
        case kCombSrcConstant: out << "_glesTextureEnvColor" << stage; break;
        case kCombSrcPrimaryColor: out << "v_color"; break;
        default:
            PrintConsole("Error: Unsupported combiner source %d\n", source);
            out << "vec4(1.0)";
            break;
        }
        out << ")";
        if (operand == kCombOperandColor || operand == kCombOperandOneMinusColor)
            out << kColorSwizzle[channel];
        else if (operand == kCombOperandAlpha || operand == kCombOperandOneMinusAlpha)
            out << kAlphaSwizzle[channel];
    }

    std::string SourceText(int stage, int channel, int operand, int source)
    {
        std::ostringstream out;
        WriteCombinerSource(out, stage, channel, operand, source);
        return out.str();
    }

    // Unpacks one combiner word and writes a single assignment to color or to part of it. Example:
    // 0x01010100 on all channels gives color = (texture).rgba * (prev).rgba; with no scale factor.
    // It relies on the locals texture and prev that the fragment generator declares at the top of
    // each stage block.
    void WriteCombiner(std::ostream& out, int stage, uint32_t word, int channel)
    {
        const int source2 = word & 3;
        const int operand2 = (word >> 2) & 0x3F;
        int operation = (word >> 8) & 0xFF;
        const int source1 = (word >> 16) & 3;
        const int operand1 = (word >> 18) & 0x3F;
        const int scale = (word >> 24) & 0xFF;
        int source3 = 0, operand3 = 0;
        if (operation & 0x80)
        {
            source3 = operation & 3;
            // The third operand is always an alpha one, so the low bit is forced: 0 (colour)
            // becomes 1 (alpha) and 2 (one minus colour) becomes 3 (one minus alpha).
            operand3 = ((operation >> 2) & 7) | 1;
            const int function = (operation >> 5) & 3;
            if (function == 2)
                ErrorStringAt("Combiner function not supported by OpenGLES, defaulting to LERP!", __FILE__, __LINE__);
            // Maps the three-source functions onto the plain operation codes, so one switch
            // handles both word forms. Function 2 has no equivalent and falls back to lerp after
            // the error above.
            operation = function == 1 ? kCombMulAdd : function == 3 ? kCombMulSub : kCombLerp;
        }
        const bool dot3 = operation == kCombDot3 || operation == kCombDot3RGBA;
        // A dot product writes all four components from the RGB word, so a dot product in the
        // alpha word adds no statement. An alpha word with another operation still runs afterwards
        // and replaces the .a that the dot product wrote.
        if (dot3 && channel == kChannelAlpha)
            return;
        if (dot3)
            channel = kChannelAll;
        const std::string s1 = SourceText(stage, channel, operand1, source1);
        const std::string s2 = SourceText(stage, channel, operand2, source2);
        // Fetched as a single float whatever the channel, which GLSL accepts both as the weight of
        // mix and as a factor for a vector.
        const std::string s3 = SourceText(stage, kChannelAlpha, operand3, source3);
        const std::string type = kChannelType[channel];
        out << "        color" << kChannelSuffix[channel] << " = ";
        switch (operation)
        {
        case kCombReplace: out << s1; break;
        case kCombModulate: out << s1 << " * " << s2; break;
        case kCombAdd: out << "(" << s1 << " + " << s2 << ")"; break;
        case kCombAddSigned:
            out << "(" << s1 << " + " << s2 << " - " << type << "(0.5)"
                << ")";
            break;
        case kCombSubtract: out << "(" << s1 << " - " << s2 << ")"; break;
        // The second source comes first because mix returns its first argument at weight 0. With a
        // third source of 0.25 the result is 0.25 of the first source plus 0.75 of the second.
        case kCombLerp: out << "mix(" << s2 << ", " << s1 << ", " << s3 << ")"; break;
        // Sources hold signed vectors packed into 0..1, so 0.5 is subtracted from each and the 4.0
        // makes up for the two halved ranges: (1, 0.5, 0.5) with itself gives 4 * 0.25 = 1. This
        // form takes alpha from the first source, while the RGBA form puts the dot product in
        // alpha too.
        case kCombDot3:
            out << "vec4"
                << "(vec3(4.0 * dot(" << SourceText(stage, kChannelRGB, operand1, source1) << " - vec3(0.5), "
                << SourceText(stage, kChannelRGB, operand2, source2) << " - vec3(0.5))), "
                << SourceText(stage, kChannelAlpha, operand1, source1) << ")";
            break;
        case kCombDot3RGBA:
            out << "vec4"
                << "(4.0 * dot(" << SourceText(stage, kChannelRGB, operand1, source1) << " - vec3(0.5), "
                << SourceText(stage, kChannelRGB, operand2, source2) << " - vec3(0.5)))";
            break;
        case kCombMulAdd: out << "(" << s1 << " * " << s3 << " + " << s2 << ")"; break;
        case kCombMulSub: out << "(" << s1 << " * " << s3 << " - " << s2 << ")"; break;
        default:
            // Still writes a valid right-hand side, so an unknown operation gives white or full
            // alpha instead of GLSL that fails to compile.
            PrintConsole("Error: Unsupported combiner operation %d\n", operation);
            out << type << "(1.0)";
            break;
        }
        // Written as a float literal, for example * float(2.0), because GLSL ES has no implicit
        // conversion from int.
        if (scale != 1)
            out << " * float(" << scale << ".0)";
        out << ";\n";
    }

    // Both generators call this, which keeps the type and precision of each varying identical in
    // the two stages. The tests run in the same order as in WriteTexCoords, cube before object
    // texgen, so the name declared is the one assigned.
    void WriteStageVarying(std::ostream& out, const FixedFunctionStateGLES20& state, int i)
    {
        if (state.texUnitCube[i])
            out << "varying highp vec3 v_texCoord";
        else if (state.texUnitGen[i] == kTexGenObject)
            out << "varying highp vec4 v_texGenObjCoord";
        else
            out << "varying highp vec2 v_texCoord";
        out << i << ";\n";
    }

    // The comparison that makes a fragment fail the alpha test, by compare function.
    const char* FailingComparison(int function)
    {
        // Each case is the negation of the test that passes: less passes when alpha < reference,
        // so it fails on >=. The default serves greater-equal.
        switch (function)
        {
        case kFuncLess: return ">=";
        case kFuncEqual: return "!=";
        case kFuncLEqual: return ">";
        case kFuncGreater: return "<=";
        case kFuncNotEqual: return "==";
        default: return "<";
        }
    }
}

// Builds the declarations, then one block per texture stage, then the output. GLSL ES has no
// default float precision in fragment shaders, so each float variable declared here carries its
// own qualifier.
std::string GenerateFragmentShaderSource(const FixedFunctionStateGLES20& state)
{
    std::ostringstream out;
    out << "varying lowp vec4 v_color;\n";
    if (state.alphaTest != 0)
        out << "uniform lowp float _glesAlphaTestReference;\n";
    if (state.fogMode > 0)
        out << "uniform lowp vec4 _glesFogColor;\n"
            << "varying lowp float _glesFogFactor;\n";
    for (int i = 0; i < state.texUnitCount; ++i)
    {
        WriteStageVarying(out, state, i);
        out << (state.texUnitCube[i] ? "uniform samplerCube u_sampler" : "uniform sampler2D u_sampler") << i << ";\n";
        out << "uniform mediump vec4 _glesTextureEnvColor" << i << ";\n";
    }
    out << "\nvoid main()\n"
        << "{\n"
        << "    lowp vec4 color = v_color;\n";
    // Object texgen passes all four components, and the divide by w happens per fragment because w
    // may vary across a triangle. The result is a local named like the 2D varying of other stages,
    // so the sampling line below needs no special case.
    for (int i = 0; i < state.texUnitCount; ++i)
        if (!state.texUnitCube[i] && state.texUnitGen[i] == kTexGenObject)
            out << "\thighp vec2 v_texCoord" << i << " = v_texGenObjCoord" << i << ".xy / v_texGenObjCoord" << i
                << ".w;\n";
    for (int i = 0; i < state.texUnitCount; ++i)
    {
        out << "    {\n        /* Combiner " << i << " */\n";
        out << "        lowp vec4 texture = " << (state.texUnitCube[i] ? "textureCube" : "texture2D") << "(u_sampler"
            << i << ", v_texCoord" << i << ");\n";
        // Keeps the stage's input apart from color, which the RGB statement may already have
        // changed when the alpha statement runs. A dot product, for one, overwrites color.a. Stage
        // 0 has no predecessor and starts from the vertex colour.
        out << "        lowp vec4 prev = " << (i == 0 ? "v_color" : "color") << ";\n";
        // RGB must come before alpha, since a dot product in the RGB word assigns the whole vec4
        // and would wipe out an alpha written earlier. Equal words collapse into one
        // four-component statement.
        if (state.texUnitCombColor[i] != state.texUnitCombAlpha[i])
        {
            WriteCombiner(out, i, state.texUnitCombColor[i], kChannelRGB);
            WriteCombiner(out, i, state.texUnitCombAlpha[i], kChannelAlpha);
        }
        else
            WriteCombiner(out, i, state.texUnitCombColor[i], kChannelAll);
        out << "    }\n";
    }
    // Factor 1 keeps the fragment's own colour and 0 gives pure fog. Alpha bypasses the fog, so
    // blending and the alpha test see the combiner result.
    if (state.fogMode > 0)
        out << "    gl_FragColor = vec4 (mix(_glesFogColor.rgb, color.rgb, _glesFogFactor), color.a);\n";
    else
        out << "    gl_FragColor = color;\n";
    if (state.alphaTest != 0)
        out << "    if (color.a " << FailingComparison(state.alphaTest) << "_glesAlphaTestReference)\n"
            << "        discard;\n";
    out << "}\n";
    return out.str();
}

namespace
{
    // Writes the light uniforms and helper functions. The diffuse argument is a GLSL expression,
    // either a material field or vertexColor, and the helpers take a parameter of that name so the
    // same text resolves inside them as in main. The material uniforms must already have been
    // written.
    void WriteLightingFunctions(std::ostream& out, const FixedFunctionStateGLES20& state, const char* diffuse)
    {
        out << "struct LightSourceParameters {\n"
            << "    vec4 diffuse;\n"
            << "    vec4 position;\n"
            << "    vec3 spotDirection;\n"
            << "    vec4 atten;\n"
            << "};\n";
        out << "uniform vec4 " << BuiltinVector(kShaderVecLightModelAmbient) << ";\n";
        // Declares all four lights whatever lightCount is; main reads only those in use. Adding n
        // to the first index requires the four parameter indices of each kind to be consecutive.
        for (int n = 0; n < 4; ++n)
        {
            out << "uniform vec4 " << BuiltinVector(kShaderVecLightColor0 + n) << ";\n";
            out << "uniform vec4 " << BuiltinVector(kShaderVecLightPosition0 + n) << ";\n";
            out << "uniform vec4 " << BuiltinVector(kShaderVecLightSpotDirection0 + n) << ";\n";
            out << "uniform vec4 " << BuiltinVector(kShaderVecLightAtten0 + n) << ";\n";
        }
        out << "uniform mat3 _glesNormalMatrix;\n";
        // Homogeneous difference that serves both kinds of light. With both w at 1 it is to minus
        // from; with a light w of 0 the position drops out and the light's xyz is left as a
        // direction.
        out << "\nvec3 direction (vec4 from, vec4 to)\n"
            << "{\n"
            << "    return (to.xyz * from.w - from.xyz * to.w);\n"
            << "}\n";
        out << "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 "
               "vertexColor)\n"
            << "{\n"
            << "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
            << "    vec3 color = NdotL * " << diffuse << ".rgb * light.diffuse.rgb;\n";
        // The half vector uses a fixed viewer direction of (0, 0, 1) in eye space, so no eye
        // position is needed. The NdotL test keeps highlights off surfaces turned away from the
        // light.
        if (state.specularEnabled)
            out << "    if (NdotL > 0.0)\n"
                << "    {\n"
                << "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                << "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                << "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
                   "light.diffuse.rgb;\n"
                << "    }\n";
        out << "    return color;\n"
            << "}\n";
        // Takes the light position directly as the direction, with no normalising or attenuation,
        // so the uniform must hold a unit vector.
        out << "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
            << "{\n"
            << "    vec3 dirToLight = light.position.xyz;\n"
            << "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
            << "}\n";
        // Distance attenuation uses the squared length, so it is worked out before dirToLight is
        // normalised: atten.z of 0.25 at distance 2 gives 1 / (1 + 1) = 0.5. The cone is a ramp
        // that starts at cosine atten.x with slope atten.y: with 0.5 and 2, a rho of 0.75 gives
        // 0.5. At -1 and 1 the ramp is full for any rho, so the light has no cone.
        out << "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
               "vertexColor)\n"
            << "{\n"
            << "    vec3 dirToLight = direction(eyePosition, light.position);\n"
            << "    float distSqr = dot(dirToLight, dirToLight);\n"
            << "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
            << "    dirToLight *= inversesqrt(distSqr);\n"
            << "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
            << "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
            << "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
            << "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, "
               "1.0);\n"
            << "}\n";
    }

    void WriteTexCoords(std::ostream& out, const FixedFunctionStateGLES20& state, int i)
    {
        const char* matrix = GetBuiltinMatrixName(kShaderMatTexture0 + i);
        if (state.texUnitCube[i])
        {
            out << "    v_texCoord" << i << " = "
                << "vec3(" << matrix << " * _glesMultiTexCoord" << i << ");\n";
            // Treats the transformed coordinate as the eye-space normal, which reflect expects at
            // unit length, and replaces it with the reflected view vector. It reads eyePosition,
            // so main has to declare that first. The extra braces let several stages each declare
            // their own n.
            if (state.texUnitGen[i] == kTexGenCubeReflect)
                out << "{\n"
                    << "    vec3 n = v_texCoord" << i << ".xyz;\n"
                    << "    v_texCoord" << i << " = reflect(eyePosition.xyz * eyePosition.w, n);\n"
                    << "}\n";
        }
        else if (state.texUnitGen[i] == kTexGenObject)
            out << "    v_texGenObjCoord" << i << " = "
                << "(" << matrix << " * _glesMultiTexCoord" << i << ").xyzw;\n";
        else
        {
            // Plain 2D stages divide by w per vertex and pass just two components, which is exact
            // as long as w is constant across the triangle.
            out << "    vec4 tmpTexCoord" << i << " = (" << matrix << " * _glesMultiTexCoord" << i << ").xyzw;\n";
            out << "    v_texCoord" << i << " = tmpTexCoord" << i << ".xy / tmpTexCoord" << i << ".w;\n";
        }
    }

    // Fog uses the radial distance from the eye, not depth, so it doesn't shift as the camera
    // turns. The result is the share of the fragment's own colour that remains. Linear example: z
    // = -0.1 and w = 2 give 1 at distance 10, 0.5 at 15 and 0 at 20.
    void WriteFog(std::ostream& out, int fogMode)
    {
        out << "\tfloat fogFragCoord = length(eyePosition.xyz);\n";
        if (fogMode == 1)
            out << "\t_glesFogFactor = clamp(_glesFogParams.z * fogFragCoord + _glesFogParams.w, 0.0, 1.0);\n";
        else if (fogMode == 2)
            out << "\tfloat _fogArg = _glesFogParams.y * fogFragCoord;\n"
                << "\t_glesFogFactor = clamp(exp2(-_fogArg), 0.0, 1.0);\n";
        else if (fogMode == 3)
            out << "\tfloat _fogArg = _glesFogParams.x * fogFragCoord;\n"
                << "\t_glesFogFactor = clamp(exp2(-_fogArg*_fogArg), 0.0, 1.0);\n";
    }
}

// Writes uniforms, attributes and varyings, then the lighting helpers if there are lights, then
// main. Declarations and the code using them are gated by the same state tests, so a change to one
// condition has to be made at both places.
std::string GenerateVertexShaderSource(const FixedFunctionStateGLES20& state)
{
    // Eye position is needed by spot or point lights, by fog and by cube reflection. Directional
    // lights alone do without it, which saves the model-view uniform and a matrix multiply.
    bool eyePositionNeeded =
        (state.lightingEnabled && state.lightCount > 0 && !state.onlyDirectionalLights) || state.fogMode > 0;
    for (int i = 0; i < state.texUnitCount; ++i)
        eyePositionNeeded = eyePositionNeeded || state.texUnitGen[i] == kTexGenCubeReflect;
    const char* mvp = GetBuiltinMatrixName(kShaderMatMVP);
    const char* modelView = GetBuiltinMatrixName(kShaderMatModelView);

    std::ostringstream out;
    out << "uniform highp mat4 " << mvp << ";\n";
    if (eyePositionNeeded)
        out << "uniform highp mat4 " << modelView << ";\n";
    out << "attribute highp vec4 _glesVertex;\n"
        << "attribute mediump vec3 _glesNormal;\n";
    out << (state.useUniformInsteadOfVertexColor ? "uniform lowp vec4 _glesFFColor;\n"
                                                 : "attribute lowp vec4 _glesColor;\n");
    out << "varying lowp vec4 v_color;\n";
    if (state.fogMode > 0)
        out << "uniform highp vec4 _glesFogParams;\n"
            << "varying lowp float _glesFogFactor;\n";
    for (int i = 0; i < state.texUnitCount; ++i)
    {
        out << "attribute highp vec4 _glesMultiTexCoord" << i << ";\n";
        WriteStageVarying(out, state, i);
        out << "uniform highp mat4 " << GetBuiltinMatrixName(kShaderMatTexture0 + i) << ";\n";
    }
    // GLSL expressions spliced into the text below, so the choice between vertex colour and
    // material is made while generating and costs the shader no branch.
    const char* diffuse = state.useVertexColorAsAmbientAndDiffuse ? "vertexColor" : "_glesFrontMaterial.diffuse";
    const char* ambient = state.useVertexColorAsAmbientAndDiffuse ? "vertexColor" : "_glesFrontMaterial.ambient";
    const char* emission = state.useVertexColorAsEmission ? "vertexColor" : "_glesFrontMaterial.emission";
    if (state.lightingEnabled)
    {
        out << "struct LightModelParameters {\n"
            << "    vec4 ambient;\n"
            << "};\n";
        out << "struct MaterialParameters {\n"
            << "    vec4 emission;\n"
            << "    vec4 ambient;\n"
            << "    vec4 diffuse;\n"
            << "    vec4 specular;\n"
            << "    float shininess;\n"
            << "};\n";
        out << "uniform LightModelParameters _glesLightModel;\n"
            << "uniform MaterialParameters _glesFrontMaterial;\n";
        if (state.lightCount > 0)
            WriteLightingFunctions(out, state, diffuse);
    }
    out << "\nvoid main()\n"
        << "{\n"
        << "    gl_Position = " << mvp << " * _glesVertex;\n";
    // Either source ends up in a local called vertexColor, so the code after this line doesn't
    // depend on whether the colour is a uniform or an attribute.
    out << (state.useUniformInsteadOfVertexColor ? "    vec4 vertexColor = _glesFFColor;\n"
                                                 : "    vec4 vertexColor = _glesColor;\n");
    // Must precede the texture coordinates, fog and lights, which all refer to this local.
    if (eyePositionNeeded)
        out << "    highp vec4 eyePosition  = " << modelView << " * _glesVertex;\n";
    for (int i = 0; i < state.texUnitCount; ++i)
        WriteTexCoords(out, state, i);
    if (state.fogMode > 0)
        WriteFog(out, state.fogMode);
    if (state.lightingEnabled)
    {
        // Emission plus scene ambient is the base colour even with no lights; each light then adds
        // its own clamped share.
        out << "    vec3 color        = " << emission << ".rgb + " << ambient
            << ".rgb * _glesLightModel.ambient.rgb;\n";
        if (state.lightCount > 0)
        {
            out << "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            // Capped at four because that is how many lights WriteLightingFunctions declares
            // uniforms for; a higher count would refer to undeclared names.
            const int lights = state.lightCount < 4 ? state.lightCount : 4;
            for (int j = 0; j < lights; ++j)
            {
                out << "    LightSourceParameters light" << j << ";\n";
                out << "    light" << j << ".diffuse = " << BuiltinVector(kShaderVecLightColor0 + j) << ";\n";
                out << "    light" << j << ".position = " << BuiltinVector(kShaderVecLightPosition0 + j) << ";\n";
                out << "    light" << j << ".spotDirection = " << BuiltinVector(kShaderVecLightSpotDirection0 + j)
                    << ".xyz;\n";
                out << "    light" << j << ".atten = " << BuiltinVector(kShaderVecLightAtten0 + j) << ";\n";
                if (state.onlyDirectionalLights)
                    out << "    color += computeDirLight(light" << j << ", eyeNormal, vertexColor);\n";
                else
                    out << "    color += computeSpotLight(light" << j << ", eyePosition, eyeNormal, vertexColor);\n";
            }
        }
        // Alpha comes from the diffuse source alone, so lights and ambient never change
        // transparency.
        out << "    float alpha = " << diffuse << ".a;\n"
            << "    v_color = vec4(color, alpha);\n";
    }
    else
        out << "    v_color = vertexColor;\n";
    out << "}\n";
    return out.str();
}
