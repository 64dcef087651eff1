/*
 * Builds the text of one large shader with its programs already compiled, from string pieces held
 * in the code. Keyword sets become Variant values, Compile turns each into GLSL and Direct3D 9
 * pieces, and AppendPrograms writes those pieces out per platform in the vertex and fragment
 * blocks of a pass. The uniform lists tie the steps together: their order fixes the register
 * numbers both in the assembly and in the parameter lines beside it. No state is kept between
 * calls; the text grows in one string passed by reference.
 */
#include "External/zudizider/bench/LargeShaderText.h"
#include <algorithm>
#include <cstddef>
#include <vector>

namespace
{
    // Chooses the compile path. Both forward passes and kPrePassFinal go to CompileLit, the rest
    // to CompileDepth, whose last else takes whatever was not tested before it. A new value would
    // therefore be compiled as a shadow collector until both functions learn about it.
    enum PassKind
    {
        kForwardBase,
        kForwardAdd,
        kPrePassBase,
        kPrePassFinal,
        kShadowCaster,
        kShadowCollector,
    };

    // One program to be made. The keywords are written out in the order held here, while the
    // compile functions look them up with Has, so their order changes the text of the Keywords
    // line but not the generated code.
    struct Variant
    {
        PassKind pass;
        // Selects what the second texture is: _BumpMap with lighting in tangent space when true,
        // _DetailTex with the interpolated vertex normal in the forward passes when false.
        bool bump;
        std::vector<std::string> keywords;

        // Compares whole strings, so "POINT" is not found in a set that holds "POINT_COOKIE". Code
        // that wants both has to ask for both.
        bool Has(const char* keyword) const
        {
            return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
        }
    };

    // A uniform as GLSL declares it ("highp mat4", "sampler2D", ...).
    struct Uniform
    {
        // Holds the precision qualifier too, except for samplers, which are written without one
        // because IsSampler looks at the start of the text.
        std::string type;
        // Must be unique within its list: RegisterOf stops at the first match, so a second entry
        // of the same name would use up a register that no instruction refers to.
        std::string name;
    };

    // One variant compiled: the GLSL pieces, and the Direct3D 9 assembly whose operands name
    // uniforms as {name} or {name+row} until registers are assigned.
    struct CompiledVariant
    {
        // The order is significant here and in fragmentUniforms. Moving an entry renumbers the
        // registers after it, and each stage counts from zero on its own.
        std::vector<Uniform> vertexUniforms;
        std::vector<Uniform> fragmentUniforms;
        // Written into both GLSL stages from this one string, so the outputs of the vertex stage
        // and the inputs of the fragment stage cannot drift apart.
        std::string varyings;
        std::string vertexMain;
        std::string fragmentFunctions;
        std::string fragmentMain;
        // Body only. AppendPrograms puts the version line, the constant c95 and the input
        // declarations in front of it.
        std::string vertexAssembly;
        // Carries its own def and dcl lines, so they have to be appended before the first
        // instruction; AppendPrograms adds just the version line.
        std::string pixelAssembly;
        // Set when the vertex code reads the second texture coordinate. It switches on the GLSL
        // attribute, the Bind line and the v3 declaration together; tangents does the same for v4.
        bool lightmapUV = false;
        bool tangents = false;
    };

    // The normal's x comes from the alpha channel and y from green, and z is rebuilt from unit
    // length. With w = 0.8 and y = 0.5, x is 0.6, y is 0 and z is sqrt(1 - 0.36) = 0.8. The clamp
    // keeps the root's argument from going negative when filtering yields a vector that is too
    // long.
    const char* const kUnpackNormal = "lowp vec3 UnpackNormal(lowp vec4 packed)\n"
                                      "{\n"
                                      "    lowp vec3 normal;\n"
                                      "    normal.xy = packed.wy * 2.0 - 1.0;\n"
                                      "    normal.z = sqrt(1.0 - clamp(dot(normal.xy, normal.xy), 0.0, 1.0));\n"
                                      "    return normal;\n"
                                      "}\n";

    // A match at position 0 is required, so this covers "sampler2D" and "samplerCube" alike.
    bool IsSampler(const Uniform& uniform) { return uniform.type.rfind("sampler", 0) == 0; }

    // Searches the whole text because a precision qualifier comes before "mat4". Any other type,
    // even a single float, takes a full register.
    int RegisterCount(const Uniform& uniform) { return uniform.type.find("mat4") != std::string::npos ? 4 : 1; }

    // Samplers take s registers in order, the others c registers (four for a matrix). A name that is
    // no uniform stays as written.
    std::string RegisterOf(const std::vector<Uniform>& uniforms, const std::string& name, int row)
    {
        // Both counters run over the entries before the match. With mat4, mat4, mat4, vec4 at the
        // head of a list, the second matrix starts at c4, its row 1 is c5, and the vector is c12.
        // AppendParameters counts the same way, and the two must stay in step or the parameter
        // lines would name other registers than the code reads.
        int constant = 0, sampler = 0;
        for (const Uniform& uniform : uniforms)
        {
            if (uniform.name == name)
                return IsSampler(uniform) ? "s" + std::to_string(sampler) : "c" + std::to_string(constant + row);
            if (IsSampler(uniform))
                ++sampler;
            else
                constant += RegisterCount(uniform);
        }
        return "{" + name + "}";
    }

    // Copies the assembly and replaces each braced operand by its register; text around it, such
    // as a leading minus or a trailing ".w", is left in place. Every opening brace needs a closing
    // one after it, since the scan goes on from the position behind that brace.
    std::string AssignRegisters(const std::string& assembly, const std::vector<Uniform>& uniforms)
    {
        std::string out;
        for (size_t at = 0; at < assembly.size();)
        {
            const size_t open = assembly.find('{', at);
            // Copies the plain text up to the next brace, or all the rest when there is none,
            // which is what ends the loop below.
            out.append(assembly, at, open == std::string::npos ? std::string::npos : open - at);
            if (open == std::string::npos)
                break;
            const size_t close = assembly.find('}', open);
            std::string name = assembly.substr(open + 1, close - open - 1);
            int row = 0;
            // "{_Object2World+2}" is split into the name and row 2. Without a plus sign the row
            // stays 0, so a bare matrix name means its first row. What follows the plus must be a
            // number, as std::stoi throws otherwise.
            if (const size_t plus = name.find('+'); plus != std::string::npos)
            {
                row = std::stoi(name.substr(plus + 1));
                name.resize(plus);
            }
            out += RegisterOf(uniforms, name, row);
            at = close + 1;
        }
        return out;
    }

    // Appends at the end, so the order of the calls is the order of the registers.
    void AddUniform(std::vector<Uniform>& uniforms, const char* type, const std::string& name)
    {
        uniforms.push_back(Uniform { type, name });
    }

    std::string Declarations(const std::vector<Uniform>& uniforms)
    {
        std::string out;
        for (const Uniform& uniform : uniforms)
            out += "uniform " + uniform.type + " " + uniform.name + ";\n";
        return out;
    }

    // Turns GLSL ES text into desktop GLSL by removing the qualifiers wherever they stand, in
    // declarations and in function bodies: "highp vec4 n" becomes "vec4 n". The blank belongs to
    // the searched text so that none is left over.
    std::string WithoutPrecision(std::string text)
    {
        // Searching from the start again after an erase is enough to end the loop, because every
        // round shortens the text.
        for (const char* qualifier : { "highp ", "mediump ", "lowp " })
            for (size_t at; (at = text.find(qualifier)) != std::string::npos;)
                text.erase(at, std::char_traits<char>::length(qualifier));
        return text;
    }

    // Multiplies a matrix by a vector with one dp4 per row, writing x, y, z and w of the target in
    // turn. For r5, r8, _World2Object and three rows the first line is "dp4 r5.x, r8,
    // {_World2Object+0}". There can be four rows at most, one for each letter of "xyzw". The
    // target must not be the source, which later rows still read.
    void AppendRowsAssembly(std::string& out, const char* target, const char* source, const char* matrix, int rows)
    {
        for (int row = 0; row < rows; ++row)
            out += std::string("dp4 ") + target + "." + "xyzw"[row] + ", " + source + ", {" + matrix + "+" +
                   std::to_string(row) + "}\n";
    }

