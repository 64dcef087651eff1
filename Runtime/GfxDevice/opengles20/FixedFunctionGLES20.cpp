// Transforms, the emulated fixed-function state and the upload before each draw.
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/Vector3.h"
#include "math/MathConstants.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    enum
    {
        kWorldDirty = 1,
        kViewDirty = 2,
        kProjectionDirty = 4
    };

    struct TextureCombinersGLES20
    {
        int32_t count;
        GfxTextureStage stages[kGLES20MaxTexUnits];
    };

    void CopyColor(float* out, const float* in, float alpha)
    {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = alpha;
    }

    Vector3f RotateByView(const Matrix4x4f& view, const float* v)
    {
        return view.MultiplyVector3(Vector3f(v[0], v[1], v[2]));
    }

    // Length of the first column, taken as the scale of the whole matrix, which holds when the
    // axes are scaled alike.
    float ColumnLength(const Matrix4x4f& m) { return std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]); }

    Matrix4x4f WithoutTranslation(Matrix4x4f m)
    {
        // Elements 12 to 14 are the translation in this column-major layout. m is a copy, so the
        // caller's matrix stays whole.
        m[12] = m[13] = m[14] = 0.0f;
        return m;
    }

    // Program with a single colour for passes whose own program failed.
    const char* const kErrorProgramSource = "#ifdef VERTEX\n"
                                            "uniform highp mat4 glstate_matrix_mvp;\n"
                                            "attribute highp vec4 _glesVertex;\n"
                                            "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                            "#endif\n"
                                            "#ifdef FRAGMENT\n"
                                            "void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n"
                                            "#endif\n";
}

void GfxDeviceGLES20::SetWorldMatrix(const float m[16])
{
    std::memcpy(m_State.world.GetPtr(), m, sizeof(float) * 16);
    m_State.dirtyMatrices |= kWorldDirty;
}

// Also resets the world matrix to identity, so a caller sets the view first and the world after
// it.
void GfxDeviceGLES20::SetViewMatrix(const float m[16])
{
    std::memcpy(m_State.view.GetPtr(), m, sizeof(float) * 16);
    m_State.dirtyMatrices |= kViewDirty;
    SetWorldMatrix(Matrix4x4f::identity.GetPtr());
}

void GfxDeviceGLES20::SetProjectionMatrix(const float m[16])
{
    std::memcpy(m_State.projection.GetPtr(), m, sizeof(float) * 16);
    m_State.dirtyMatrices |= kProjectionDirty;
}

// Rebuilds view * world only after either has changed and keeps it in m_State.worldView. The
// upload functions read that member directly, so this must run before them, as BeforeDrawCall
// does.
void GfxDeviceGLES20::GetWorldViewMatrix(float out[16])
{
    if (m_State.dirtyMatrices & (kWorldDirty | kViewDirty))
    {
        m_State.worldView = m_State.view;
        m_State.worldView *= m_State.world;
        m_State.dirtyMatrices &= ~(kWorldDirty | kViewDirty);
    }
    std::memcpy(out, m_State.worldView.GetPtr(), sizeof(float) * 16);
}

void GfxDeviceGLES20::SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial)
{
    m_State.lighting = on;
    m_State.separateSpecular = separateSpecular;
    m_State.colorMaterial = colorMaterial;
}

// Only diffuse keeps its alpha; the others are stored with 1. Shininess is clamped to 0..1 and
// then scaled, so 0.5 becomes 64 and 3 becomes 128.
void GfxDeviceGLES20::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emissive[4], float shininess)
{
    CopyColor(m_State.matAmbient, ambient, 1.0f);
    CopyColor(m_State.matDiffuse, diffuse, diffuse[3]);
    CopyColor(m_State.matSpecular, specular, 1.0f);
    CopyColor(m_State.matEmissive, emissive, 1.0f);
    m_State.matShininess = std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
}

