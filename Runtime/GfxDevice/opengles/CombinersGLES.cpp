// Texture units and the GL_COMBINE texture environment that runs a fixed-function pass's stages.
#include "External/zudizider/Library/PropertySheet.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <algorithm>
#include <vector>

namespace
{
    // What a TextureCombinersHandle points to. It holds its own copy of the stages, so the
    // caller's array need not outlive the creation.
    struct TextureCombinersGLES
    {
        std::vector<GfxTextureStage> stages;
    };

    const GLenum kSources[4] = { GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT, GL_PRIMARY_COLOR };
    // Bit 0 of the index selects alpha and bit 1 the complement. So setting bit 0 turns a colour
    // operand into the matching alpha one: 0 becomes 1, and 2 becomes 3.
    const GLenum kOperands[4] = { GL_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA };
    // Entries 6 and 7 are the dot products that ApplyCombinerStage tests for by number, so their
    // positions are fixed.
    const GLenum kFunctions[8] = { GL_REPLACE,  GL_MODULATE,    GL_ADD,      GL_ADD_SIGNED,
                                   GL_SUBTRACT, GL_INTERPOLATE, GL_DOT3_RGB, GL_DOT3_RGBA };
    const GLenum kWrapModes[2] = { GL_REPEAT, GL_CLAMP_TO_EDGE };
    const GLenum kMipFilters[3] = { GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR };

    // The GL enum names for one half of the combiner, so that SendCombiner can serve colour and
    // alpha with the same code.
    struct ChannelNames
    {
        GLenum combine, scale;
        GLenum source[3], operand[3];
    };
    const ChannelNames kColorNames = { GL_COMBINE_RGB,
                                       GL_RGB_SCALE,
                                       { GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB },
                                       { GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB } };
    const ChannelNames kAlphaNames = { GL_COMBINE_ALPHA,
                                       GL_ALPHA_SCALE,
                                       { GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA },
                                       { GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA } };

    // One combiner word on the active unit: bits 16-23 the first argument, 0-7 the second, 8-15
    // the function (bit 15: interpolate, with the third argument in bits 8-12), 24-31 the scale.
    // Alpha combiners and the interpolation's third argument take only alpha operands.
    void SendCombiner(uint32_t word, const ChannelNames& names, bool alpha)
    {
        // For example 0x02010100 sent as colour has function 1, first argument 1 and second
        // argument 0: the texture's colour times the previous stage's, with a scale of 2. Sent as
        // alpha, the same word reads both arguments' alpha.
        const uint32_t function = (word >> 8) & 0xFF;
        const uint32_t alphaBit = alpha ? 1u : 0u;
        const bool lerp = (function & 0x80) != 0;
        glTexEnvi(GL_TEXTURE_ENV, names.combine, GLint(lerp ? GL_INTERPOLATE : kFunctions[function & 7]));
        glTexEnvi(GL_TEXTURE_ENV, names.source[0], GLint(kSources[(word >> 16) & 3]));
        glTexEnvi(GL_TEXTURE_ENV, names.operand[0], GLint(kOperands[((word >> 18) & 3) | alphaBit]));
        glTexEnvi(GL_TEXTURE_ENV, names.source[1], GLint(kSources[word & 3]));
        glTexEnvi(GL_TEXTURE_ENV, names.operand[1], GLint(kOperands[((word >> 2) & 3) | alphaBit]));
        if (lerp)
        {
            // In an interpolation the function byte carries the third argument, which weighs the
            // first against the second. 0x81 picks source 1, so the texture's alpha does the
            // weighing.
            glTexEnvi(GL_TEXTURE_ENV, names.source[2], GLint(kSources[function & 3]));
            glTexEnvi(GL_TEXTURE_ENV, names.operand[2], GLint(kOperands[((function >> 2) & 3) | 1u]));
        }
        // GL accepts only 1, 2 or 4 as a scale, so the word's top byte must be one of these.
        glTexEnvf(GL_TEXTURE_ENV, names.scale, float(word >> 24));
    }
}