    // Forward base and additive passes and the deferred final pass of the lit surface.
    CompiledVariant CompileLit(const Variant& v)
    {
        // GLSL and assembly for the same step are appended side by side, so a change to one needs
        // the matching change in the other. The conditions that add a uniform must also cover the
        // code that reads it, because a name missing from the list gets no register.
        CompiledVariant c;
        const bool base = v.pass == kForwardBase;
        const bool add = v.pass == kForwardAdd;
        const bool deferred = v.pass == kPrePassFinal;
        const bool lightmap = v.Has("LIGHTMAP_ON");
        // A lightmap takes the place of the harmonics, so a variant has one or the other. The
        // additive pass has neither, since its output is summed once per light and ambient light
        // would be counted again each time.
        const bool ambientSH = (base || deferred) && !lightmap;
        const bool shadows = v.Has("SHADOWS_SCREEN");
        const bool vertexLights = v.Has("VERTEXLIGHT_ON");
        const bool spot = v.Has("SPOT");
        const bool pointCookie = v.Has("POINT_COOKIE");
        // A point light with a cookie counts as a point light as well. Wherever the two need
        // different code, pointCookie has to be tested first.
        const bool point = v.Has("POINT") || pointCookie;
        const bool directionalCookie = v.Has("DIRECTIONAL_COOKIE");
        // For these lights _WorldSpaceLightPos0 is used as a position, from which the vertex is
        // subtracted. For the others it is used directly as a direction.
        const bool positional = add && (point || spot);
        const bool lightCoord = add && (point || spot || directionalCookie);
        const bool lit = base || add;
        c.lightmapUV = lightmap;
        // The deferred final pass reads its lighting from a buffer and needs no tangent frame,
        // even for a bumped surface.
        c.tangents = v.bump && lit;
        const std::string secondMap = v.bump ? "_BumpMap" : "_DetailTex";

        // For a bumped forward pass the three matrices take c0 to c11, ziruz_Scale c12, the two
        // texture transforms c13 and c14, the camera c15 and the light c16. The optional entries
        // follow from c17, so leaving them out does not move these.
        std::vector<Uniform>& vu = c.vertexUniforms;
        AddUniform(vu, "highp mat4", "glstate_matrix_mvp");
        AddUniform(vu, "highp mat4", "_Object2World");
        AddUniform(vu, "highp mat4", "_World2Object");
        AddUniform(vu, "highp vec4", "ziruz_Scale");
        AddUniform(vu, "highp vec4", "_MainTex_ST");
        AddUniform(vu, "highp vec4", secondMap + "_ST");
        if (lit)
        {
            AddUniform(vu, "highp vec3", "_WorldSpaceCameraPos");
            AddUniform(vu, "highp vec4", "_WorldSpaceLightPos0");
        }
        if (lightCoord)
            AddUniform(vu, "highp mat4", "_LightMatrix0");
        if (ambientSH)
            for (const char* sh :
                 { "ziruz_SHAr", "ziruz_SHAg", "ziruz_SHAb", "ziruz_SHBr", "ziruz_SHBg", "ziruz_SHBb", "ziruz_SHC" })
                AddUniform(vu, "mediump vec4", sh);
        // Positions are packed by axis: one vector holds the x of four lights, the next their y,
        // and so on. The colours stay one vector per light.
        if (vertexLights)
        {
            for (const char* light :
                 { "ziruz_4LightPosX0", "ziruz_4LightPosY0", "ziruz_4LightPosZ0", "ziruz_4LightAtten0" })
                AddUniform(vu, "highp vec4", light);
            for (int i = 0; i < 4; ++i)
                AddUniform(vu, "mediump vec4", "ziruz_LightColor" + std::to_string(i));
        }
        if (lightmap)
            AddUniform(vu, "highp vec4", "ziruz_LightmapST");
        if (shadows)
            AddUniform(vu, "highp mat4", "ziruz_World2Shadow");
        if (deferred)
            AddUniform(vu, "highp vec4", "_ProjectionParams");

        // Each interpolant as GLSL declares it and as the pixel program takes it in.
        c.pixelAssembly = "def c30, 2.0, -1.0, 1.0, 0.0\n"
                          "def c31, 128.0, 8.0, 0.5, 0.0001\n";
        // Adds the GLSL varying and the pixel shader input in one step. The t number given here
        // must be the oT number that the vertex assembly writes.
        const auto interpolant = [&c](const std::string& glsl, const char* input) {
            c.varyings += "varying " + glsl + ";\n";
            c.pixelAssembly += std::string("dcl ") + input + "\n";
        };
        interpolant("highp vec4 v_uv", "t0");
        if (lit)
        {
            interpolant("mediump vec3 v_lightDir", "t1.xyz");
            interpolant("mediump vec3 v_viewDir", "t2.xyz");
        }
        if (lit && !v.bump)
            interpolant("mediump vec3 v_normal", "t3.xyz");
        if (ambientSH)
            interpolant("lowp vec3 v_vertexLight", "t4.xyz");
        if (lightmap)
            interpolant("highp vec2 v_lightmapUV", "t5.xy");
        if (shadows)
            interpolant("highp vec4 v_shadowCoord", "t6");
        // Shares t6 with the shadow coordinate and the screen position. That works because the
        // keyword sets give SHADOWS_SCREEN to the base pass but not to the additive or final pass,
        // so a variant needs one of the three at most.
        if (lightCoord)
        {
            // The width follows the use: a spot light needs w for its projection, a point light
            // three components for distance or cube lookup, a directional cookie just two.
            const char* type = spot ? "highp vec4" : point ? "highp vec3" : "highp vec2";
            interpolant(std::string(type) + " v_lightCoord", "t6");
        }
        if (deferred)
            interpolant("highp vec4 v_screen", "t6");

        std::string& vm = c.vertexMain;
        std::string& va = c.vertexAssembly;
        // A texture transform keeps the scale in xy and the offset in zw. Both sets of coordinates
        // are made from the first texture coordinate and share v_uv: xy for the main texture, zw
        // for the second one.
        vm += "    highp vec4 worldPosition = _Object2World * _glesVertex;\n"
              "    highp vec4 clipPosition = glstate_matrix_mvp * _glesVertex;\n"
              "    v_uv.xy = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;\n"
              "    v_uv.zw = _glesMultiTexCoord0.xy * " +
              secondMap + "_ST.xy + " + secondMap +
              "_ST.zw;\n"
              "    mediump vec3 worldNormal = normalize(mat3(_Object2World)\n"
              "        * (_glesNormal * ziruz_Scale.w));\n";
        // r0 keeps the world position and r2.xyz the unit world normal for the rest of the vertex
        // program. Lights, shadow and cookie coordinates read them further down, so later steps
        // must not reuse these registers.
        AppendRowsAssembly(va, "r0", "v0", "_Object2World", 4);
        va += "mad oT0.xy, v2, {_MainTex_ST}, {_MainTex_ST}.zwzw\n"
              "mad oT0.zw, v2.xyxy, {" +
              secondMap + "_ST}.xyxy, {" + secondMap +
              "_ST}\n"
              "mul r1.xyz, v1, {ziruz_Scale}.w\n"
              "dp3 r2.x, r1, {_Object2World}\n"
              "dp3 r2.y, r1, {_Object2World+1}\n"
              "dp3 r2.z, r1, {_Object2World+2}\n"
              "dp3 r2.w, r2, r2\n"
              "rsq r2.w, r2.w\n"
              "mul r2.xyz, r2, r2.w\n";
        if (lit && v.bump)
        {
            // GLSL fills a mat3 column by column, so this order makes tangent, binormal and normal
            // the rows of toTangent. Multiplying by it yields the dot product with each of the
            // three, which the assembly writes out as dp3 lines. The tangent's w sets the sign of
            // the binormal.
            vm += "    highp vec3 binormal = cross(_glesNormal, _glesTANGENT.xyz) * _glesTANGENT.w;\n"
                  "    highp mat3 toTangent = mat3(_glesTANGENT.x, binormal.x, _glesNormal.x,\n"
                  "        _glesTANGENT.y, binormal.y, _glesNormal.y,\n"
                  "        _glesTANGENT.z, binormal.z, _glesNormal.z);\n"
                  "    highp vec3 objectLight = (_World2Object * _WorldSpaceLightPos0).xyz;\n";
            // The vertex is subtracted in object space, where it is given, so the world position
            // is not needed here.
            if (positional)
                vm += "    objectLight = objectLight * ziruz_Scale.w - _glesVertex.xyz;\n";
            vm += "    highp vec3 objectCamera = (_World2Object * vec4(_WorldSpaceCameraPos, 1.0)).xyz;\n"
                  "    v_lightDir = toTangent * objectLight;\n"
                  "    v_viewDir = toTangent * (objectCamera * ziruz_Scale.w - _glesVertex.xyz);\n";
            // The mul and mad pair is the cross product of normal v1 and tangent v4: its x is n.y
            // * t.z - n.z * t.y. r4 then holds the binormal for both the light and the view
            // vector.
            va += "mov r3.xyz, v4\n"
                  "mul r4.xyz, v1.zxyw, r3.yzxw\n"
                  "mad r4.xyz, v1.yzxw, r3.zxyw, -r4\n"
                  "mul r4.xyz, r4, v4.w\n"
                  "mov r8, {_WorldSpaceLightPos0}\n";
            AppendRowsAssembly(va, "r5", "r8", "_World2Object", 3);
            if (positional)
                va += "mad r5.xyz, r5, {ziruz_Scale}.w, -v0\n";
            // The camera is a point, so r6.w is set to 1 from c95.x to let the matrix translation
            // take effect. c95 is defined in AppendPrograms as 1, 0, 0.5, 2, and all uses of it
            // here depend on that layout.
            va += "dp3 oT1.x, r5, v4\n"
                  "dp3 oT1.y, r5, r4\n"
                  "dp3 oT1.z, v1, r5\n"
                  "mov r6.xyz, {_WorldSpaceCameraPos}\n"
                  "mov r6.w, c95.x\n";
            AppendRowsAssembly(va, "r7", "r6", "_World2Object", 3);
            va += "mad r7.xyz, r7, {ziruz_Scale}.w, -v0\n"
                  "dp3 oT2.x, r7, v4\n"
                  "dp3 oT2.y, r7, r4\n"
                  "dp3 oT2.z, v1, r7\n";
        }
        else if (lit)
        {
            // Without a normal map the vectors stay in world space. They are not normalised here,
            // since interpolation would shorten them anyway; the fragment code does it per pixel.
            vm += "    v_normal = worldNormal;\n";
            vm += positional ? "    v_lightDir = _WorldSpaceLightPos0.xyz - worldPosition.xyz;\n"
                             : "    v_lightDir = _WorldSpaceLightPos0.xyz;\n";
            vm += "    v_viewDir = _WorldSpaceCameraPos - worldPosition.xyz;\n";
            va += "mov oT3.xyz, r2\n";
            va += positional ? "add oT1.xyz, -r0, {_WorldSpaceLightPos0}\n" : "mov oT1.xyz, {_WorldSpaceLightPos0}\n";
            va += "add oT2.xyz, -r0, {_WorldSpaceCameraPos}\n";
        }
        if (ambientSH)
        {
            // The linear terms use the normal with w = 1, which brings in the constant term. The
            // quadratic ones use the products xy, yz, zz and zx, and the last line adds the x * x
            // - y * y term.
            vm += "    highp vec4 n = vec4(worldNormal, 1.0);\n"
                  "    mediump vec3 ambient;\n"
                  "    ambient.r = dot(ziruz_SHAr, n);\n"
                  "    ambient.g = dot(ziruz_SHAg, n);\n"
                  "    ambient.b = dot(ziruz_SHAb, n);\n"
                  "    highp vec4 quadratic = n.xyzz * n.yzzx;\n"
                  "    ambient.r += dot(ziruz_SHBr, quadratic);\n"
                  "    ambient.g += dot(ziruz_SHBg, quadratic);\n"
                  "    ambient.b += dot(ziruz_SHBb, quadratic);\n"
                  "    ambient += ziruz_SHC.rgb * (n.x * n.x - n.y * n.y);\n";
            // r2.w still holds the reciprocal length left over from normalising, so it must become
            // 1 before the dp4 lines read all of r2.
            va += "mov r2.w, c95.x\n"
                  "dp4 r9.x, {ziruz_SHAr}, r2\n"
                  "dp4 r9.y, {ziruz_SHAg}, r2\n"
                  "dp4 r9.z, {ziruz_SHAb}, r2\n"
                  "mul r10, r2.xyzz, r2.yzzx\n"
                  "dp4 r11.x, {ziruz_SHBr}, r10\n"
                  "dp4 r11.y, {ziruz_SHBg}, r10\n"
                  "dp4 r11.z, {ziruz_SHBb}, r10\n"
                  "add r9.xyz, r9, r11\n"
                  "mul r11.x, r2.y, r2.y\n"
                  "mad r11.x, r2.x, r2.x, -r11.x\n"
                  "mad r9.xyz, r11.x, {ziruz_SHC}, r9\n";
            if (vertexLights)
            {
                // Handles four lights at once, one per vector component. A light 2 units away
                // along the normal has lengthSq 4 and a cosine of 1; with an attenuation of 0.25
                // it contributes 1 / (1 + 4 * 0.25) = 0.5 of its colour. The max drops lights
                // behind the surface. The sums go into the ambient value, so this has to stay
                // inside the ambient block.
                vm += "    highp vec4 toLightX = ziruz_4LightPosX0 - worldPosition.x;\n"
                      "    highp vec4 toLightY = ziruz_4LightPosY0 - worldPosition.y;\n"
                      "    highp vec4 toLightZ = ziruz_4LightPosZ0 - worldPosition.z;\n"
                      "    highp vec4 lengthSq = toLightX * toLightX + toLightY * toLightY\n"
                      "        + toLightZ * toLightZ;\n"
                      "    highp vec4 nDotL = toLightX * worldNormal.x + toLightY * worldNormal.y"
                      " + toLightZ * worldNormal.z;\n"
                      "    nDotL = max(vec4(0.0), nDotL * inversesqrt(lengthSq));\n"
                      "    highp vec4 lights = nDotL / (1.0 + lengthSq * ziruz_4LightAtten0);\n"
                      "    ambient += ziruz_LightColor0.rgb * lights.x + ziruz_LightColor1.rgb * lights.y;\n"
                      "    ambient += ziruz_LightColor2.rgb * lights.z + ziruz_LightColor3.rgb * lights.w;\n";
                va += "add r12, -r0.x, {ziruz_4LightPosX0}\n"
                      "add r13, -r0.y, {ziruz_4LightPosY0}\n"
                      "add r14, -r0.z, {ziruz_4LightPosZ0}\n"
                      "mul r15, r13, r13\n"
                      "mad r15, r12, r12, r15\n"
                      "mad r15, r14, r14, r15\n"
                      "mul r16, r13, r2.y\n"
                      "mad r16, r12, r2.x, r16\n"
                      "mad r16, r14, r2.z, r16\n";
                // rsq and rcp work on one scalar, so the four lights need an instruction each.
                for (const char* lane : { "x", "y", "z", "w" })
                    va += std::string("rsq r17.") + lane + ", r15." + lane + "\n";
                va += "mul r16, r16, r17\n"
                      "max r16, r16, c95.y\n"
                      "mad r15, r15, {ziruz_4LightAtten0}, c95.x\n";
                for (const char* lane : { "x", "y", "z", "w" })
                    va += std::string("rcp r17.") + lane + ", r15." + lane + "\n";
                va += "mul r16, r16, r17\n";
                for (int i = 0; i < 4; ++i)
                    va += "mad r9.xyz, {ziruz_LightColor" + std::to_string(i) + "}, r16." + "xyzw"[i] + ", r9\n";
            }
            vm += "    v_vertexLight = ambient;\n";
            va += "mov oT4.xyz, r9\n";
        }
        if (lightmap)
        {
            vm += "    v_lightmapUV = _glesMultiTexCoord1.xy * ziruz_LightmapST.xy + ziruz_LightmapST.zw;\n";
            va += "mad oT5.xy, v3, {ziruz_LightmapST}, {ziruz_LightmapST}.zwzw\n";
        }
        if (shadows)
        {
            vm += "    v_shadowCoord = ziruz_World2Shadow * worldPosition;\n";
            // All four rows are needed because the fragment program samples with a projective
            // lookup that divides by w.
            AppendRowsAssembly(va, "oT6", "r0", "ziruz_World2Shadow", 4);
        }
        if (lightCoord)
        {
            vm += spot    ? "    v_lightCoord = _LightMatrix0 * worldPosition;\n"
                  : point ? "    v_lightCoord = (_LightMatrix0 * worldPosition).xyz;\n"
                          : "    v_lightCoord = (_LightMatrix0 * worldPosition).xy;\n";
            // The row count must agree with the varying type chosen above and with the components
            // the fragment code reads.
            AppendRowsAssembly(va, "oT6", "r0", "_LightMatrix0", spot ? 4 : point ? 3 : 2);
        }
        if (deferred)
        {
            // Prepares a projective lookup: after the division by w, the range from -w to w
            // becomes 0 to 1. For x = 2 and w = 4 this gives 1 + 2 = 3, and 3 / 4 = 0.75.
            // _ProjectionParams.x multiplies y before the offset is added, so it can flip the
            // image.
            vm += "    highp vec4 halfClip = clipPosition * 0.5;\n"
                  "    v_screen.xy = vec2(halfClip.x, halfClip.y * _ProjectionParams.x) + halfClip.w;\n"
                  "    v_screen.zw = clipPosition.zw;\n";
            // The clip position is needed for the screen coordinate as well, so it is computed
            // once into r18 and moved to oPos at the end of the block.
            AppendRowsAssembly(va, "r18", "v0", "glstate_matrix_mvp", 4);
            va += "mul r19.xyz, r18.xyww, c95.z\n"
                  "mul r19.y, r19.y, {_ProjectionParams}.x\n"
                  "add oT6.xy, r19, r19.z\n"
                  "mov oT6.zw, r18\n"
                  "mov oPos, r18\n";
        }
        else
            AppendRowsAssembly(va, "oPos", "v0", "glstate_matrix_mvp", 4);
        vm += "    gl_Position = clipPosition;\n";

        // Samplers and constants are mixed in this list but numbered apart. In a base pass
        // _MainTex is s0, the second map s1 and _EmissionMap s2, while _Color is c0 and
        // _EmissionStrength c6. The constants have to stay below c30, where the def lines begin.
        std::vector<Uniform>& fu = c.fragmentUniforms;
        AddUniform(fu, "sampler2D", "_MainTex");
        AddUniform(fu, "sampler2D", secondMap);
        AddUniform(fu, "lowp vec4", "_Color");
        AddUniform(fu, "lowp vec4", "_SpecColor");
        if (lit)
        {
            AddUniform(fu, "lowp vec4", "_LightColor0");
            AddUniform(fu, "mediump float", "_Shininess");
        }
        if (base)
        {
            AddUniform(fu, "lowp vec4", "_RimColor");
            AddUniform(fu, "mediump float", "_RimPower");
            AddUniform(fu, "sampler2D", "_EmissionMap");
            AddUniform(fu, "mediump float", "_EmissionStrength");
        }
        if (lightmap)
            AddUniform(fu, "sampler2D", "ziruz_Lightmap");
        if (base && v.Has("DIRLIGHTMAP_ON"))
            AddUniform(fu, "sampler2D", "ziruz_LightmapInd");
        if (shadows)
            AddUniform(fu, "sampler2D", "_ShadowMapTexture");
        // The sampler type follows the cookie: a point light's cookie is looked up by direction in
        // a cube, the other uses of this texture are flat.
        if (lightCoord)
            AddUniform(fu, pointCookie ? "samplerCube" : "sampler2D", "_LightTexture0");
        if (spot || pointCookie)
            AddUniform(fu, "sampler2D", "_LightTextureB0");
        if (deferred)
            AddUniform(fu, "sampler2D", "_LightBuffer");
        if (v.bump && lit)
            c.fragmentFunctions = kUnpackNormal;

        std::string& fm = c.fragmentMain;
        std::string& pa = c.pixelAssembly;
        // The list must be complete by now: the sampler declarations have to stand before the
        // first instruction.
        for (const Uniform& uniform : fu)
            if (IsSampler(uniform))
                pa += std::string(uniform.type == "samplerCube" ? "dcl_cube {" : "dcl_2d {") + uniform.name + "}\n";
        // The alpha of the main texture doubles as gloss. In assembly it stays in r0.w, and later
        // steps write r0.xyz only, because the specular term and the output alpha both read it.
        fm += "    lowp vec4 texel = texture2D(_MainTex, v_uv.xy);\n"
              "    lowp vec3 albedo = texel.rgb * _Color.rgb;\n"
              "    lowp float gloss = texel.a;\n";
        pa += "texld r0, t0, {_MainTex}\n"
              "mul r0.xyz, r0, {_Color}\n";
        // Detail is doubled so that 0.5 leaves the colour unchanged, 0.25 halves it and 1.0
        // doubles it. The assembly doubles by adding the register to itself.
        if (!v.bump)
        {
            fm += "    albedo *= texture2D(_DetailTex, v_uv.zw).rgb * 2.0;\n";
            // texld takes its coordinates from the first two components, so the second set, kept
            // in zw, is moved down into r1.xy first.
            pa += "mov r1.x, t0.z\n"
                  "mov r1.y, t0.w\n"
                  "texld r1, r1, {_DetailTex}\n"
                  "mul r0.xyz, r0, r1\n"
                  "add r0.xyz, r0, r0\n";
        }
        if (lit)
        {
            if (v.bump)
            {
                fm += "    mediump vec3 normal = UnpackNormal(texture2D(_BumpMap, v_uv.zw));\n";
                // The swizzle brings alpha to x and keeps green in y, and c30.x and c30.y apply 2
                // and -1. r2.w is then free for the sum of squares, and rsq followed by rcp yields
                // the square root for z.
                pa += "mov r2.x, t0.z\n"
                      "mov r2.y, t0.w\n"
                      "texld r2, r2, {_BumpMap}\n"
                      "mad r2.xy, r2.wyzx, c30.x, c30.y\n"
                      "mul r2.w, r2.y, r2.y\n"
                      "mad r2.w, -r2.x, r2.x, -r2.w\n"
                      "add r2.w, r2.w, c30.z\n"
                      "rsq r2.w, r2.w\n"
                      "rcp r2.z, r2.w\n";
            }
            else
            {
                fm += "    mediump vec3 normal = normalize(v_normal);\n";
                pa += "dp3 r2.w, t3, t3\n"
                      "rsq r2.w, r2.w\n"
                      "mul r2.xyz, t3, r2.w\n";
            }
            // The exponent is _Shininess * 128, so the default of 0.078125 in kHeader gives 10.
            // Light and view vectors are in tangent space with a normal map and in world space
            // without, and the normal is in the matching space either way.
            fm += "    mediump vec3 lightDir = normalize(v_lightDir);\n"
                  "    mediump vec3 viewDir = normalize(v_viewDir);\n"
                  "    mediump vec3 halfDir = normalize(lightDir + viewDir);\n"
                  "    mediump float diffuse = max(0.0, dot(normal, lightDir));\n"
                  "    mediump float specular = pow(max(0.0, dot(normal, halfDir)), _Shininess * 128.0)\n"
                  "        * gloss;\n";
            // Leaves the normal in r2, the light direction in r3, the view direction in r4,
            // diffuse in r6.x and specular in r6.z. The rim term reads r2 and r4 again, so the
            // attenuation code between must not touch them.
            pa += "dp3 r3.w, t1, t1\n"
                  "rsq r3.w, r3.w\n"
                  "mul r3.xyz, t1, r3.w\n"
                  "dp3 r4.w, t2, t2\n"
                  "rsq r4.w, r4.w\n"
                  "mul r4.xyz, t2, r4.w\n"
                  "add r5.xyz, r3, r4\n"
                  "dp3 r5.w, r5, r5\n"
                  "rsq r5.w, r5.w\n"
                  "mul r5.xyz, r5, r5.w\n"
                  "dp3_pp r6.x, r2, r3\n"
                  "max_pp r6.x, r6.x, c30.w\n"
                  "dp3_pp r6.y, r2, r5\n"
                  "max_pp r6.y, r6.y, c30.w\n"
                  "mov_pp r7.x, {_Shininess}.x\n"
                  "mul_pp r7.x, r7.x, c31.x\n"
                  "pow_pp r6.z, r6.y, r7.x\n"
                  "mul_pp r6.z, r6.z, r0.w\n";
            // Each branch declares attenuation in GLSL and leaves the same value in r8.w, which
            // the colour code below reads. The order matters: pointCookie has to come before
            // point, which is also true for a cookie.
            if (shadows)
            {
                fm += "    lowp float attenuation = texture2DProj(_ShadowMapTexture, v_shadowCoord).r;\n";
                pa += "texldp r8, t6, {_ShadowMapTexture}\n"
                      "mov r8.w, r8.x\n";
            }
            else if (spot)
            {
                // The first factor cuts off whatever lies behind the light, where dividing by w
                // would mirror the cone. The cookie is centred by adding 0.5, and the falloff is
                // looked up by squared distance, which saves a square root.
                fm += "    lowp float attenuation = float(v_lightCoord.z > 0.0)\n"
                      "        * texture2D(_LightTexture0, v_lightCoord.xy / v_lightCoord.w + 0.5).a\n"
                      "        * texture2D(_LightTextureB0,\n"
                      "                    vec2(dot(v_lightCoord.xyz, v_lightCoord.xyz))).a;\n";
                // cmp takes its second operand when the first is at least 0. With -z tested, z = 2
                // gives 1 and z = 0 or below gives 0, the same as the GLSL comparison.
                pa += "rcp r8.x, t6.w\n"
                      "mad r9.xy, t6, r8.x, c31.z\n"
                      "dp3 r10.x, t6, t6\n"
                      "mov r10.xy, r10.x\n"
                      "texld r9, r9, {_LightTexture0}\n"
                      "texld r10, r10, {_LightTextureB0}\n"
                      "cmp r8.x, -t6.z, c30.w, c30.z\n"
                      "mul r8.w, r9.w, r8.x\n"
                      "mul r8.w, r8.w, r10.w\n";
            }
            else if (pointCookie)
            {
                // With a cookie the distance falloff moves to _LightTextureB0, as _LightTexture0
                // is then the cube. A plain point light reads its falloff from _LightTexture0.
                fm += "    lowp float attenuation\n"
                      "        = texture2D(_LightTextureB0, vec2(dot(v_lightCoord, v_lightCoord))).a\n"
                      "        * textureCube(_LightTexture0, v_lightCoord).a;\n";
                pa += "dp3 r9.x, t6, t6\n"
                      "mov r9.xy, r9.x\n"
                      "texld r9, r9, {_LightTextureB0}\n"
                      "texld r10, t6, {_LightTexture0}\n"
                      "mul r8.w, r9.w, r10.w\n";
            }
            else if (point)
            {
                fm += "    lowp float attenuation\n"
                      "        = texture2D(_LightTexture0, vec2(dot(v_lightCoord, v_lightCoord))).a;\n";
                pa += "dp3 r8.x, t6, t6\n"
                      "mov r8.xy, r8.x\n"
                      "texld r8, r8, {_LightTexture0}\n";
            }
            else if (directionalCookie)
            {
                fm += "    lowp float attenuation = texture2D(_LightTexture0, v_lightCoord).a;\n";
                pa += "texld r8, t6, {_LightTexture0}\n";
            }
            else
            {
                fm += "    lowp float attenuation = 1.0;\n";
                pa += "mov r8.w, c30.z\n";
            }
            // Attenuation is doubled, so an albedo and a light colour of 0.5 each give 0.5 at full
            // diffuse light. The result stays in r11, to which the base pass adds its other terms.
            fm += "    lowp vec4 color;\n"
                  "    color.rgb = (albedo * _LightColor0.rgb * diffuse\n"
                  "        + _LightColor0.rgb * _SpecColor.rgb * specular) * (attenuation * 2.0);\n";
            pa += "mul_pp r9.xyz, r0, {_LightColor0}\n"
                  "mul_pp r9.xyz, r9, r6.x\n"
                  "mov_pp r10.xyz, {_LightColor0}\n"
                  "mul_pp r10.xyz, r10, {_SpecColor}\n"
                  "mad_pp r9.xyz, r10, r6.z, r9\n"
                  "mul_pp r8.w, r8.w, c30.x\n"
                  "mul_pp r11.xyz, r9, r8.w\n";
        }
        if (base)
        {
            // Rim light is 0 where the surface faces the viewer and grows towards the outline: a
            // dot product of 0.5 with the default power 3 gives 0.125. Rim and emission belong to
            // the base pass alone, or every further light would add them again.
            fm += "    mediump float rim = 1.0 - clamp(dot(viewDir, normal), 0.0, 1.0);\n"
                  "    color.rgb += _RimColor.rgb * pow(rim, _RimPower);\n"
                  "    color.rgb += texture2D(_EmissionMap, v_uv.xy).rgb * _EmissionStrength;\n";
            pa += "dp3_sat r12.x, r4, r2\n"
                  "add r12.x, -r12.x, c30.z\n"
                  "pow r12.x, r12.x, {_RimPower}.x\n"
                  "mad r11.xyz, {_RimColor}, r12.x, r11\n"
                  "texld r13, t0, {_EmissionMap}\n"
                  "mad r11.xyz, r13, {_EmissionStrength}.x, r11\n";
        }
        if (deferred)
        {
            fm += "    mediump vec4 light = texture2DProj(_LightBuffer, v_screen);\n";
            pa += "texldp r16, t6, {_LightBuffer}\n";
            // Unless the HDR keyword is set, the buffer is read as powers of two with a negative
            // exponent: a stored 0.25 becomes -log2(0.25) = 2. log is a scalar instruction, hence
            // a line per component.
            if (!v.Has("HDR_LIGHT_PREPASS_ON"))
            {
                fm += "    light = -log2(light);\n";
                for (const char* lane : { "x", "y", "z", "w" })
                    pa += std::string("log r16.") + lane + ", r16." + lane + "\n";
                pa += "mov r16, -r16\n";
            }
        }
        // Where indirect light is added in GLSL. The deferred pass collects it in light, since
        // color is not declared until the end there; the base pass adds to color directly.
        const char* light = deferred ? "light.rgb" : "color.rgb";
        if (ambientSH)
        {
            // The deferred sum is multiplied by albedo at the end, so albedo must not be applied
            // here as well. The base pass has to do it now.
            fm += deferred ? "    light.rgb += v_vertexLight;\n" : "    color.rgb += albedo * v_vertexLight;\n";
            pa += deferred ? "add r16.xyz, r16, t4\n" : "mad r11.xyz, r0, t4, r11\n";
        }
        if (lightmap)
        {
            // The alpha of the lightmap is a multiplier with a range of 8: an alpha of 0.125
            // leaves rgb as stored and 1.0 makes it eight times as bright. c31.y holds the 8.
            fm += "    lowp vec4 baked = texture2D(ziruz_Lightmap, v_lightmapUV);\n";
            pa += "texld r14, t5, {ziruz_Lightmap}\n"
                  "mul r14.w, r14.w, c31.y\n";
            if (base && v.Has("DIRLIGHTMAP_ON"))
            {
                // A second map scales the first, doubled so that 0.5 is neutral. Just the base
                // pass uses it, and its sampler is added under the same condition.
                fm += "    baked.rgb *= texture2D(ziruz_LightmapInd, v_lightmapUV).rgb * 2.0;\n";
                pa += "texld r15, t5, {ziruz_LightmapInd}\n"
                      "mul r14.xyz, r14, r15\n"
                      "add r14.xyz, r14, r14\n";
            }
            fm +=
                std::string("    ") + light + (deferred ? " += " : " += albedo * ") + "(8.0 * baked.a) * baked.rgb;\n";
            pa += "mul r14.xyz, r14, r14.w\n";
            pa += deferred ? "add r16.xyz, r16, r14\n" : "mad r11.xyz, r0, r14, r11\n";
        }
        if (deferred)
        {
            // By now light holds buffer, harmonics and lightmap together. Its rgb lights the
            // albedo, and its alpha, scaled by gloss, is the strength of the specular part.
            fm += "    lowp vec4 color;\n"
                  "    color.rgb = albedo * light.rgb + light.rgb * _SpecColor.rgb * light.a * gloss;\n";
            pa += "mul r11.xyz, r0, r16\n"
                  "mul r17.xyz, r16, {_SpecColor}\n"
                  "mul r17.xyz, r17, r16.w\n"
                  "mad r11.xyz, r17, r0.w, r11\n";
        }
        // The additive pass blends with One One, so an alpha of 0 leaves the alpha already in the
        // target unchanged.
        fm += add ? "    color.a = 0.0;\n" : "    color.a = texel.a * _Color.a;\n";
        pa += add ? "mov r11.w, c30.w\n" : "mul r11.w, r0.w, {_Color}.w\n";
        fm += "    gl_FragData[0] = color;\n";
        pa += "mov oC0, r11\n";
        return c;
    }

