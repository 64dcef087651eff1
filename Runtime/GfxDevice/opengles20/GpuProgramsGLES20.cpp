/*
 * Builds GLSL programs and feeds their uniforms. A GlslGpuProgramGLES20 holds its source until
 * first use, when Prepare splits it into stages, links it and lists its uniforms; fog variants are
 * patched from the same text when a draw first asks for them. Fixed-function programs are linked
 * from shaders made elsewhere and share the uniform listing and upload. Uniform calls act on the
 * bound program, so each path goes through UseProgram before uploading. The currentProgram passed
 * around is the caller's record of that binding and must stay in step with GL.
 */
#include "Runtime/GfxDevice/opengles20/GpuProgramsGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/GLSLUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    // Ties an attribute name in GLSL to the fixed location the vertex arrays use, so that programs
    // can be switched without setting up the arrays again.
    struct AttributeName
    {
        const char* name;
        int location;
    };

    // "_gles_unused__" has no location: it counts as beyond every attribute limit.
    const AttributeName kAttributes[] = {
        { "_glesVertex", kGLESAttribVertex },
        { "_glesColor", kGLESAttribColor },
        { "_glesNormal", kGLESAttribNormal },
        { "_gles_unused__", 1 << 30 },
        { "_glesMultiTexCoord0", kGLESAttribTexCoord0 },
        { "_glesMultiTexCoord1", kGLESAttribTexCoord0 + 1 },
        { "_glesMultiTexCoord2", kGLESAttribTexCoord0 + 2 },
        { "_glesMultiTexCoord3", kGLESAttribTexCoord0 + 3 },
        { "_glesMultiTexCoord4", kGLESAttribTexCoord0 + 4 },
        { "_glesMultiTexCoord5", kGLESAttribTexCoord0 + 5 },
        { "_glesMultiTexCoord6", kGLESAttribTexCoord0 + 6 },
        { "_glesMultiTexCoord7", kGLESAttribTexCoord0 + 7 },
    };

    struct UniformAlias
    {
        const char* glslName;
        const char* paramName;
    };

    // GLSL names the engine's programs use for built-in values.
    const UniformAlias kUniformAliases[] = {
        { "gl_ProjectionMatrix", "glstate_matrix_projection" },
        { "gl_ModelViewProjectionMatrix", "glstate_matrix_mvp" },
        { "gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0" },
        { "gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0" },
        { "gl_ModelViewMatrix", "glstate_matrix_modelview0" },
        { "gl_TextureMatrix0", "glstate_matrix_texture0" },
        { "gl_TextureMatrix1", "glstate_matrix_texture1" },
        { "gl_TextureMatrix2", "glstate_matrix_texture2" },
        { "gl_TextureMatrix3", "glstate_matrix_texture3" },
        { "gl_TextureMatrix4", "glstate_matrix_texture4" },
        { "gl_TextureMatrix5", "glstate_matrix_texture5" },
        { "gl_TextureMatrix6", "glstate_matrix_texture6" },
        { "gl_TextureMatrix7", "glstate_matrix_texture7" },
        { "_glesLightSource[0].diffuse", "ziruz_LightColor0" },
        { "_glesLightSource[1].diffuse", "ziruz_LightColor1" },
        { "_glesLightSource[2].diffuse", "ziruz_LightColor2" },
        { "_glesLightSource[3].diffuse", "ziruz_LightColor3" },
        { "_glesLightSource[0].position", "ziruz_LightPosition0" },
        { "_glesLightSource[1].position", "ziruz_LightPosition1" },
        { "_glesLightSource[2].position", "ziruz_LightPosition2" },
        { "_glesLightSource[3].position", "ziruz_LightPosition3" },
        { "_glesLightSource[0].spotDirection", "glstate_light0_spotDirection" },
        { "_glesLightSource[1].spotDirection", "glstate_light1_spotDirection" },
        { "_glesLightSource[2].spotDirection", "glstate_light2_spotDirection" },
        { "_glesLightSource[3].spotDirection", "glstate_light3_spotDirection" },
        { "_glesLightSource[0].atten", "ziruz_LightAtten0" },
        { "_glesLightSource[1].atten", "ziruz_LightAtten1" },
        { "_glesLightSource[2].atten", "ziruz_LightAtten2" },
        { "_glesLightSource[3].atten", "ziruz_LightAtten3" },
        { "_glesLightModel.ambient", "glstate_lightmodel_ambient" },
    };

    // The name a uniform is registered under; names that are their own parameter pass unchanged.
    const char* RegisteredName(const char* name)
    {
        // Whole names are compared, so gl_ModelViewMatrix does not catch
        // gl_ModelViewMatrixTranspose. For example, gl_ModelViewProjectionMatrix gives
        // glstate_matrix_mvp. An unmatched name returns the caller's own pointer, which is valid
        // only as long as the caller's buffer.
        for (const UniformAlias& alias : kUniformAliases)
            if (std::strcmp(alias.glslName, name) == 0 || std::strcmp(alias.paramName, name) == 0)
                return alias.paramName;
        return name;
    }

    void PrintInfoLog(uint32_t object, bool isProgram, const std::string* source)
    {
        // A longer log is cut to this buffer, terminator included. An empty log prints nothing,
        // not even the source.
        char log[4096] = {};
        GLsizei length = 0;
        if (isProgram)
            glGetProgramInfoLog(object, sizeof(log), &length, log);
        else
            glGetShaderInfoLog(object, sizeof(log), &length, log);
        if (length <= 0)
            return;
        std::string text = "-------- GLSL source: \n";
        if (source != nullptr)
            text += *source;
        text += "-------- GLSL error: ";
        text += log;
        text += "\n\n";
        PrintLinesToConsole(text.c_str());
    }

    // Binds the attribute names the vertex text mentions; false (logged) when one is beyond the driver.
    bool BindAttributes(uint32_t program, const std::string& vertexText, uint32_t& mask)
    {
        for (const AttributeName& attribute : kAttributes)
        {
            // A plain text search: a name counts as used wherever it appears in the text, comments
            // included. Locations take effect at link time, so this has to run before LinkProgram.
            if (vertexText.find(attribute.name) == std::string::npos)
                continue;
            if (attribute.location >= gGraphicsCaps.gles20MaxVertexAttribs)
            {
                ErrorStringAt("Shader uses too many vertex attributes for this platform", __FILE__, __LINE__);
                return false;
            }
            glBindAttribLocation(program, attribute.location, attribute.name);
            mask |= 1u << attribute.location;
        }
        // Tangents ride on the first free texture-coordinate attribute from the third on.
        const size_t first = vertexText.find("TANGENT");
        // A single mention of TANGENT is not enough, a second one must follow. If the text uses
        // texture coordinates 0 to 2, the tangent goes to kGLESAttribTexCoord0 + 3. When no
        // location is free, nothing is bound and the result is still true.
        if (first != std::string::npos && vertexText.find("TANGENT", first + 1) != std::string::npos)
            for (int location = kGLESAttribTexCoord0 + 2; location <= kGLESAttribTexCoord0 + 6; ++location)
                if (!(mask & (1u << location)) && location < gGraphicsCaps.gles20MaxVertexAttribs)
                {
                    glBindAttribLocation(program, location, "_glesTANGENT");
                    mask |= 1u << location;
                    break;
                }
        return true;
    }

    // Adds one uniform to the parameter lists by its GL type. Types without a case, such as
    // integers and 2x2 matrices, are left out and so are not uploaded from these lists.
    void RegisterUniform(GpuProgramParameters& params, const char* name, GLenum type, GLint location, bool withTextures)
    {
        switch (type)
        {
        case GL_FLOAT: params.AddVectorParam(location, 1, name); break;
        case GL_FLOAT_VEC2: params.AddVectorParam(location, 2, name); break;
        case GL_FLOAT_VEC3: params.AddVectorParam(location, 3, name); break;
        case GL_FLOAT_VEC4: params.AddVectorParam(location, 4, name); break;
        case GL_FLOAT_MAT3: params.AddMatrixParam(location, name, 3, 3); break;
        case GL_FLOAT_MAT4: params.AddMatrixParam(location, name, 4, 4); break;
        case GL_SAMPLER_2D:
        case GL_SAMPLER_CUBE:
            if (!withTextures)
                break;
            // The texture unit is the number of textures registered so far: the first sampler gets
            // unit 0, the next unit 1. The assignment is stored in the program, which must be
            // bound at this point.
            glUniform1i(location, static_cast<GLint>(params.GetTextureParams().size()));
            params.AddTextureParam(location, name, type == GL_SAMPLER_2D ? kTexDim2D : kTexDimCUBE);
            break;
        default: break;
        }
    }

    // Fills params with the active uniforms of a linked program, one entry per array element. It
    // leaves the program bound and currentProgram updated.
    void EnumerateUniforms(uint32_t program, GpuProgramParameters& params, bool withTextures, int32_t& currentProgram)
    {
        UseProgram(currentProgram, program);
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i)
        {
            char buffer[1024];
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, i, sizeof(buffer), &length, &size, &type, buffer);
            // Fog uniforms stay out of the lists because ApplyGlslProgram uploads them through
            // their own locations.
            if (std::strcmp(buffer, "_ziruz_FogParams") == 0 || std::strcmp(buffer, "_ziruz_FogColor") == 0)
                continue;
            std::string name = RegisteredName(buffer);
            // What still starts with gl_ after the alias lookup is a GLSL built-in, which has no
            // location to upload to.
            if (name.compare(0, 3, "gl_") == 0)
                continue;
            bool endsWithZero = false;
            if (!IsArrayUniformName(name.c_str(), static_cast<int>(name.size()), size, &endsWithZero))
            {
                RegisterUniform(params, name.c_str(), type, glGetUniformLocation(program, buffer), withTextures);
                continue;
            }
            // Elements past the 99th are not registered, so no value reaches them.
            if (size > 99)
            {
                ErrorStringAt("GLSL: array sizes larger than 99 not supported", __FILE__, __LINE__);
                size = 99;
            }
            // The registered name and the GLSL name are stripped separately because an alias can
            // make them differ. An array reported as foo[0] with size 3 is registered as foo0,
            // foo1 and foo2, with locations asked for as foo[0], foo[1] and foo[2].
            if (endsWithZero)
                name.resize(name.size() - 3);
            std::string glslBase = buffer;
            if (glslBase.size() > 3 && glslBase.compare(glslBase.size() - 3, 3, "[0]") == 0)
                glslBase.resize(glslBase.size() - 3);
            for (int element = 0; element < size; ++element)
            {
                const std::string index = std::to_string(element);
                const GLint location = glGetUniformLocation(program, (glslBase + "[" + index + "]").c_str());
                RegisterUniform(params, (name + index).c_str(), type, location, withTextures);
            }
        }
        // Comes last, once all the value parameters have been added.
        params.PrepareValueParams();
    }

    bool LinkProgram(uint32_t program)
    {
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
            PrintInfoLog(program, true, nullptr);
        return linked != 0;
    }

    std::string ShaderSource(uint32_t shader)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
        // The reported length includes the terminator and is 0 for a shader without source; the
        // one zero byte then yields an empty string.
        std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), 0);
        glGetShaderSource(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
        return text.data();
    }

    std::string FragmentPrecision()
    {
        // ES 2.0 fragment shaders have no default float precision, so one that declares floats
        // without a qualifier would not compile without this line.
        return gGraphicsCaps.gles20IsTegra || gGraphicsCaps.gles20FullPrecision ? "precision highp float;\n"
                                                                                : "precision mediump float;\n";
    }

    void UploadVector(GLint location, int columns, const float* v)
    {
        // The call has to match the size of the uniform, otherwise GL raises an error and keeps
        // the old value. v must hold at least as many floats as the call reads.
        switch (columns)
        {
        case 1: glUniform1fv(location, 1, v); break;
        case 2: glUniform2fv(location, 1, v); break;
        case 3: glUniform3fv(location, 1, v); break;
        default: glUniform4fv(location, 1, v); break;
        }
    }
}