// Returns null when the hardware cannot run the stages, and otherwise a handle that the caller
// frees with DeleteTextureCombiners. A count of 0 gives a valid empty handle, which makes
// SetTextureCombiners turn every unit off.
TextureCombinersHandle GfxDeviceGLES::CreateTextureCombiners(int32_t count, const GfxTextureStage* stages,
                                                             const ZudiziDer::PropertySheet* properties)
{
    if (count < 0 || count > gGraphicsCaps.maxTexUnits)
        return nullptr;
    for (int i = 0; i < count; ++i)
    {
        const GfxTextureStage& stage = stages[i];
        // An interpolating colour word uses bits 8-12 for its third argument, so bits 13 and 14
        // must be clear: 0x8100 is accepted, 0xA100 refused.
        if ((stage.combinerColor & 0x8000) && (stage.combinerColor & 0x6000))
            return nullptr;
        int dimension = stage.dimension, texGen = 0;
        // An index of -1 marks a stage with a fixed texture, whose own dimension counts. Otherwise
        // the texture is named, and the sheet is asked about it.
        if (stage.textureName.index != -1)
            ZudiziDer::GetTexEnvGenInfo(properties, stage.textureName, dimension, texGen);
        if ((dimension == kTexDim3D && !gGraphicsCaps.has3DTextures) ||
            (dimension == kTexDimCUBE && !gGraphicsCaps.hasCubeMaps))
            return nullptr;
    }
    return new TextureCombinersGLES { std::vector<GfxTextureStage>(stages, stages + count) };
}

// Takes the handle by reference and clears it, so deleting through the same variable twice does
// nothing the second time.
void GfxDeviceGLES::DeleteTextureCombiners(TextureCombinersHandle& combiners)
{
    delete static_cast<TextureCombinersGLES*>(combiners);
    combiners = nullptr;
}

// Turns off the units from first upwards, touching GL only for those recorded as enabled.
void GfxDeviceGLES::DisableUnitsFrom(int32_t first)
{
    const int units = std::min<int>(gGraphicsCaps.maxTexUnits, kGLESMaxTexUnits);
    for (int i = first; i < units; ++i)
    {
        TextureUnitStateGLES& unit = m_State.textures[i];
        if (!unit.enabled)
            continue;
        ActivateTextureUnit(i);
        glDisable(GL_TEXTURE_2D);
        unit.enabled = false;
        // Must follow the change of enabled, which the masks are computed from; otherwise the unit
        // would still ask for positions or normals.
        UpdateTexGenMasks(i);
    }
}

// Makes the units match a pass: texture, constant colour and combiner words for each stage, then
// everything above the last stage off. A null handle leaves the units as they are and only makes
// unit 0 active.
void GfxDeviceGLES::SetTextureCombiners(TextureCombinersHandle handle, const ZudiziDer::PropertySheet* properties)
{
    // Inside the vertex-lit loop the same pass with the same sheet leaves the units as they are.
    const bool cached =
        gInsideVertexLitDrawing && handle == m_State.combiners && properties == m_State.combinerProperties;
    if (!cached && handle != nullptr)
    {
        m_State.combiners = handle;
        m_State.combinerProperties = properties;
        const TextureCombinersGLES& combiners = *static_cast<const TextureCombinersGLES*>(handle);
        const int count = std::min<int>(int(combiners.stages.size()), gGraphicsCaps.maxTexUnits);
        for (int i = 0; i < count; ++i)
        {
            const GfxTextureStage& stage = combiners.stages[i];
            float constant[4];
            // A stage without a texture name carries its texture and constant colour itself; with
            // one, both come from the sheet.
            if (stage.textureName.index == -1)
            {
                SetTexture(i, stage.texture, stage.dimension);
                std::copy_n(stage.constantColor, 4, constant);
            }
            else
            {
                ZudiziDer::ApplyTexEnvForStage(properties, stage.textureName, stage.matrixName, i);
                const ZudiziDer::Vector4 color = stage.constantColorRef.Evaluate(properties);
                const float components[4] = { color.x, color.y, color.z, color.w };
                std::copy_n(components, 4, constant);
            }
            ActivateTextureUnit(i);
            TextureUnitStateGLES& unit = m_State.textures[i];
            // glTexEnv acts on the active unit, hence the activation first. The cached colour
            // starts at -1 in each component, so an ordinary first colour is always sent.
            if (!std::equal(constant, constant + 4, unit.constantColor))
            {
                glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
                std::copy_n(constant, 4, unit.constantColor);
            }
            ApplyCombinerStage(unit, stage.combinerColor, stage.combinerAlpha);
        }
        // An earlier pass may have used more stages. After three stages, a pass with one turns
        // units 1 and 2 off.
        DisableUnitsFrom(count);
    }
    // Reached on every path, so unit 0 is active afterwards even when the stages were skipped.
    ActivateTextureUnit(0);
}