    // The passes that write depth, normals or shadows rather than colour.
    CompiledVariant CompileDepth(const Variant& v)
    {
        // Each branch fills in varyings and fragment code for its pass; the uniform for the clip
        // transform, the constants and the position output are common to all. The clip matrix is
        // added first and so sits at c0 to c3 in all of them.
        CompiledVariant c;
        std::vector<Uniform>& vu = c.vertexUniforms;
        std::vector<Uniform>& fu = c.fragmentUniforms;
        std::string& vm = c.vertexMain;
        std::string& fm = c.fragmentMain;
        std::string& va = c.vertexAssembly;
        std::string& pa = c.pixelAssembly;
        AddUniform(vu, "highp mat4", "glstate_matrix_mvp");
        // Not the layout that CompileLit uses: c30 is 2, 0.5, 1, 0 here, with no -1 in it, so code
        // copied from one function to the other needs its operands changed. c31 holds powers of
        // 255 and c32 the reciprocal of 255 for packing a value into colour channels.
        pa += "def c30, 2.0, 0.5, 1.0, 0.0\n"
              "def c31, 1.0, 255.0, 65025.0, 16581375.0\n"
              "def c32, 0.00392157, 0.00392157, 0.00392157, 0.0\n";
        if (v.pass == kPrePassBase)
        {
            AddUniform(vu, "highp mat4", "_Object2World");
            AddUniform(vu, "highp vec4", "ziruz_Scale");
            AddUniform(fu, "mediump float", "_Shininess");
            AppendRowsAssembly(va, "r0", "v0", "_Object2World", 4);
            va += "mul r1.xyz, v1, {ziruz_Scale}.w\n";
            if (v.bump)
            {
                c.tangents = true;
                AddUniform(vu, "highp vec4", "_BumpMap_ST");
                AddUniform(fu, "sampler2D", "_BumpMap");
                c.varyings = "varying highp vec2 v_uv;\n";
                vm += "    v_uv = _glesMultiTexCoord0.xy * _BumpMap_ST.xy + _BumpMap_ST.zw;\n"
                      "    highp vec3 binormal = cross(_glesNormal, _glesTANGENT.xyz) * _glesTANGENT.w;\n"
                      "    highp mat3 toTangent = mat3(_glesTANGENT.x, binormal.x, _glesNormal.x,\n"
                      "        _glesTANGENT.y, binormal.y, _glesNormal.y,\n"
                      "        _glesTANGENT.z, binormal.z, _glesNormal.z);\n";
                // Same cross product as in CompileLit, with the binormal left in r4 for the three
                // rows below.
                va += "mad oT0.xy, v2, {_BumpMap_ST}, {_BumpMap_ST}.zwzw\n"
                      "mov r3.xyz, v4\n"
                      "mul r4.xyz, v1.zxyw, r3.yzxw\n"
                      "mad r4.xyz, v1.yzxw, r3.zxyw, -r4\n"
                      "mul r4.xyz, r4, v4.w\n";
                // Sends the object-to-world matrix to the fragment stage with each row expressed
                // in tangent space. The first GLSL index is the column, so [0][r], [1][r], [2][r]
                // collects row r. Texture coordinate 0 already carries the uv, so row 0 goes to
                // oT1 and row 2 to oT3.
                for (int row = 0; row < 3; ++row)
                {
                    const std::string r = std::to_string(row);
                    c.varyings += "varying mediump vec3 v_tangentToWorld" + r + ";\n";
                    vm += "    v_tangentToWorld" + r + " = toTangent * (vec3(_Object2World[0][" + r +
                          "], _Object2World[1][" + r + "], _Object2World[2][" + r + "]) * ziruz_Scale.w);\n";
                    va += "mul r5.xyz, {_Object2World+" + r +
                          "}, {ziruz_Scale}.w\n"
                          "dp3 oT" +
                          std::to_string(row + 1) +
                          ".x, r5, v4\n"
                          "dp3 oT" +
                          std::to_string(row + 1) +
                          ".y, r5, r4\n"
                          "dp3 oT" +
                          std::to_string(row + 1) + ".z, r5, v1\n";
                }
                c.fragmentFunctions = kUnpackNormal;
                // The dot product with each row turns the tangent-space normal into one component
                // of the world normal, so no matrix multiplication is needed per pixel.
                fm += "    mediump vec3 tangentNormal = UnpackNormal(texture2D(_BumpMap, v_uv));\n"
                      "    mediump vec3 normal = vec3(dot(v_tangentToWorld0, tangentNormal),\n"
                      "        dot(v_tangentToWorld1, tangentNormal),\n"
                      "        dot(v_tangentToWorld2, tangentNormal));\n";
                pa += "dcl t0.xy\ndcl t1.xyz\ndcl t2.xyz\ndcl t3.xyz\ndcl_2d {_BumpMap}\n"
                      "texld r0, t0, {_BumpMap}\n"
                      "mad r0.xy, r0.wyzx, c30.x, -c30.z\n"
                      "mul r0.w, r0.y, r0.y\n"
                      "mad r0.w, -r0.x, r0.x, -r0.w\n"
                      "add r0.w, r0.w, c30.z\n"
                      "rsq r0.w, r0.w\n"
                      "rcp r0.z, r0.w\n"
                      "dp3 r1.x, t1, r0\n"
                      "dp3 r1.y, t2, r0\n"
                      "dp3 r1.z, t3, r0\n";
            }
            else
            {
                c.varyings = "varying mediump vec3 v_normal;\n";
                vm += "    v_normal = mat3(_Object2World) * (_glesNormal * ziruz_Scale.w);\n";
                fm += "    mediump vec3 normal = normalize(v_normal);\n";
                va += "dp3 oT0.x, r1, {_Object2World}\n"
                      "dp3 oT0.y, r1, {_Object2World+1}\n"
                      "dp3 oT0.z, r1, {_Object2World+2}\n";
                pa += "dcl t0.xyz\n"
                      "dp3 r1.w, t0, t0\n"
                      "rsq r1.w, r1.w\n"
                      "mul r1.xyz, t0, r1.w\n";
            }
            // Maps a normal from -1..1 to 0..1 for storage, so (0, 1, 0) is written as (0.5, 1,
            // 0.5). Alpha carries the shininess.
            fm += "    gl_FragData[0] = vec4(normal * 0.5 + 0.5, _Shininess);\n";
            pa += "mad r1.xyz, r1, c30.y, c30.y\n"
                  "mov r1.w, {_Shininess}.x\n"
                  "mov oC0, r1\n";
        }
        else if (v.pass == kShadowCaster && v.Has("SHADOWS_CUBE"))
        {
            AddUniform(vu, "highp mat4", "_Object2World");
            // Listed for both stages because the vertex code reads the position in xyz and the
            // fragment code the scale in w. The registers differ: c8 in the vertex program, c0 in
            // the pixel program.
            AddUniform(vu, "highp vec4", "_LightPositionRange");
            AddUniform(fu, "highp vec4", "_LightPositionRange");
            c.varyings = "varying highp vec3 v_toLight;\n";
            vm += "    v_toLight = (_Object2World * _glesVertex).xyz - _LightPositionRange.xyz;\n";
            // Spreads one value over four channels, each holding the part that the previous one is
            // too coarse for. Subtracting the next channel divided by 255 removes what that
            // channel already carries. For 0.5 all four fractions are 0.5, and x becomes 0.5 - 0.5
            // / 255 = 127 / 255, an exact 8-bit step.
            c.fragmentFunctions = "highp vec4 EncodeFloatRGBA(highp float value)\n"
                                  "{\n"
                                  "    highp vec4 encoded\n"
                                  "        = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * value);\n"
                                  "    return encoded\n"
                                  "        - encoded.yzww * vec4(vec3(1.0 / 255.0), 0.0);\n"
                                  "}\n";
            fm += "    highp float range = length(v_toLight) * _LightPositionRange.w;\n"
                  "    gl_FragData[0] = EncodeFloatRGBA(min(range, 0.999));\n";
            AppendRowsAssembly(va, "r0", "v0", "_Object2World", 3);
            va += "add oT0.xyz, r0, -{_LightPositionRange}\n";
            pa += "dcl t0.xyz\n"
                  "dp3 r0.x, t0, t0\n"
                  "rsq r0.x, r0.x\n"
                  "rcp r0.x, r0.x\n"
                  "mul r0.x, r0.x, {_LightPositionRange}.w\n"
                  "min r0.x, r0.x, c30.z\n"
                  "mul r1, r0.x, c31\n"
                  "frc r1, r1\n"
                  "mad r1, r1.yzww, -c32, r1\n"
                  "mov oC0, r1\n";
        }
        else if (v.pass == kShadowCaster)
        {
            // The colour is a constant, as this pass matters for the depth it writes. No varyings
            // are needed.
            fm += "    gl_FragData[0] = vec4(0.0);\n";
            pa += "mov r0, c30.w\n"
                  "mov oC0, r0\n";
        }
        else
        {
            // Two ways to choose among the four shadow matrices: by the sphere around the point,
            // or by view depth. Either branch must leave the four weights in r5 in the assembly
            // and in weights in GLSL.
            const bool spheres = v.Has("SHADOWS_SPLIT_SPHERES");
            AddUniform(vu, "highp mat4", "_Object2World");
            AddUniform(vu, "highp mat4", "glstate_matrix_modelview0");
            for (int i = 0; i < 4; ++i)
                AddUniform(fu, "highp mat4", "ziruz_World2Shadow" + std::to_string(i));
            if (spheres)
            {
                for (int i = 0; i < 4; ++i)
                    AddUniform(fu, "highp vec4", "ziruz_ShadowSplitSpheres" + std::to_string(i));
                AddUniform(fu, "highp vec4", "ziruz_ShadowSplitSqRadii");
            }
            else
            {
                AddUniform(fu, "highp vec4", "_LightSplitsNear");
                AddUniform(fu, "highp vec4", "_LightSplitsFar");
            }
            AddUniform(fu, "highp vec4", "_LightShadowData");
            AddUniform(fu, "highp vec4", "_ProjectionParams");
            AddUniform(fu, "sampler2D", "_ShadowMapTexture");
            c.varyings = "varying highp vec4 v_world;\nvarying highp float v_viewZ;\n";
            // The sign is turned so that v_viewZ grows with the distance in front of the camera.
            // The assembly gets by with row 2 of the matrix, the one that yields z.
            vm += "    v_world = _Object2World * _glesVertex;\n"
                  "    v_viewZ = -(glstate_matrix_modelview0 * _glesVertex).z;\n";
            AppendRowsAssembly(va, "oT0", "v0", "_Object2World", 4);
            va += "dp4 r0.x, v0, {glstate_matrix_modelview0+2}\n"
                  "mov oT1.x, -r0.x\n";
            c.fragmentFunctions = "highp vec2 EncodeFloatRG(highp float value)\n"
                                  "{\n"
                                  "    highp vec2 encoded = fract(vec2(1.0, 255.0) * value);\n"
                                  "    return encoded - encoded.yy * vec2(1.0 / 255.0, 0.0);\n"
                                  "}\n";
            pa += "dcl t0\ndcl t1.x\ndcl_2d {_ShadowMapTexture}\n";
            if (spheres)
            {
                // Squared distances to the four centres go into the components of r4, and
                // comparing them with squared radii avoids square roots. r0 to r3 hold the
                // differences.
                for (int i = 0; i < 4; ++i)
                {
                    const std::string n = std::to_string(i);
                    fm += "    highp vec3 fromCenter" + n + " = v_world.xyz - ziruz_ShadowSplitSpheres" + n + ".xyz;\n";
                    pa += "add r" + n + ".xyz, t0, -{ziruz_ShadowSplitSpheres" + n +
                          "}\n"
                          "dp3 r4." +
                          "xyzw"[i] + ", r" + n + ", r" + n + "\n";
                }
                // Several spheres may contain a point, and the last line keeps the first of them.
                // Hits of (0, 1, 1, 1) become (0, 1, 0, 0), as each weight is reduced by the one
                // before it. This leaves a single weight as long as the spheres that contain the
                // point follow one another without a gap.
                fm += "    highp vec4 distances = vec4(dot(fromCenter0, fromCenter0),\n"
                      "        dot(fromCenter1, fromCenter1),\n"
                      "        dot(fromCenter2, fromCenter2), dot(fromCenter3, fromCenter3));\n"
                      "    highp vec4 weights = vec4(lessThan(distances, ziruz_ShadowSplitSqRadii));\n"
                      "    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);\n";
                // cmp gives 0 for a difference of 0 or more, so a point exactly on a sphere counts
                // as outside, as with lessThan. The swizzle xxyz lines each weight up with its
                // predecessor.
                pa += "add r4, r4, -{ziruz_ShadowSplitSqRadii}\n"
                      "cmp r5, r4, c30.w, c30.z\n"
                      "add_sat r5.yzw, r5, -r5.xxyz\n";
            }
            else
            {
                // Near is included and far is not, so a depth that equals the end of one split and
                // the start of the next is counted once.
                fm += "    highp vec4 weights = vec4(greaterThanEqual(vec4(v_viewZ), _LightSplitsNear))\n"
                      "        * vec4(lessThan(vec4(v_viewZ), _LightSplitsFar));\n";
                // The two comparisons use swapped results, 1 then 0 for near and 0 then 1 for far.
                // Their product is 1 where both hold.
                pa += "add r4, t1.x, -{_LightSplitsNear}\n"
                      "add r5, t1.x, -{_LightSplitsFar}\n"
                      "cmp r4, r4, c30.z, c30.w\n"
                      "cmp r5, r5, c30.w, c30.z\n"
                      "mul r5, r4, r5\n";
            }
            // With one weight at 1 and the rest at 0, the sum picks the coordinate of the chosen
            // split without branching. A point in no split gets a coordinate of 0; no stored depth
            // of 0 or more is below that, so it counts as unshadowed.
            fm += "    highp vec4 coord = (ziruz_World2Shadow0 * v_world) * weights.x"
                  " + (ziruz_World2Shadow1 * v_world) * weights.y\n"
                  "        + (ziruz_World2Shadow2 * v_world) * weights.z"
                  " + (ziruz_World2Shadow3 * v_world) * weights.w;\n"
                  "    lowp float shadow = texture2D(_ShadowMapTexture, coord.xy).r < coord.z\n"
                  "        ? _LightShadowData.x : 1.0;\n"
                  "    highp float depth = 1.0 - clamp(v_viewZ * _ProjectionParams.w, 0.0, 0.999);\n"
                  "    gl_FragData[0] = vec4(shadow, 1.0, EncodeFloatRG(depth));\n";
            // r6 collects the weighted sum and has to start at 0, since each round reads it before
            // writing.
            pa += "mov r6, c30.w\n";
            for (int i = 0; i < 4; ++i)
            {
                const std::string n = std::to_string(i);
                // Three rows are enough, as w of the shadow coordinate is not used. The temporary
                // string behind c_str lasts until the call returns, and the helper copies the name
                // into the text.
                AppendRowsAssembly(pa, "r7", "t0", ("ziruz_World2Shadow" + n).c_str(), 3);
                pa += std::string("mad r6.xyz, r7, r5.") + "xyzw"[i] + ", r6\n";
            }
            pa += "texld r8, r6, {_ShadowMapTexture}\n"
                  "add r8.x, r8.x, -r6.z\n"
                  "cmp r9.x, r8.x, c30.z, {_LightShadowData}.x\n"
                  "mul_sat r9.z, t1.x, {_ProjectionParams}.w\n"
                  "add r9.z, -r9.z, c30.z\n"
                  "mul r10.xy, r9.z, c31\n"
                  "frc r10.xy, r10\n"
                  "mad r9.zw, r10.xyxy, c32.wwxw, r10.xyxy\n"
                  "mov r9.y, c30.z\n"
                  "mov oC0, r9\n";
        }
        vm += "    gl_Position = glstate_matrix_mvp * _glesVertex;\n";
        AppendRowsAssembly(va, "oPos", "v0", "glstate_matrix_mvp", 4);
        return c;
    }

