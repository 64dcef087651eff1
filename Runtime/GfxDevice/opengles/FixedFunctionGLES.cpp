// Transforms, lights, material and fog on the 1.1 matrix stacks and fixed-function state, and
// coordinate generation emulated with texture matrices loaded before each draw.
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES/gl.h>
#include <algorithm>
#include <cmath>

namespace
{
    const char kFixedFunctionGLESFile[] = "Runtime/GfxDevice/opengles/FixedFunctionGLES.cpp";
    // Indexed by the engine's fog mode, clamped to 0-3. They are floats because glFogf takes the
    // mode as one.
    const GLfloat kFogModes[4] = { GL_LINEAR, GL_LINEAR, GL_EXP, GL_EXP2 };

    bool SameColor(const float a[4], const float b[4]) { return std::equal(a, a + 4, b); }

    // Sends (r, g, b, 1) or all four components, when they differ from the cache.
    void SendMaterial(GLenum name, const float value[4], float cache[4], bool withAlpha)
    {
        // With lighting on, GL takes the vertex's alpha from the diffuse material alone, so only
        // diffuse is sent with its own alpha.
        const float sent[4] = { value[0], value[1], value[2], withAlpha ? value[3] : 1.0f };
        if (SameColor(sent, cache))
            return;
        glMaterialfv(GL_FRONT_AND_BACK, name, sent);
        std::copy_n(sent, 4, cache);
    }

    // -1 lies outside the normal colour range, so the next SendMaterial finds a difference and
    // sends.
    void Invalidate(float color[4]) { std::fill_n(color, 4, -1.0f); }
}

// Loads view * world into the current matrix stack without selecting it. This works because the
// methods that switch to another stack put GL_MODELVIEW back before they return.
void GfxDeviceGLES::SetWorldMatrix(const float m[16])
{
    m_State.world = Matrix4x4f(m);
    Matrix4x4f worldView = m_State.view;
    worldView *= m_State.world;
    glLoadMatrixf(worldView.GetPtr());
}

// Also resets the world matrix to identity, so the view has to be set before the world. GL then
// holds just the view, which matches view * identity.
void GfxDeviceGLES::SetViewMatrix(const float m[16])
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m);
    m_State.world = Matrix4x4f::identity;
    m_State.view = Matrix4x4f(m);
}

void GfxDeviceGLES::SetProjectionMatrix(const float m[16])
{
    m_State.projection = Matrix4x4f(m);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m);
    // SetWorldMatrix loads without choosing a stack and would overwrite the projection if this
    // were left out.
    glMatrixMode(GL_MODELVIEW);
}

// Reads the matrix back from GL, so it returns whatever the modelview stack holds now.
void GfxDeviceGLES::GetWorldViewMatrix(float out[16]) { glGetFloatv(GL_MODELVIEW_MATRIX, out); }

// Recomputes one unit's bit in both masks from its record; unit 2 owns bit 4. It has to run after
// each change to enabled, needsPosition or needsNormal, or the two queries below answer from old
// state.
void GfxDeviceGLES::UpdateTexGenMasks(int32_t unit)
{
    const TextureUnitStateGLES& record = m_State.textures[unit];
    const uint32_t bit = 1u << unit;
    m_State.positionTexGen &= ~bit;
    m_State.normalTexGen &= ~bit;
    if (record.enabled && record.needsPosition)
        m_State.positionTexGen |= bit;
    if (record.enabled && record.needsNormal)
        m_State.normalTexGen |= bit;
}