// Compiles the text into an existing shader object, which stays the caller's to delete even on
// failure. The log prints the text as compiled, after any change of precision qualifiers.
bool CompileShader(uint32_t shader, const std::string& givenText)
{
    const std::string text = gGraphicsCaps.gles20FullPrecision ? RaisePrecisionQualifiers(givenText) : givenText;
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
        PrintInfoLog(shader, false, &text);
    return compiled != 0;
}

// Binds a program unless the record says it is bound already. A record of -1 matches no program
// name in use and so forces the call. Code that calls glUseProgram directly must restore the
// binding, as Prepare does, or later calls here may be skipped wrongly.
void UseProgram(int32_t& currentProgram, uint32_t program)
{
    if (currentProgram == static_cast<int32_t>(program))
        return;
    glUseProgram(program);
    currentProgram = static_cast<int32_t>(program);
}

// Cuts the body of an #ifdef block out of text and puts everything around it in remainder.
// "A\n#ifdef VERTEX\nB\n#endif\nC" returns "\nB\n" and leaves "A\nC". Without the block, or
// without its closing #endif, the result is empty and remainder is the whole text. remainder must
// be a different string from text, because the body is still read from text after remainder is
// written.
std::string ExtractSection(const std::string& text, const char* name, std::string& remainder)
{
    const std::string marker = std::string("#ifdef ") + name;
    const size_t start = text.find(marker);
    remainder = text;
    if (start == std::string::npos)
        return std::string();
    const size_t body = start + marker.size();
    size_t pos = body;
    int depth = 1;
    while (depth > 0)
    {
        const size_t endif = text.find("#endif", pos);
        const size_t nestedIf = text.find("#if", pos);
        if (endif == std::string::npos)
            return std::string();
        // The search for #if also finds #ifdef and #ifndef, so each nested conditional raises the
        // depth and its #endif does not end the section.
        if (nestedIf != std::string::npos && nestedIf < endif)
        {
            ++depth;
            pos = nestedIf + 3;
            continue;
        }
        if (--depth == 0)
        {
            // 7 is the length of #endif plus the character after it, normally the line break. The
            // size check covers a text that ends right at the #endif.
            remainder = text.substr(0, start) + (endif + 7 <= text.size() ? text.substr(endif + 7) : std::string());
            return text.substr(body, endif - body);
        }
        pos = endif + 6;
    }
    return std::string();
}