void GfxDeviceGLES20::SetColor(const float color[4])
{
    std::copy_n(color, 4, m_State.ffColor);
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

// Sets the number of lights and blanks the slots from there up to four. With a start of 2, slots 2
// and 3 turn black, which matters because BuildFixedFunctionKey may round the count up past the
// lights in use. A negative start blanks from slot 0.
void GfxDeviceGLES20::DisableLights(int32_t startIndex)
{
    m_State.lightCount = std::min(startIndex, gGraphicsCaps.maxLights);
    for (int i = std::max(m_State.lightCount, 0); i < 4; ++i)
    {
        m_BuiltinParamValues.SetVector(kShaderVecLightColor0 + i, 0, 0, 0, 0);
        m_BuiltinParamValues.SetVector(kShaderVecLightPosition0 + i, 0, 0, 1, 0);
    }
}

// Stores the light in eye space using the view matrix of the moment, so SetViewMatrix must come
// first. The number of lights is left to DisableLights, and an index outside 0..3 is ignored.
void GfxDeviceGLES20::SetLight(int32_t index, const GfxVertexLight& light)
{
    if (index < 0 || index > 3)
        return;
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    const Matrix4x4f& view = m_State.view;
    m_State.lightTypes[index] = light.type;
    if (light.spotAngle > 0.0f)
    {
        const Vector3f d = RotateByView(view, light.spotDirection);
        values.SetVector(kShaderVecLightSpotDirection0 + index, -d.x, -d.y, -d.z, 0);
    }
    else
        values.SetVector(kShaderVecLightSpotDirection0 + index, 0, 0, 1, 0);
    if (light.type == kLightDirectional)
    {
        const Vector3f d = RotateByView(view, light.position);
        // The stored direction is negated, and w = 0 marks it as a direction, where the positions
        // below carry w = 1.
        values.SetVector(kShaderVecLightPosition0 + index, -d.x, -d.y, -d.z, 0);
    }
    else
    {
        const Vector3f p = view.MultiplyPoint3(Vector3f(light.position[0], light.position[1], light.position[2]));
        values.SetVector(kShaderVecLightPosition0 + index, p.x, p.y, p.z, 1);
    }
    values.SetVector(kShaderVecLightColor0 + index, light.color);
    if (light.spotAngle > 0.0f)
    {
        // A 90 degree cone gives cosHalf = cos 45 = 0.707. With cos 22.5 = 0.924 the difference is
        // 0.217 and its reciprocal about 4.61, the slope from the cone's edge to half that angle.
        // A difference of zero gives 1 instead of a division by zero.
        const float radians = light.spotAngle / 360.0f * 2.0f * kPI;
        const float cosHalf = std::cos(radians / 2.0f);
        const float difference = std::cos(radians / 4.0f) - cosHalf;
        values.SetVector(kShaderVecLightAtten0 + index, cosHalf, difference != 0.0f ? 1.0f / difference : 1.0f,
                         light.quadAtten, 0);
    }
    else
        values.SetVector(kShaderVecLightAtten0 + index, -1, 1, light.quadAtten, 0);
}

void GfxDeviceGLES20::SetAmbient(const float color[4])
{
    std::copy_n(color, 4, m_State.ambient);
    m_BuiltinParamValues.SetVector(kShaderVecLightModelAmbient, color);
}

void GfxDeviceGLES20::EnableFog(const GfxFogParams& fog) { m_FogParams = fog; }

void GfxDeviceGLES20::DisableFog()
{
    if (m_FogParams.mode == 0)
        return;
    m_FogParams.mode = 0;
    m_FogParams.density = 0.0f;
}

// Copies the stages, so the caller's array may go once this returns. Null reports a count that
// does not fit the units or the vertex attributes, and SetTextureCombiners ignores a null handle.
// The caller frees the result with DeleteTextureCombiners.
TextureCombinersHandle GfxDeviceGLES20::CreateTextureCombiners(int32_t count, const GfxTextureStage* stages,
                                                               const ZudiziDer::PropertySheet*)
{
    if (count < 0 || count > kGLES20MaxTexUnits || count + 3 >= gGraphicsCaps.gles20MaxVertexAttribs)
        return nullptr;
    TextureCombinersGLES20* combiners = new TextureCombinersGLES20();
    combiners->count = count;
    std::copy_n(stages, count, combiners->stages);
    return combiners;
}

void GfxDeviceGLES20::DeleteTextureCombiners(TextureCombinersHandle& combiners)
{
    delete static_cast<TextureCombinersGLES20*>(combiners);
    combiners = nullptr;
}

void GfxDeviceGLES20::SetTextureCombiners(TextureCombinersHandle handle, const ZudiziDer::PropertySheet* properties)
{
    if (handle == nullptr)
        return;
    const TextureCombinersGLES20& combiners = *static_cast<const TextureCombinersGLES20*>(handle);
    const int count = std::min(combiners.count, gGraphicsCaps.maxTexUnits);
    m_State.textureCount = count;
    for (int i = 0; i < count; ++i)
    {
        const GfxTextureStage& stage = combiners.stages[i];
        TextureUnitStateGLES20& unit = m_State.textures[i];
        // Index -1 means that the stage carries its texture and colour itself. Otherwise they come
        // from the property sheet, and the colour is evaluated now, so a later change to the sheet
        // needs another call.
        if (stage.textureName.index == -1)
        {
            SetTexture(i, stage.texture, stage.dimension);
            std::copy_n(stage.constantColor, 4, unit.constantColor);
        }
        else
        {
            ZudiziDer::ApplyTexEnvForStage(properties, stage.textureName, stage.matrixName, i);
            const ZudiziDer::Vector4 color = stage.constantColorRef.Evaluate(properties);
            const float components[4] = { color.x, color.y, color.z, color.w };
            std::copy_n(components, 4, unit.constantColor);
        }
        unit.combColor = stage.combinerColor;
        unit.combAlpha = stage.combinerAlpha;
    }
    // A count of 3 gives binary 1000 - 1 = 111, so units 3 and up no longer ask for positions or
    // normals.
    const uint32_t used = (1u << count) - 1;
    m_State.positionTexGen &= used;
    m_State.normalTexGen &= used;
    // Without a vertex program the next BeforeDrawCall takes the fixed-function path, which reads
    // the records filled above.
    m_State.vertexProgram = nullptr;
    ActivateTextureUnit(0);
}

// Mirrors one unit's flags in the two masks, which lets the AnyUnit queries answer without a loop.
void GfxDeviceGLES20::UpdateTexGenMasks(int32_t unit)
{
    const TextureUnitStateGLES20& record = m_State.textures[unit];
    const uint32_t bit = 1u << unit;
    m_State.positionTexGen &= ~bit;
    m_State.normalTexGen &= ~bit;
    if (record.needsPosition)
        m_State.positionTexGen |= bit;
    if (record.needsNormal)
        m_State.normalTexGen |= bit;
}

void GfxDeviceGLES20::SetTextureTransform(int32_t unit, int32_t, int32_t texGen, bool identity, const float m[16])
{
    if (unit < 0 || unit >= kGLES20MaxTexUnits)
        return;
    TextureUnitStateGLES20& record = m_State.textures[unit];
    record.texGen = texGen;
    // Object and eye-linear coordinates are made from the position, the sphere and cube modes from
    // the normal.
    record.needsPosition = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    record.needsNormal = texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
    record.identityMatrix = identity;
    record.matrix = identity ? Matrix4x4f::identity : Matrix4x4f(m);
    UpdateTexGenMasks(unit);
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGen(int32_t unit) const
{
    // Generated coordinates are asked for only on the fixed-function path and only for units in
    // use; a vertex program makes its own.
    if (unit < 0 || unit >= m_State.textureCount || m_State.vertexProgram != nullptr)
        return false;
    return m_State.textures[unit].needsPosition;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGen(int32_t unit) const
{
    if (unit < 0 || unit >= m_State.textureCount || m_State.vertexProgram != nullptr)
        return false;
    return m_State.textures[unit].needsNormal;
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGenAnyUnit() const
{
    return m_State.positionTexGen != 0 && m_State.vertexProgram == nullptr;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGenAnyUnit() const
{
    return m_State.normalTexGen != 0 && m_State.vertexProgram == nullptr;
}

void GfxDeviceGLES20::SetShaders(GpuProgram* vertex, GpuProgram*, const ZudiziDer::PropertySheet* properties)
{
    // The sheet is kept by address and read at the draw, so it must live until then.
    m_State.properties = properties;
    // Anything but a GLSL program, null included, leads to the fixed-function path at the next
    // draw.
    m_State.vertexProgram = vertex != nullptr && vertex->GetKind() == kGpuProgramGLSL
                                ? static_cast<GlslGpuProgramGLES20*>(vertex)
                                : nullptr;
}

// Reduces the current state to the key under which generated shaders are stored. With lighting off
// the light fields keep their defaults, so states that differ only in lights share one program.
FixedFunctionStateGLES20 GfxDeviceGLES20::BuildFixedFunctionKey() const
{
    FixedFunctionStateGLES20 key;
    if (m_State.lighting)
    {
        bool directionalOnly = true;
        for (int i = 0; i < m_State.lightCount; ++i)
            directionalOnly = directionalOnly && m_State.lightTypes[i] == kLightDirectional;
        key.lightingEnabled = true;
        key.onlyDirectionalLights = directionalOnly;
        const int count = std::max(m_State.lightCount, 0);
        // Purely directional lights keep their exact number, so 3 stay 3. Otherwise the count is
        // rounded up to a multiple of four: 1 light gives (1 + 3) / 4 * 4 = 4, the same as 4
        // lights, which keeps the number of programs down.
        key.lightCount = static_cast<uint8_t>(directionalOnly ? count : (count + 3) / 4 * 4);
        key.specularEnabled = m_State.separateSpecular;
        if (m_State.colorMaterial == 1)
            key.useVertexColorAsEmission = true;
        else if (m_State.colorMaterial == 2)
            key.useVertexColorAsAmbientAndDiffuse = true;
        else if (m_State.colorMaterial != 0)
            ErrorStringAt("Unsupported color material mode", __FILE__, __LINE__);
    }
    key.useUniformInsteadOfVertexColor = !m_State.vertexColorPresent;
    key.texUnitCount = m_State.textureCount;
    for (int i = 0; i < m_State.textureCount; ++i)
    {
        const TextureUnitStateGLES20& unit = m_State.textures[i];
        key.texUnitCube[i] = unit.dimension == kTexDimCUBE;
        key.texUnitCombColor[i] = unit.combColor;
        key.texUnitCombAlpha[i] = unit.combAlpha;
        key.texUnitGen[i] = std::max(unit.texGen, 0);
    }
    key.fogMode = static_cast<int8_t>(std::max(m_FogParams.mode, 0));
    const int32_t alphaTest = m_State.alphaTest;
    key.alphaTest = static_cast<int8_t>(alphaTest <= kFuncNever || alphaTest == kFuncAlways ? 0 : alphaTest);
    return key;
}

// Looks for a linked program first, then for each shader, and makes only what is missing, so the
// first draw with a new key may pay for compiling. The reference points at an object owned by
// m_Programs and holds until DeleteGeneratedPrograms.
FixedFunctionProgramGLES20& GfxDeviceGLES20::GetFixedFunctionProgram(const FixedFunctionStateGLES20& key)
{
    auto found = m_Programs.find(key);
    if (found != m_Programs.end())
        return *found->second;
    auto vertex = m_VertexShaders.find(key);
    if (vertex == m_VertexShaders.end())
    {
        const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
        CompileShader(shader, GenerateVertexShaderSource(key));
        vertex = m_VertexShaders.emplace(key, shader).first;
    }
    auto fragment = m_FragmentShaders.find(key);
    if (fragment == m_FragmentShaders.end())
    {
        const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
        CompileShader(shader, GenerateFragmentShaderSource(key));
        fragment = m_FragmentShaders.emplace(key, shader).first;
    }
    std::unique_ptr<FixedFunctionProgramGLES20> program(
        MakeFixedFunctionProgram(vertex->second, fragment->second, m_State.program));
    return *m_Programs.emplace(key, std::move(program)).first->second;
}

void GfxDeviceGLES20::DeleteGeneratedPrograms()
{
    for (auto& entry : m_VertexShaders)
        glDeleteShader(entry.second);
    for (auto& entry : m_FragmentShaders)
        glDeleteShader(entry.second);
    m_VertexShaders.clear();
    m_FragmentShaders.clear();
    m_Programs.clear();
    m_ErrorProgram.reset();
    // GL may reuse the names of deleted programs, so a remembered one could match a new program by
    // chance and its binding would be skipped.
    m_State.program = -1;
}

void GfxDeviceGLES20::ApplyBuiltinValues()
{
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    if (m_State.lighting)
    {
        values.SetVector(kShaderVecFrontMatEmission, m_State.matEmissive);
        values.SetVector(kShaderVecFrontMatAmbient, m_State.matAmbient);
        values.SetVector(kShaderVecFrontMatDiffuse, m_State.matDiffuse);
        values.SetVector(kShaderVecFrontMatSpecular, m_State.matSpecular);
        const float shininess = m_State.matShininess;
        values.SetVector(kShaderVecFrontMatShininess, shininess, shininess, shininess, shininess);
    }
    if (m_FogParams.mode >= 1)
    {
        values.SetVector(kShaderVecFogColor, m_FogParams.color);
        const float range = m_FogParams.end - m_FogParams.start;
        // With start 10 and end 50 the last two values are -1 / 40 = -0.025 and 50 / 40 = 1.25, so
        // distance * -0.025 + 1.25 runs from 1 at 10 to 0 at 50. When start and end nearly meet,
        // both values are 0 and nothing is divided.
        const bool linear = m_FogParams.mode == 1 && std::fabs(range) > 0.0001f;
        values.SetVector(kShaderVecFogParams, m_FogParams.density * 1.2011224f, m_FogParams.density * 1.442695f,
                         linear ? -1.0f / range : 0.0f, linear ? m_FogParams.end / range : 0.0f);
    }
    const float alphaRef = m_State.alphaValue;
    values.SetVector(kShaderVecAlphaTestRef, alphaRef, alphaRef, alphaRef, alphaRef);
}

// Stands in for a pass whose program cannot be used. It is made at first need and kept until
// DeleteGeneratedPrograms. Its source reads only a built-in matrix, so no property sheet is
// passed.
void GfxDeviceGLES20::ApplyErrorProgram()
{
    if (!m_ErrorProgram)
    {
        m_ErrorProgram = std::make_unique<GlslGpuProgramGLES20>(kErrorProgramSource);
        m_State.program = -1;
    }
    m_ErrorProgram->ApplyGlslProgram({ m_BuiltinParamValues, m_FogParams, nullptr }, m_State.program);
    UploadMatrices(m_ErrorProgram->GetParams(0).GetBuiltinMatrixBindings());
}

// Refreshes the matrices and built-in values first, since the paths below depend on them. It then
// applies the generated program, the error program or the pass's own program, and uploads the
// matrices that program has locations for.
void GfxDeviceGLES20::BeforeDrawCall(bool)
{
    float worldView[16];
    // Called to bring m_State.worldView up to date; the local copy itself is not read.
    GetWorldViewMatrix(worldView);
    ApplyBuiltinValues();
    const GLESProgramInputs inputs = { m_BuiltinParamValues, m_FogParams, m_State.properties };
    if (m_State.vertexProgram == nullptr)
    {
        m_BuiltinParamValues.SetVector(kShaderVecFFColor, m_State.ffColor);
        for (int i = 0; i < m_State.textureCount; ++i)
            m_BuiltinParamValues.SetVector(kShaderVecTextureEnvColor0 + i, m_State.textures[i].constantColor);
        FixedFunctionProgramGLES20& program = GetFixedFunctionProgram(BuildFixedFunctionKey());
        ApplyFixedFunctionProgram(program, inputs, m_State.program);
        UploadMatrices(program.params.GetBuiltinMatrixBindings());
    }
    else if (!m_State.vertexProgram->IsSupported() || m_State.vertexProgram->GetProgram(0) == 0)
        ApplyErrorProgram();
    else
    {
        const int variant = m_State.vertexProgram->ApplyGlslProgram(inputs, m_State.program);
        UploadMatrices(m_State.vertexProgram->GetParams(variant).GetBuiltinMatrixBindings());
        BindProgramTextures(m_State.vertexProgram->GetParams(variant));
        // Overrides go last, over the values just set. They are emptied below whichever path was
        // taken, so they count for one draw only.
        if (!m_State.propertyOverrides.IsEmpty())
            m_State.vertexProgram->ApplyPropertyOverrides(variant, m_State.propertyOverrides);
    }
    m_State.propertyOverrides.Clear();
}

void GfxDeviceGLES20::BindProgramTextures(const GpuProgramParameters& params)
{
    // The program's samplers were given units 0, 1, ... in the order of its texture list.
    const std::vector<GpuProgramTextureParameter>& textures = params.GetTextureParams();
    for (size_t unit = 0; unit < textures.size(); ++unit)
        ZudiziDer::ResolveTexEnv(m_State.properties, textures[unit].name, textures[unit].dimension)
            ->ApplyBinding(static_cast<int32_t>(unit), m_State.properties);
    ActivateTextureUnit(0);
}

void GfxDeviceGLES20::UploadTextureMatrix(int32_t unit, int32_t location)
{
    // A program may ask for the matrix of a unit that no stage set up; it gets identity rather
    // than a leftover record.
    if (unit >= m_State.textureCount)
    {
        glUniformMatrix4fv(location, 1, GL_FALSE, Matrix4x4f::identity.GetPtr());
        return;
    }
    const TextureUnitStateGLES20& record = m_State.textures[unit];
    Matrix4x4f m = Matrix4x4f::identity;
    switch (std::max(record.texGen, 0))
    {
    case kTexGenDisabled:
    case kTexGenObject: m = record.identityMatrix ? Matrix4x4f::identity : record.matrix; break;
    case kTexGenEyeLinear:
        // Applied right to left: the position goes to eye space first, then through the unit's
        // matrix.
        m = record.matrix;
        m *= m_State.worldView;
        break;
    case kTexGenSphereMap: {
        // With a world-view scale of 2, s is 0.25: a unit normal along eye x comes out 2 long, is
        // scaled to 0.5 and shifted by 0.5 to 1, while its opposite lands on 0. Normals thus map
        // to 0..1 at any uniform scale.
        const float s = 0.5f / ColumnLength(m_State.worldView);
        Matrix4x4f scaleBias = Matrix4x4f::identity;
        scaleBias.SetScale(Vector3f(s, s, 0.0f));
        scaleBias[12] = scaleBias[13] = 0.5f;
        m = record.matrix;
        m *= scaleBias;
        m *= WithoutTranslation(m_State.worldView);
        break;
    }
    case kTexGenCubeReflect:
    case kTexGenCubeNormal: {
        const float s = 1.0f / ColumnLength(m_State.world);
        // Normals must not be moved, so the translation goes. The world scale is divided out as
        // well: a scale of 4 gives s = 0.25, and unit normals stay of unit length as long as the
        // view adds no scale.
        m = WithoutTranslation(m_State.worldView);
        m.Scale(Vector3f(s, s, s));
        break;
    }
    default: ErrorStringAt("Unknown TexGen mode " + std::to_string(record.texGen), __FILE__, __LINE__); break;
    }
    glUniformMatrix4fv(location, 1, GL_FALSE, m.GetPtr());
}

// Derives each matrix from the current state and sends only those the program has a location for.
// m_State.worldView must be up to date.
void GfxDeviceGLES20::UploadMatrices(const BuiltinMatrixBindings& bindings)
{
    const Matrix4x4f& worldView = m_State.worldView;
    const float scale = m_State.normalization == 2 ? m_BuiltinParamValues.GetVector(kShaderVecScale)[3] : 1.0f;
    for (int index = 0; index < kShaderMatCount; ++index)
    {
        const int32_t location = bindings.matrices[index].location;
        if (location < 0)
            continue;
        Matrix4x4f m;
        switch (index)
        {
        case kShaderMatMVP:
            m = m_State.projection;
            m *= worldView;
            break;
        case kShaderMatModelView: m = worldView; break;
        case kShaderMatWorld: m = m_State.world; break;
        case kShaderMatProj: m = m_State.projection; break;
        case kShaderMatInvWorld: {
            // Works on a copy and scales just the three axis columns, leaving the translation in
            // 12 to 14 as it was.
            Matrix4x4f world = m_State.world;
            for (int i : { 0, 1, 2, 4, 5, 6, 8, 9, 10 })
                world[i] *= scale;
            world.Invert_Full(&m);
            break;
        }
        case kShaderMatTransMV:
            m = worldView;
            m.Transpose();
            break;
        case kShaderMatInvTransMV:
            worldView.Invert_Full(&m);
            m.Transpose();
            break;
        case kShaderMatNormalMatrix: {
            // Packs the three axes into nine floats, passing over elements 3 and 7 of the 4x4
            // layout. They need the 3x3 call, so the continue skips the 4x4 upload at the end of
            // the loop.
            const float* w = worldView.GetPtr();
            const float normal[9] = { w[0] * scale, w[1] * scale, w[2] * scale, w[4] * scale, w[5] * scale,
                                      w[6] * scale, w[8] * scale, w[9] * scale, w[10] * scale };
            glUniformMatrix3fv(location, 1, GL_FALSE, normal);
            continue;
        }
        // The remaining indices are texture matrices, counted from kShaderMatTexture0, so the
        // difference is the unit. The called function uploads them itself.
        default: UploadTextureMatrix(index - kShaderMatTexture0, location); continue;
        }
        glUniformMatrix4fv(location, 1, GL_FALSE, m.GetPtr());
    }
}