// Sends the words that differ from the unit's record. The unit must already be active, since
// neither this nor SendCombiner selects it.
void GfxDeviceGLES::ApplyCombinerStage(TextureUnitStateGLES& unit, uint32_t color, uint32_t alpha)
{
    if (color != unit.combColor)
    {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        SendCombiner(color, kColorNames, false);
        unit.combColor = color;
        // Dot3 writes all four channels from the colour combiner; the alpha one is not sent. An
        // interpolation's function byte holds its third argument instead, so it is never dot3.
        const uint32_t function = (color >> 8) & 0xFF;
        if (function == 6 || function == 7)
        {
            unit.combAlpha = alpha;
            return;
        }
    }
    if (alpha != unit.combAlpha)
    {
        SendCombiner(alpha, kAlphaNames, true);
        unit.combAlpha = alpha;
    }
}

// Ignores the dimension and always binds to GL_TEXTURE_2D. The unit is activated before the early
// return, so it is the active one even when its texture is already bound; SetTextureParams depends
// on that.
void GfxDeviceGLES::SetTexture(int32_t unit, TextureID texture, int32_t)
{
    if (unit < 0 || unit >= std::min<int>(gGraphicsCaps.maxTexUnits, kGLESMaxTexUnits))
        return;
    ActivateTextureUnit(unit);
    TextureUnitStateGLES& record = m_State.textures[unit];
    // The texture alone is not enough: a unit turned off by DisableUnitsFrom keeps its texture in
    // the record but still has to be enabled again.
    if (record.enabled && record.texture == texture)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_Textures.GetGLName(texture));
    record.enabled = true;
    record.texture = texture;
    UpdateTexGenMasks(unit);
}

// Binds the texture to unit 0 and leaves it there, because GL sets parameters on whatever the
// active unit has bound. The settings stay with the texture object, whichever unit uses it later.
void GfxDeviceGLES::SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                                     int32_t anisoLevel, bool hasMipMaps)
{
    SetTexture(0, texture, dimension);
    // GL refuses a level below 1, which textures without anisotropic filtering may carry.
    if (gGraphicsCaps.hasAnisoFilter)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        float(std::max(1, std::min(anisoLevel, gGraphicsCaps.maxAnisoLevel))));
    const GLint wrapMode = GLint(kWrapModes[wrap == 1 ? 1 : 0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    const int filterIndex = std::clamp(filter, 0, 2);
    // Magnification has no mipmap filters, so filters 1 and 2 both become GL_LINEAR.
    const GLint mag = filterIndex == 0 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    // A mipmap filter on a texture without its levels makes it incomplete, and GL then samples as
    // if texturing were off. Filter 2 therefore gives GL_LINEAR_MIPMAP_LINEAR with mipmaps and
    // GL_LINEAR without.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, hasMipMaps ? GLint(kMipFilters[filterIndex]) : mag);
}

void GfxDeviceGLES::SetTextureBias(int32_t unit, float bias)
{
    if (unit < 0 || unit >= kGLESMaxTexUnits || m_State.textures[unit].bias == bias)
        return;
    if (gGraphicsCaps.hasMipLevelBias)
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
    m_State.textures[unit].bias = bias;
}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    m_Textures.ReleaseGLName(texture);
    for (int unit = 0; unit < std::min<int>(gGraphicsCaps.maxTexUnits, kGLESMaxTexUnits); ++unit)
        if (m_State.textures[unit].texture == texture)
        {
            // The record goes back to unknown, so that a later texture given the same ID is bound
            // anew instead of being taken for the one deleted.
            m_State.textures[unit] = TextureUnitStateGLES();
            UpdateTexGenMasks(unit);
        }
}