// Only records the request. The matrix is loaded by BeforeDrawCall, because some generation modes
// also depend on the world and view matrices in force at the draw. When identity is true, m is not
// read.
void GfxDeviceGLES::SetTextureTransform(int32_t unit, int32_t, int32_t texGen, bool identity, const float m[16])
{
    if (unit < 0 || unit >= kGLESMaxTexUnits)
        return;
    TextureUnitStateGLES& record = m_State.textures[unit];
    // The 1.1 texture matrix can only transform the coordinates it is given. Object and eye-linear
    // modes therefore need the positions fed in as coordinates, and sphere mapping needs the
    // normals.
    record.needsPosition = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    record.needsNormal = texGen == kTexGenSphereMap;
    record.texGen = texGen;
    record.matrix = identity ? Matrix4x4f::identity : Matrix4x4f(m);
    // identityLoaded stays as it is, because it describes the matrix GL holds and nothing has been
    // loaded yet.
    record.identityMatrix = identity;
    UpdateTexGenMasks(unit);
}

bool GfxDeviceGLES::IsPositionRequiredForTexGen(int32_t unit) const
{
    // The range test comes before the shift, which is undefined for a negative count, so an
    // unknown unit simply answers false.
    return unit >= 0 && unit < kGLESMaxTexUnits && (m_State.positionTexGen & (1u << unit)) != 0;
}

bool GfxDeviceGLES::IsNormalRequiredForTexGen(int32_t unit) const
{
    return unit >= 0 && unit < kGLESMaxTexUnits && (m_State.normalTexGen & (1u << unit)) != 0;
}

// Brings the texture matrices of the enabled units up to date. It must run after the transforms
// and texture settings of a draw, since it combines them.
void GfxDeviceGLES::BeforeDrawCall(bool)
{
    const int units = std::min<int>(gGraphicsCaps.maxTexUnits, kGLESMaxTexUnits);
    bool textureMode = false;
    for (int i = 0; i < units; ++i)
    {
        TextureUnitStateGLES& unit = m_State.textures[i];
        if (!unit.enabled)
            continue;
        const int texGen = unit.texGen;
        if (texGen == kTexGenDisabled || texGen == kTexGenObject || texGen == -1)
        {
            // Only an identity already in GL can be skipped. Other matrices are loaded again for
            // each draw, as no copy of the loaded one is kept to compare with.
            if (unit.identityMatrix && unit.identityLoaded)
                continue;
            ActivateTextureUnit(i);
            glMatrixMode(GL_TEXTURE);
            textureMode = true;
            if (unit.identityMatrix)
                glLoadIdentity();
            else
                glLoadMatrixf(unit.matrix.GetPtr());
            unit.identityLoaded = unit.identityMatrix;
            continue;
        }
        // The generated matrix replaces whatever identity GL held, so a later return to identity
        // must load it again.
        unit.identityLoaded = false;
        Matrix4x4f worldView = m_State.view;
        worldView *= m_State.world;
        if (texGen == kTexGenSphereMap)
        {
            // Normals come in as coordinates: into eye space, then from [-1, 1] to [0, 1].
            worldView[12] = worldView[13] = worldView[14] = 0.0f;
            const float length =
                std::sqrt(worldView[0] * worldView[0] + worldView[1] * worldView[1] + worldView[2] * worldView[2]);
            // Undoes the object's scale, measured on the first column and so taken to be uniform.
            // At scale 2 a unit normal becomes 2 long in eye space; s = 0.25 brings it to 0.5, and
            // the offset of 0.5 puts it within 0 to 1. A zero column avoids the division.
            const float s = length > 0.0f ? 0.5f / length : 0.5f;
            Matrix4x4f scale = Matrix4x4f::identity;
            scale[0] = scale[5] = s;
            scale[10] = 0.0f;
            scale[12] = scale[13] = 0.5f;
            scale *= worldView;
            // The unit's own matrix goes on the left, so it acts last, on coordinates already
            // mapped to 0 to 1.
            Matrix4x4f result = unit.matrix;
            result *= scale;
            ActivateTextureUnit(i);
            glMatrixMode(GL_TEXTURE);
            textureMode = true;
            glLoadMatrixf(result.GetPtr());
        }
        else if (texGen == kTexGenEyeLinear)
        {
            // Positions go to eye space first and then through the unit's own matrix.
            Matrix4x4f result = unit.matrix;
            result *= worldView;
            ActivateTextureUnit(i);
            glMatrixMode(GL_TEXTURE);
            textureMode = true;
            glLoadMatrixf(result.GetPtr());
        }
        else if (texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal)
        {
            ActivateTextureUnit(i);
            glMatrixMode(GL_TEXTURE);
            textureMode = true;
            glLoadIdentity();
            ErrorStringAt("TexGen cube modes are not supported by OpenGLES!", kFixedFunctionGLESFile, __LINE__);
        }
    }
    // Restores the stack that SetWorldMatrix expects, and only if some unit switched away from it.
    if (textureMode)
        glMatrixMode(GL_MODELVIEW);
}