// Puts prefix in front of the text but behind its #version and #extension lines, since GLSL wants
// #version first and extensions ahead of other code. Prefix P with the lines #version 100 and X
// gives #version 100, P, X. With an empty prefix it still moves those lines to the top.
std::string PrefixShaderText(const std::string& prefix, const std::string& text)
{
    std::string directives, rest;
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;
        const size_t first = text.find_first_not_of(" \t", pos);
        // On a blank last line the search returns npos, which is not below end, so the comparisons
        // are not made.
        const bool directive =
            first < end && (text.compare(first, 8, "#version") == 0 || text.compare(first, 10, "#extension") == 0);
        (directive ? directives : rest).append(text, pos, end - pos);
        pos = end;
    }
    // A directive on the last line may lack its line break, and the prefix would otherwise join
    // that line.
    if (!directives.empty() && directives.back() != '\n')
        directives += '\n';
    return directives + prefix + rest;
}

// Uploads the value parameters to the bound program: built-in names come from values, others from
// the material's properties. Textures are not handled here.
void UploadValueParams(const GpuProgramParameters& params, const BuiltinShaderParamValues& values,
                       const ZudiziDer::PropertySheet* properties)
{
    for (const GpuProgramValueParameter& param : params.GetValueParams())
    {
        const int index = param.name.BuiltinIndex();
        if (param.rows == 1)
        {
            if (param.name.IsBuiltinVector())
            {
                if (index < kShaderVecCount)
                    UploadVector(param.index, param.columns, values.GetVector(index));
                continue;
            }
            ZudiziDer::PropertySource source = ZudiziDer::kPropertyNotFound;
            ZudiziDer::Vector4 value = ZudiziDer::ResolveVectorProperty(properties, param.name, &source);
            // A float uniform takes the material's float of its name where no vector has it.
            if (param.columns == 1 && source == ZudiziDer::kPropertyNotFound)
                value.x = ZudiziDer::ResolveFloatProperty(properties, param.name);
            const float components[4] = { value.x, value.y, value.z, value.w };
            UploadVector(param.index, param.columns, components);
            continue;
        }
        Matrix4x4f resolved;
        const float* m = nullptr;
        if (param.name.IsBuiltinMatrix())
        {
            // Only the extra matrices are read from values; built-in matrices with a higher index
            // are not uploaded by this function.
            if (index >= kShaderExtraMatCount)
                continue;
            m = values.GetExtraMatrix(index);
        }
        else
        {
            // resolved is declared outside this branch because m points into it until the upload
            // below.
            resolved = ZudiziDer::ResolveMatrixProperty(properties, param.name);
            m = resolved.GetPtr();
        }
        if (param.rows == 3)
        {
            // Matrices are stored column by column, four floats each, so the upper 3x3 part skips
            // elements 3, 7 and 11 and the last column. ES 2.0 accepts only GL_FALSE for
            // transpose.
            const float upper[9] = { m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10] };
            glUniformMatrix3fv(param.index, 1, GL_FALSE, upper);
        }
        else
            glUniformMatrix4fv(param.index, 1, GL_FALSE, m);
    }
}