    CompiledVariant Compile(const Variant& v)
    {
        // Wider than the variable of the same name in CompileLit, which leaves out the deferred
        // final pass.
        const bool lit = v.pass == kForwardBase || v.pass == kForwardAdd || v.pass == kPrePassFinal;
        return lit ? CompileLit(v) : CompileDepth(v);
    }

    // Puts both stages into one text, separated by VERTEX and FRAGMENT guards, and marks the
    // dialect in its first line. The pieces are stored with ES qualifiers, so the desktop form is
    // the one that has to be converted.
    std::string GlslText(const CompiledVariant& c, bool es)
    {
        std::string text = "#ifdef VERTEX\n" + c.varyings +
                           "attribute highp vec4 _glesVertex;\nattribute mediump vec3 _glesNormal;\n"
                           "attribute highp vec4 _glesMultiTexCoord0;\n";
        if (c.lightmapUV)
            text += "attribute highp vec4 _glesMultiTexCoord1;\n";
        if (c.tangents)
            text += "attribute mediump vec4 _glesTANGENT;\n";
        text += Declarations(c.vertexUniforms) + "\nvoid main()\n{\n" + c.vertexMain + "}\n\n#endif\n";
        text += "#ifdef FRAGMENT\n";
        // Fragment shaders in GLSL ES have no default precision for float, so one is set here
        // before any declaration that might need it.
        if (es)
            text += "precision mediump float;\n";
        text += c.varyings + Declarations(c.fragmentUniforms) + c.fragmentFunctions + "\nvoid main()\n{\n" +
                c.fragmentMain + "}\n\n#endif";
        // The conversion runs over the finished text, which also reaches the attribute lines and
        // the helper functions.
        return es ? "!!GLES\n" + text : "!!GLSL\n" + WithoutPrecision(text);
    }