// Ignores its second argument. Lighting and colour material are cached separately, so a change in
// one does not resend the other.
void GfxDeviceGLES::SetFFLighting(bool on, bool, int32_t colorMaterial)
{
    const int32_t lighting = on ? 1 : 0;
    if (lighting != m_State.lighting)
    {
        on ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
        m_State.lighting = lighting;
    }
    if (colorMaterial == m_State.colorMaterial)
        return;
    if (colorMaterial != 0 && colorMaterial != 2)
        ErrorStringAt("Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!",
                      kFixedFunctionGLESFile, __LINE__);
    if (colorMaterial != 0)
        glEnable(GL_COLOR_MATERIAL);
    else
    {
        // GL keeps the last vertex colour it tracked as the material when tracking stops, so the
        // cached ambient and diffuse no longer hold and must be sent again.
        glDisable(GL_COLOR_MATERIAL);
        Invalidate(m_State.matAmbient);
        Invalidate(m_State.matDiffuse);
    }
    m_State.colorMaterial = colorMaterial;
}

void GfxDeviceGLES::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                const float emissive[4], float shininess)
{
    SendMaterial(GL_AMBIENT, ambient, m_State.matAmbient, false);
    SendMaterial(GL_DIFFUSE, diffuse, m_State.matDiffuse, true);
    SendMaterial(GL_SPECULAR, specular, m_State.matSpecular, false);
    SendMaterial(GL_EMISSION, emissive, m_State.matEmissive, false);
    if (shininess != m_State.matShininess)
    {
        m_State.matShininess = shininess;
        // The engine's shininess of 0 to 1 becomes GL's exponent of 0 to 128, so 0.5 is sent as
        // 64. The cache keeps the value as requested, before the clamp.
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(shininess, 0.0f, 1.0f) * 128.0f);
    }
    // Colour material overwrites what it tracks at every vertex, so the cache no longer knows it.
    if (m_State.colorMaterial == 1)
        Invalidate(m_State.matEmissive);
    else if (m_State.colorMaterial == 0 || m_State.colorMaterial == 2)
    {
        Invalidate(m_State.matAmbient);
        Invalidate(m_State.matDiffuse);
    }
}

void GfxDeviceGLES::SetAmbient(const float color[4])
{
    if (SameColor(color, m_State.ambient))
        return;
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, color);
    std::copy_n(color, 4, m_State.ambient);
}