// Makes no GL call; the source waits for Prepare.
GlslGpuProgramGLES20::GlslGpuProgramGLES20(const std::string& source) : m_PendingSource(source)
{
    m_Kind = kGpuProgramGLSL;
}

// Builds the program on the first call and does nothing after that. The source is taken out before
// building, so a failed build is not tried again at each draw.
void GlslGpuProgramGLES20::Prepare()
{
    if (m_PendingSource.empty())
        return;
    const std::string source = std::move(m_PendingSource);
    m_PendingSource.clear();
    // Building binds the program: whatever the device had bound is bound again after.
    GLint bound = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
    if (!Build(source))
        m_NotSupported = true;
    else if (static_cast<int>(m_Params[0].GetTextureParams().size()) > gGraphicsCaps.maxTexImageUnits)
        m_NotSupported = true;
    // Restored with a direct call: the device's own record was not touched by Build and so is
    // right again.
    glUseProgram(static_cast<GLuint>(bound));
}

GlslGpuProgramGLES20::~GlslGpuProgramGLES20()
{
    for (int variant = 0; variant < kGLESFogVariantCount; ++variant)
        DeleteVariant(variant);
}

// Accepts a variant that is partly built or not built at all. The names go back to 0, so a second
// call deletes nothing and GetFogVariant does not take the variant for a finished one.
void GlslGpuProgramGLES20::DeleteVariant(int variant)
{
    if (m_VertexShaders[variant])
        glDeleteShader(m_VertexShaders[variant]);
    if (m_FragmentShaders[variant])
        glDeleteShader(m_FragmentShaders[variant]);
    if (m_Programs[variant])
        glDeleteProgram(m_Programs[variant]);
    m_VertexShaders[variant] = m_FragmentShaders[variant] = m_Programs[variant] = 0;
}