    // Where a pass's programs, their sub-programs and the sub-programs' lines start.
    const std::string kProgramIndent = "\t\t\t";
    // Built from the string above it. Within one source file such constants are initialised in
    // order of definition, so the three must keep this order. The result is four tabs here and
    // five for kLineIndent.
    const std::string kSubProgramIndent = kProgramIndent + "\t";
    const std::string kLineIndent = kSubProgramIndent + "\t";

    // A variant without keywords still gets its line, written as "Keywords { }".
    void AppendKeywords(std::string& out, const Variant& v)
    {
        out += kLineIndent + "Keywords {";
        for (const std::string& keyword : v.keywords)
            out += " \"" + keyword + "\"";
        out += " }\n";
    }

    // The optional lines hang on the same flags as the attributes in GlslText and the input
    // declarations in AppendPrograms, so the three agree on what the mesh has to supply.
    void AppendBinds(std::string& out, const CompiledVariant& c)
    {
        out += kLineIndent + "Bind \"vertex\" Vertex\n";
        out += kLineIndent + "Bind \"normal\" Normal\n";
        out += kLineIndent + "Bind \"texcoord\" TexCoord0\n";
        if (c.lightmapUV)
            out += kLineIndent + "Bind \"texcoord1\" TexCoord1\n";
        if (c.tangents)
            out += kLineIndent + "Bind \"tangent\" TexCoord2\n";
    }