// Position and spot direction are sent on every call, because GL transforms them by the modelview
// matrix current at that moment: equal numbers mean another place once the camera has moved. That
// matrix must therefore be right before the call.
void GfxDeviceGLES::SetLight(int32_t index, const GfxVertexLight& light)
{
    if (index < 0 || index >= kGLESMaxLights)
        return;
    LightStateGLES& record = m_State.lights[index];
    const GLenum name = GL_LIGHT0 + GLenum(index);
    if (record.enabled != 1)
    {
        glEnable(name);
        record.enabled = 1;
    }
    // GL points a directional light towards the light; the engine gives the way it travels.
    const float* p = light.position;
    // GL reads w = 0 as a direction and w = 1 as a point. Light travelling along (0, -1, 0) is
    // sent as (0, 1, 0, 0).
    const bool directional = light.type == kLightDirectional;
    const float position[4] = { directional ? -p[0] : p[0], directional ? -p[1] : p[1], directional ? -p[2] : p[2],
                                directional ? 0.0f : 1.0f };
    glLightfv(name, GL_POSITION, position);
    const bool spot = light.spotAngle > 0.0f;
    if (spot)
        glLightfv(name, GL_SPOT_DIRECTION, light.spotDirection);
    glLightfv(name, GL_DIFFUSE, light.color);
    glLightfv(name, GL_SPECULAR, light.color);
    const float black[4] = { 0, 0, 0, 0 };
    glLightfv(name, GL_AMBIENT, black);
    // With a constant term of 1 and no linear term sent, the light falls off as 1 / (1 + q * d *
    // d): for q = 0.25 at distance 2 it is halved.
    if (light.quadAtten != record.quadAtten)
    {
        glLightf(name, GL_CONSTANT_ATTENUATION, 1.0f);
        glLightf(name, GL_QUADRATIC_ATTENUATION, light.quadAtten);
        record.quadAtten = light.quadAtten;
    }
    // The engine gives the full cone and GL wants half of it: 60 degrees becomes a cutoff of 30
    // with an exponent of 18 - 6 = 12, so wider cones have softer falloff. A cutoff of 180 is GL's
    // value for no cone at all.
    if (light.spotAngle != record.spotAngle)
    {
        if (!spot)
            glLightf(name, GL_SPOT_CUTOFF, 180.0f);
        else
        {
            glLightf(name, GL_SPOT_CUTOFF, light.spotAngle * 0.5f);
            glLightf(name, GL_SPOT_EXPONENT, 18.0f - light.spotAngle * 0.1f);
        }
        record.spotAngle = light.spotAngle;
    }
}

// Turns off the lights from startIndex up to the smaller of the hardware's and the record's
// limits. Lights in the unknown state, -1, are turned off too; only those known to be off are
// skipped.
void GfxDeviceGLES::DisableLights(int32_t startIndex)
{
    const float black[4] = { 0, 0, 0, 0 };
    const int count = std::min(gGraphicsCaps.maxLights, int(kGLESMaxLights));
    for (int i = std::max(startIndex, 0); i < count; ++i)
    {
        LightStateGLES& record = m_State.lights[i];
        if (record.enabled == 0)
            continue;
        glLightfv(GL_LIGHT0 + GLenum(i), GL_DIFFUSE, black);
        glDisable(GL_LIGHT0 + GLenum(i));
        record.enabled = 0;
    }
}

// Sends only the fields that differ from m_FogParams. GL_FOG is enabled along with a mode change,
// which suffices because DisableFog records mode 0 and so makes the next real mode a change.
void GfxDeviceGLES::EnableFog(const GfxFogParams& fog)
{
    if (fog.mode != m_FogParams.mode)
    {
        glFogf(GL_FOG_MODE, kFogModes[std::clamp(fog.mode, 0, 3)]);
        glEnable(GL_FOG);
        m_FogParams.mode = fog.mode;
    }
    if (fog.start != m_FogParams.start)
    {
        glFogf(GL_FOG_START, fog.start);
        m_FogParams.start = fog.start;
    }
    if (fog.end != m_FogParams.end)
    {
        glFogf(GL_FOG_END, fog.end);
        m_FogParams.end = fog.end;
    }
    if (fog.density != m_FogParams.density)
    {
        glFogf(GL_FOG_DENSITY, fog.density);
        m_FogParams.density = fog.density;
    }
    if (!SameColor(fog.color, m_FogParams.color))
    {
        glFogfv(GL_FOG_COLOR, fog.color);
        std::copy_n(fog.color, 4, m_FogParams.color);
    }
}

void GfxDeviceGLES::DisableFog()
{
    if (m_FogParams.mode == 0)
        return;
    glFogf(GL_FOG_DENSITY, 0.0f);
    glDisable(GL_FOG);
    m_FogParams.mode = 0;
    // Matches the zero density sent to GL, so enabling fog again with a density of 0.02 sees a
    // difference and sends it. Start, end and colour were not touched in GL, and their records
    // stay valid.
    m_FogParams.density = 0.0f;
}