// Builds variant 0, the program without fog patching. Text outside the VERTEX and FRAGMENT
// sections is common to both stages and goes in front of each.
bool GlslGpuProgramGLES20::Build(const std::string& source)
{
    if (!gGraphicsCaps.gles20HasGLSL)
        return false;
    // The current program is not known here: building leaves the program bound, so forget it.
    int32_t currentProgram = -1;
    m_Programs[0] = glCreateProgram();
    std::string remainder, rest;
    const std::string vertexSection = ExtractSection(source, "VERTEX", remainder);
    const std::string fragmentSection = ExtractSection(remainder, "FRAGMENT", rest);
    const std::string vertexText = rest + vertexSection;
    const std::string fragmentText = PrefixShaderText(FragmentPrecision(), rest + fragmentSection);

    m_VertexShaders[0] = glCreateShader(GL_VERTEX_SHADER);
    if (!BindAttributes(m_Programs[0], vertexText, m_AttributeMask))
        return false;
    const std::string vertexCompiled = PrefixShaderText("", vertexText);
    bool ok = CompileShader(m_VertexShaders[0], vertexCompiled);
    if (!ok)
        PrintConsole("GLES20: failed to compile vertex shader:\n%s\n", vertexCompiled.c_str());
    // The fragment shader is compiled even when the vertex shader has failed, so one run logs the
    // errors of both.
    m_FragmentShaders[0] = glCreateShader(GL_FRAGMENT_SHADER);
    if (!CompileShader(m_FragmentShaders[0], fragmentText))
    {
        PrintConsole("GLES20: failed to compile fragment shader:\n%s\n", fragmentText.c_str());
        ok = false;
    }
    glAttachShader(m_Programs[0], m_VertexShaders[0]);
    glAttachShader(m_Programs[0], m_FragmentShaders[0]);
    if (!ok || !LinkProgram(m_Programs[0]))
    {
        PrintConsole("Vertex Shader:\n%s\n", ShaderSource(m_VertexShaders[0]).c_str());
        PrintConsole("Fragment Shader:\n%s\n", ShaderSource(m_FragmentShaders[0]).c_str());
        DeleteVariant(0);
        return false;
    }
    // Kept only after a successful link; GetFogVariant takes an empty fragment source to mean that
    // no variant can be made. The precision line is left out because BuildFogVariant adds it after
    // patching.
    m_VertexSource = vertexText;
    m_FragmentSource = rest + fragmentSection;
    EnumerateUniforms(m_Programs[0], m_Params[0], true, currentProgram);
    return true;
}