    // Matrix, Vector and Float lines with the uniforms' registers; with samplers, the texture lines.
    void AppendParameters(std::string& out, const std::vector<Uniform>& uniforms, bool samplers)
    {
        // Repeats the counting of RegisterOf for the whole list. Both counters advance whatever
        // the samplers argument says, so the two calls made for a fragment program each skip lines
        // but not numbers.
        int constant = 0, sampler = 0;
        for (const Uniform& uniform : uniforms)
        {
            if (IsSampler(uniform))
            {
                if (samplers)
                {
                    const char* dimension = uniform.type == "samplerCube" ? "CUBE" : "2D";
                    out += kLineIndent + "SetTexture " + std::to_string(sampler) + " [" + uniform.name + "] " +
                           dimension + "\n";
                }
                ++sampler;
                continue;
            }
            if (!samplers)
            {
                const bool isFloat = uniform.type.find("float") != std::string::npos;
                // The matrix test comes first, then float. What remains is a Vector, which
                // includes the three-component camera position.
                const char* kind = RegisterCount(uniform) == 4 ? "Matrix" : isFloat ? "Float" : "Vector";
                out += kLineIndent + kind + " " + std::to_string(constant) + " [" + uniform.name + "]\n";
            }
            constant += RegisterCount(uniform);
        }
    }

    // The body must consist of finished lines, each with its own indentation and line break.
    void AppendSubProgram(std::string& out, const char* platform, const Variant& v, const std::string& body)
    {
        out += kSubProgramIndent + "SubProgram \"" + platform + "\" {\n";
        AppendKeywords(out, v);
        out += body;
        out += kSubProgramIndent + "}\n";
    }

    // The text goes between the quotes as it is, with real line breaks and no escaping, so it must
    // not contain a double quote. The indentation applies to its first line only.
    std::string ProgramTextLine(const std::string& text) { return kLineIndent + "\"" + text + "\"\n"; }

    // The vertex and fragment programs of one pass: every variant for every platform. The GLSL
    // platforms keep both stages in the vertex program's text.
    void AppendPrograms(std::string& out, const std::vector<Variant>& variants)
    {
        // Compiled once and used by both loops below. Entry i belongs to variants[i], so the two
        // lists must keep the same length and order.
        std::vector<CompiledVariant> compiled;
        for (const Variant& v : variants)
            compiled.push_back(Compile(v));
        out += kProgramIndent + "Program \"vp\" {\n";
        for (size_t i = 0; i < variants.size(); ++i)
        {
            const CompiledVariant& c = compiled[i];
            std::string binds;
            AppendBinds(binds, c);
            // The GLSL platforms get no register lines; their uniforms are declared by name inside
            // the program text.
            AppendSubProgram(out, "opengl ", variants[i], binds + ProgramTextLine(GlslText(c, false)));
            std::string d3d = binds;
            AppendParameters(d3d, c.vertexUniforms, false);
            // The fixed part of every vertex program. The inputs v0 to v4 and the constant c95 are
            // referred to by number in the compiled bodies, so renumbering here means changing
            // those too. The vertex uniforms count up from c0 and must stay below c95.
            std::string assembly = "vs_2_0\ndef c95, 1.0, 0.0, 0.5, 2.0\ndcl_position0 v0\ndcl_normal0 v1\n"
                                   "dcl_texcoord0 v2\n";
            if (c.lightmapUV)
                assembly += "dcl_texcoord1 v3\n";
            if (c.tangents)
                assembly += "dcl_tangent0 v4\n";
            d3d += ProgramTextLine(assembly + AssignRegisters(c.vertexAssembly, c.vertexUniforms));
            AppendSubProgram(out, "d3d9 ", variants[i], d3d);
            const std::string es = binds + ProgramTextLine(GlslText(c, true));
            AppendSubProgram(out, "gles ", variants[i], es);
            AppendSubProgram(out, "glesdesktop ", variants[i], es);
        }
        out += kProgramIndent + "}\n";
        out += kProgramIndent + "Program \"fp\" {\n";
        for (size_t i = 0; i < variants.size(); ++i)
        {
            const CompiledVariant& c = compiled[i];
            std::string textures;
            AppendParameters(textures, c.fragmentUniforms, true);
            // For the GLSL platforms the fragment block holds just the dialect marker and the
            // texture lines.
            AppendSubProgram(out, "opengl ", variants[i], ProgramTextLine("!!GLSL") + textures);
            std::string d3d;
            AppendParameters(d3d, c.fragmentUniforms, false);
            // Registers are assigned from the same list that produced the parameter lines just
            // above, which is what makes the two match.
            d3d += ProgramTextLine("ps_2_0\n" + AssignRegisters(c.pixelAssembly, c.fragmentUniforms));
            AppendSubProgram(out, "d3d9 ", variants[i], d3d + textures);
            AppendSubProgram(out, "gles ", variants[i], ProgramTextLine("!!GLES") + textures);
            AppendSubProgram(out, "glesdesktop ", variants[i], ProgramTextLine("!!GLES") + textures);
        }
        out += kProgramIndent + "}\n";
    }