// Patches the kept sources for one fog mode and links them as a program of their own. On failure
// it leaves half-made objects behind, which GetFogVariant deletes.
bool GlslGpuProgramGLES20::BuildFogVariant(int variant, int32_t& currentProgram)
{
    std::string vertexText = m_VertexSource, fragmentText = m_FragmentSource;
    if (!PatchGLSLFog(vertexText, fragmentText, variant))
        return false;
    m_Programs[variant] = glCreateProgram();
    m_VertexShaders[variant] = glCreateShader(GL_VERTEX_SHADER);
    m_FragmentShaders[variant] = glCreateShader(GL_FRAGMENT_SHADER);
    uint32_t mask = 0;
    if (!BindAttributes(m_Programs[variant], vertexText, mask) ||
        !CompileShader(m_VertexShaders[variant], PrefixShaderText("", vertexText)) ||
        !CompileShader(m_FragmentShaders[variant], PrefixShaderText(FragmentPrecision(), fragmentText)))
        return false;
    // The variant takes over the attribute locations of variant 0, including those the linker
    // chose itself, so the same vertex arrays fit both programs. This has to happen before the
    // link.
    GLint attributes = 0;
    glGetProgramiv(m_Programs[0], GL_ACTIVE_ATTRIBUTES, &attributes);
    for (GLint i = 0; i < attributes; ++i)
    {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(m_Programs[0], i, sizeof(name), nullptr, &size, &type, name);
        const GLint location = glGetAttribLocation(m_Programs[0], name);
        if (location >= 0)
            glBindAttribLocation(m_Programs[variant], location, name);
    }
    glAttachShader(m_Programs[variant], m_VertexShaders[variant]);
    glAttachShader(m_Programs[variant], m_FragmentShaders[variant]);
    if (!LinkProgram(m_Programs[variant]))
        return false;
    EnumerateUniforms(m_Programs[variant], m_Params[variant], true, currentProgram);
    // -1 when the linked program does not use the uniform; ApplyGlslProgram checks for that.
    m_FogColorLocation[variant] = glGetUniformLocation(m_Programs[variant], "_ziruz_FogColor");
    m_FogParamsLocation[variant] = glGetUniformLocation(m_Programs[variant], "_ziruz_FogParams");
    return true;
}

// Gives the variant to draw with, building it on first demand. If mode 2 builds, later calls
// return 2 at once; if it fails, m_FogFailed makes them return 0 without another attempt, and the
// draw goes on without patched fog. Modes out of range also give 0.
int GlslGpuProgramGLES20::GetFogVariant(int fogMode, int32_t& currentProgram)
{
    if (fogMode <= 0 || fogMode >= kGLESFogVariantCount || m_FogFailed[fogMode] || m_FragmentSource.empty())
        return 0;
    if (m_Programs[fogMode])
        return fogMode;
    if (BuildFogVariant(fogMode, currentProgram))
        return fogMode;
    // The failed variant cannot be the bound program, since BuildFogVariant binds it only after a
    // successful link.
    DeleteVariant(fogMode);
    m_FogFailed[fogMode] = true;
    return 0;
}