    // Gives four sets per shadow setting, so eight with shadows and four without. Vertex lights
    // are paired with LIGHTMAP_OFF alone, because CompileLit writes their code inside the ambient
    // block that a lightmap turns off.
    std::vector<std::vector<std::string>> ForwardBaseKeywords(bool withShadows)
    {
        std::vector<std::vector<std::string>> sets;
        for (const char* shadows : { "SHADOWS_OFF", "SHADOWS_SCREEN" })
        {
            // Wrapped in a std::string so that the text is compared and not the pointers.
            if (!withShadows && std::string(shadows) == "SHADOWS_SCREEN")
                continue;
            sets.push_back({ "DIRECTIONAL", "LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", shadows });
            sets.push_back({ "DIRECTIONAL", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", shadows });
            sets.push_back({ "DIRECTIONAL", "LIGHTMAP_ON", "DIRLIGHTMAP_ON", shadows });
            sets.push_back({ "DIRECTIONAL", "LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", shadows, "VERTEXLIGHT_ON" });
        }
        return sets;
    }

    // The state text is copied as it stands and has to bring its own indentation and line breaks.
    // The order of the keyword sets becomes the order of the sub-programs.
    void AppendPass(std::string& out, const char* state, PassKind pass, bool bump,
                    const std::vector<std::vector<std::string>>& keywordSets)
    {
        out += "\t\tPass {\n";
        out += state;
        std::vector<Variant> variants;
        for (const std::vector<std::string>& keywords : keywordSets)
            variants.push_back(Variant { pass, bump, keywords });
        AppendPrograms(out, variants);
        out += "\t\t}\n";
    }

    const char* const kForwardBaseState = "\t\t\tName \"FORWARD\"\n"
                                          "\t\t\tTags { \"LightMode\" = \"ForwardBase\" }\n";
    // Blend One One sums the passes of several lights, and the black fog colour keeps each of them
    // from adding fog again. CompileLit relies on this blending when it writes an alpha of 0.
    const char* const kForwardAddState = "\t\t\tName \"FORWARD\"\n"
                                         "\t\t\tTags { \"LightMode\" = \"ForwardAdd\" }\n"
                                         "\t\t\tZWrite Off\n"
                                         "\t\t\tBlend One One\n"
                                         "\t\t\tFog { Color (0, 0, 0, 0) }\n";
    // The pass name is what the UsePass line in AppendLitSubShader refers to, so the two must
    // change together.
    const char* const kShadowCasterState = "\t\t\tName \"SHADOWCASTER\"\n"
                                           "\t\t\tTags { \"LightMode\" = \"ShadowCaster\" }\n"
                                           "\t\t\tFog { Mode Off }\n"
                                           "\t\t\tZWrite On ZTest LEqual Cull Off\n"
                                           "\t\t\tOffset 1, 1\n";

    // The bumped form writes all six passes. The plain one has the two forward passes and borrows
    // the shadow caster, which exists because the bumped sub-shader is part of the same shader.
    void AppendLitSubShader(std::string& out, bool bump)
    {
        out += "\tSubShader {\n";
        out += bump ? "\t\tTags { \"RenderType\" = \"Opaque\" \"Queue\" = \"Geometry\" }\n\t\tLOD 400\n"
                    : "\t\tTags { \"RenderType\" = \"Opaque\" }\n\t\tLOD 200\n";
        AppendPass(out, kForwardBaseState, kForwardBase, bump, ForwardBaseKeywords(bump));
        AppendPass(out, kForwardAddState, kForwardAdd, bump,
                   { { "POINT" }, { "DIRECTIONAL" }, { "SPOT" }, { "POINT_COOKIE" }, { "DIRECTIONAL_COOKIE" } });
        if (!bump)
        {
            // The path is the shader name from kHeader followed by the pass name from
            // kShadowCasterState. Renaming either one breaks the reference. The closing brace is
            // written here because the function returns early.
            out += "\t\tUsePass \"Morvask/Character/SHADOWCASTER\"\n\t}\n";
            return;
        }
        // The list holds one empty keyword set, which makes one variant. With an empty list the
        // pass would have program blocks with nothing in them.
        AppendPass(out,
                   "\t\t\tName \"PREPASS\"\n"
                   "\t\t\tTags { \"LightMode\" = \"PrePassBase\" }\n"
                   "\t\t\tFog { Mode Off }\n",
                   kPrePassBase, bump, { {} });
        // Collects six sets, the three lightmap cases for each round of the outer loop. The extra
        // keyword is added to the copy in finals, so the list being looped over stays unchanged.
        std::vector<std::vector<std::string>> finals;
        for (const char* hdr : { "", "HDR_LIGHT_PREPASS_ON" })
            for (const std::vector<std::string>& lightmap :
                 { std::vector<std::string> { "LIGHTMAP_OFF", "DIRLIGHTMAP_OFF" },
                   std::vector<std::string> { "LIGHTMAP_ON", "DIRLIGHTMAP_OFF" },
                   std::vector<std::string> { "LIGHTMAP_ON", "DIRLIGHTMAP_ON" } })
            {
                finals.push_back(lightmap);
                if (*hdr)
                    finals.back().push_back(hdr);
            }
        AppendPass(out,
                   "\t\t\tName \"PREPASS\"\n"
                   "\t\t\tTags { \"LightMode\" = \"PrePassFinal\" }\n"
                   "\t\t\tZWrite Off\n",
                   kPrePassFinal, bump, finals);
        // The first set falls through to the plain depth branch of CompileDepth, which tests for
        // SHADOWS_CUBE only.
        AppendPass(out, kShadowCasterState, kShadowCaster, bump, { { "SHADOWS_DEPTH" }, { "SHADOWS_CUBE" } });
        AppendPass(out,
                   "\t\t\tName \"SHADOWCOLLECTOR\"\n"
                   "\t\t\tTags { \"LightMode\" = \"ShadowCollector\" }\n"
                   "\t\t\tFog { Mode Off }\n"
                   "\t\t\tZWrite On ZTest LEqual\n",
                   kShadowCollector, bump, { { "SHADOWS_SCREEN" }, { "SHADOWS_SCREEN", "SHADOWS_SPLIT_SPHERES" } });
        out += "\t}\n";
    }

    // Opens the brace of the whole shader and leaves it open; the last line of MakeLargeShaderText
    // closes it. Property names must match the uniform names used in the compiled code, as the
    // name is the sole link between them.
    const char* const kHeader = "// Character surface: normal-mapped specular with rim light and emission.\n"
                                "Shader \"Morvask/Character\" {\n"
                                "\tProperties {\n"
                                "\t\t_Color (\"Main Color\", Color) = (1, 1, 1, 1)\n"
                                "\t\t_SpecColor (\"Specular Color\", Color) = (0.5, 0.5, 0.5, 1)\n"
                                "\t\t_Shininess (\"Shininess\", Range (0.03, 1)) = 0.078125\n"
                                "\t\t_MainTex (\"Base (RGB) Gloss (A)\", 2D) = \"white\" {}\n"
                                "\t\t_BumpMap (\"Normal map\", 2D) = \"bump\" {}\n"
                                "\t\t_DetailTex (\"Detail (RGB)\", 2D) = \"gray\" { TexGen ObjectLinear }\n"
                                "\t\t_RimColor (\"Rim Color\", Color) = (0.26, 0.19, 0.16, 0)\n"
                                "\t\t_RimPower (\"Rim Power\", Range (0.5, 8)) = 3\n"
                                "\t\t_EmissionMap (\"Emission (RGB)\", 2D) = \"black\" {}\n"
                                "\t\t_EmissionStrength (\"Emission Strength\", Float) = 1\n"
                                "\t\t_Cube (\"Reflection Cubemap\", Cube) = \"_Skybox\" { TexGen CubeReflect }\n"
                                "\t\t_ReflectColor (\"Reflection Color\", Color) = (1, 1, 1, 0.5)\n"
                                "\t\t_Cutoff (\"Alpha cutoff\", Range (0, 1)) = 0.5\n"
                                "\t\t_DamageTint (\"Damage Tint\", Color) = (1, 0.2, 0.2, 0)\n"
                                "\t\t_DamageAmount (\"Damage Amount\", Range (0, 1)) = 0\n"
                                "\t\t_Wind (\"Wind (XYZ direction, W strength)\", Vector) = (1, 0, 0, 0.1)\n"
                                "\t}\n";

    // Lit per vertex and by lightmap, for devices without programmable shading.
    const char* const kFixedFunctionSubShader =
        "\tSubShader {\n"
        "\t\tTags { \"RenderType\" = \"Opaque\" }\n"
        "\t\tLOD 100\n"
        "\t\tPass {\n"
        "\t\t\tName \"BASE\"\n"
        "\t\t\tTags { \"LightMode\" = \"Vertex\" }\n"
        "\t\t\tMaterial {\n"
        "\t\t\t\tDiffuse [_Color]\n"
        "\t\t\t\tAmbient [_Color]\n"
        "\t\t\t\tShininess [_Shininess]\n"
        "\t\t\t\tSpecular [_SpecColor]\n"
        "\t\t\t\tEmission (0, 0, 0, 0)\n"
        "\t\t\t}\n"
        "\t\t\tLighting On\n"
        "\t\t\tSeparateSpecular On\n"
        "\t\t\tSetTexture [_MainTex] {\n"
        "\t\t\t\tconstantColor [_Color]\n"
        "\t\t\t\tCombine texture * primary DOUBLE, texture * constant\n"
        "\t\t\t}\n"
        "\t\t\tSetTexture [_DetailTex] { combine previous * texture Double, previous }\n"
        "\t\t}\n"
        "\t\tPass {\n"
        "\t\t\tName \"LIGHTMAPPED\"\n"
        "\t\t\tTags { \"LightMode\" = \"VertexLM\" }\n"
        "\t\t\tBindChannels {\n"
        "\t\t\t\tBind \"vertex\", vertex\n"
        "\t\t\t\tBind \"normal\", normal\n"
        "\t\t\t\tBind \"texcoord1\", texcoord0\n"
        "\t\t\t\tBind \"texcoord\", texcoord1\n"
        "\t\t\t}\n"
        "\t\t\tSetTexture [ziruz_Lightmap] {\n"
        "\t\t\t\tmatrix [ziruz_LightmapMatrix]\n"
        "\t\t\t\tcombine texture\n"
        "\t\t\t}\n"
        "\t\t\tSetTexture [_MainTex] {\n"
        "\t\t\t\tconstantColor [_Color]\n"
        "\t\t\t\tcombine texture * previous DOUBLE, texture * constant\n"
        "\t\t\t}\n"
        "\t\t}\n"
        "\t}\n";
}

// Takes no input and yields the same text on each call. The bumped sub-shader has 24 variants and
// the plain one 9; with four platforms and two program blocks each, that makes 33 * 8 = 264
// sub-programs. It reads string constants that are set up at start-up, so it should not be called
// from another source file's static initialisers, which may run earlier.
std::string ZudiziDer::MakeLargeShaderText()
{
    std::string out = kHeader;
    // The sub-shaders follow in falling LOD, 400, 200 and then 100 for the fixed-function one.
    AppendLitSubShader(out, true);
    AppendLitSubShader(out, false);
    out += kFixedFunctionSubShader;
    out += "\tFallback \"VertexLit\"\n}\n";
    return out;
}