// Binds the variant for the current fog mode and uploads its values. The returned variant is what
// ApplyPropertyOverrides needs to find the right locations; 0 is also returned when there is no
// program.
int GlslGpuProgramGLES20::ApplyGlslProgram(const GLESProgramInputs& inputs, int32_t& currentProgram)
{
    Prepare();
    if (!m_Programs[0])
        return 0;
    // Comes before UseProgram because building a variant binds programs and moves currentProgram.
    const int variant = GetFogVariant(inputs.fog.mode, currentProgram);
    UseProgram(currentProgram, m_Programs[variant]);
    UploadValueParams(m_Params[variant], inputs.values, inputs.properties);
    if (variant > 0)
    {
        if (m_FogColorLocation[variant] >= 0)
            glUniform4fv(m_FogColorLocation[variant], 1, inputs.fog.color);
        if (m_FogParamsLocation[variant] >= 0)
            glUniform4fv(m_FogParamsLocation[variant], 1, inputs.values.GetVector(kShaderVecFogParams));
    }
    return variant;
}

// Writes per-draw values over those from ApplyGlslProgram, so it must run after it with the same
// variant still bound. Properties the program has no matching parameter for are ignored.
void GlslGpuProgramGLES20::ApplyPropertyOverrides(int variant, const MaterialPropertyBlock& block)
{
    GpuProgramParameters& params = m_Params[variant].EnsurePrepared();
    for (const MaterialPropertyBlock::Property& property : block.GetProperties())
    {
        const float* values = block.GetValues(property);
        if (property.rows == 1)
        {
            // A float override of a wider uniform fills its first components.
            float vector[4] = {};
            std::copy_n(values, std::min<int>(property.columns, 4), vector);
            if (const GpuProgramValueParameter* param = params.FindVectorParam(property.name))
                UploadVector(param->index, param->columns, vector);
        }
        else if (property.rows * property.columns < 16)
            continue;
        else if (const GpuProgramValueParameter* param = params.FindMatrixParam(property.name))
        {
            if (param->rows == 3)
            {
                const float upper[9] = { values[0], values[1], values[2], values[4], values[5],
                                         values[6], values[8], values[9], values[10] };
                glUniformMatrix3fv(param->index, 1, GL_FALSE, upper);
            }
            else
                glUniformMatrix4fv(param->index, 1, GL_FALSE, values);
        }
    }
}

// Deletes the program alone: the shaders can be shared with other fixed-function programs, so they
// are not this object's to delete.
FixedFunctionProgramGLES20::~FixedFunctionProgramGLES20()
{
    if (program)
        glDeleteProgram(program);
}

// Links two compiled shaders and returns a new object the caller owns. The object is returned even
// without GLSL support or after a failed link, but then its program field is not set here, so
// callers must check that field and not the pointer.
FixedFunctionProgramGLES20* MakeFixedFunctionProgram(uint32_t vertexShader, uint32_t fragmentShader,
                                                     int32_t& currentProgram)
{
    FixedFunctionProgramGLES20* result = new FixedFunctionProgramGLES20();
    result->vertexShader = vertexShader;
    result->fragmentShader = fragmentShader;
    if (!gGraphicsCaps.gles20HasGLSL)
        return result;
    const GLuint program = glCreateProgram();
    for (const AttributeName& attribute : kAttributes)
        if (attribute.location < gGraphicsCaps.gles20MaxVertexAttribs)
            glBindAttribLocation(program, attribute.location, attribute.name);
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    if (!LinkProgram(program))
    {
        glDeleteProgram(program);
        return result;
    }
    result->program = program;
    UseProgram(currentProgram, program);
    for (int unit = 0; unit < 8; ++unit)
    {
        // Each sampler reads the unit in its name. With just u_sampler0 and u_sampler2 in use, the
        // second must read unit 2, whereas numbering by order would give it 1; that is why
        // EnumerateUniforms is told below to leave textures alone.
        const GLint location = glGetUniformLocation(program, ("u_sampler" + std::to_string(unit)).c_str());
        if (location >= 0)
            glUniform1i(location, unit);
    }
    EnumerateUniforms(program, result->params, false, currentProgram);
    return result;
}

// Binds first, since the uploads go to whichever program is current. The program must have linked.
void ApplyFixedFunctionProgram(FixedFunctionProgramGLES20& program, const GLESProgramInputs& inputs,
                               int32_t& currentProgram)
{
    UseProgram(currentProgram, program.program);
    UploadValueParams(program.params, inputs.values, inputs.properties);
}
