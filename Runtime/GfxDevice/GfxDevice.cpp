/*
 * Holds the parts of the graphics device that do not depend on the renderer, together with the
 * process-wide device pointer and callbacks. Setters that take shader properties evaluate them
 * against a property sheet and pass plain numbers on to the ordinary setters. A constructed device
 * also registers itself as the target for the shader language's texture bindings and built-in
 * values. The factory has to be set before initialization, which creates the device and then picks
 * the colour space.
 */
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Platform/Host/DeviceInfo.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles20/GpuProgramsGLES20.h"

namespace
{
    GfxDevice* s_Device = nullptr;
    GfxDeviceFactory s_Factory = nullptr;
    GfxPresentCallback s_PresentCallback = nullptr;
    uint32_t s_DefaultFramebuffer = 0;
    GfxScreenResolveCallback s_ScreenResolve = nullptr;

    const GfxFogParams kUnknownFog = { -1, { -1.0f, -1.0f, -1.0f, -1.0f }, -1.0f, -1.0f, -1.0f };

    // The device the shader language's texture records bind through: the latest one made.
    GfxDevice* s_BindingDevice = nullptr;

    // The callback gets no device argument, which is why the target is kept in s_BindingDevice.
    void BindTextureOnDevice(const ZudiziDer::TextureBinding& binding)
    {
        if (s_BindingDevice == nullptr)
            return;
        s_BindingDevice->SetTexture(binding.unit, binding.texture, binding.dimension);
        // Only units 0 to 7 have a texture transform; higher units still get their texture and mip
        // bias.
        if (binding.unit < 8)
            s_BindingDevice->SetTextureTransform(binding.unit, binding.dimension, binding.texGen, binding.identity,
                                                 binding.matrix.GetPtr());
        s_BindingDevice->SetTextureBias(binding.unit, binding.mipBias);
    }

    void CopyVector(float out[4], const ZudiziDer::Vector4& v)
    {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
        out[3] = v.w;
    }
}

GfxDevice::GfxDevice() : m_FogParams(kUnknownFog)
{
    s_BindingDevice = this;
    ZudiziDer::SetTextureBindingTarget(&BindTextureOnDevice);
    // The shader language keeps using storage inside this device, so the destructor has to
    // withdraw it.
    ZudiziDer::SetBuiltinPropertyValues(&m_BuiltinParamValues);
}

GfxDevice::~GfxDevice()
{
    // Another device may have taken over since. If A is made, then B, deleting A must leave B's
    // registrations in place.
    if (s_BindingDevice != this)
        return;
    s_BindingDevice = nullptr;
    ZudiziDer::SetTextureBindingTarget(nullptr);
    ZudiziDer::SetBuiltinPropertyValues(nullptr);
}

void GfxDevice::SetBlendStateFromProperty(const DeviceBlendState* state, const ZudiziDer::FloatRef& alphaRef,
                                          const ZudiziDer::PropertySheet* properties)
{
    // The reference is resolved at the moment of the call, so a later change to the sheet needs
    // another call to take effect.
    SetBlendState(state, alphaRef.Evaluate(properties));
}

void GfxDevice::SetMaterialFromProperties(const ZudiziDer::ColorRef& ambient, const ZudiziDer::ColorRef& diffuse,
                                          const ZudiziDer::ColorRef& specular, const ZudiziDer::ColorRef& emissive,
                                          const ZudiziDer::FloatRef& shininess,
                                          const ZudiziDer::PropertySheet* properties)
{
    // The rows are ambient, diffuse, specular and emissive, in the order SetMaterial is given
    // them.
    float values[4][4];
    CopyVector(values[0], ambient.Evaluate(properties));
    CopyVector(values[1], diffuse.Evaluate(properties));
    CopyVector(values[2], specular.Evaluate(properties));
    CopyVector(values[3], emissive.Evaluate(properties));
    SetMaterial(values[0], values[1], values[2], values[3], shininess.Evaluate(properties));
}

void GfxDevice::SetColorFromProperty(const ZudiziDer::ColorRef& color, const ZudiziDer::PropertySheet* properties)
{
    float value[4];
    CopyVector(value, color.Evaluate(properties));
    SetColor(value);
}

void GfxDevice::EnableFogFromProperties(int32_t mode, const ZudiziDer::FloatRef& start, const ZudiziDer::FloatRef& end,
                                        const ZudiziDer::FloatRef& density, const ZudiziDer::ColorRef& color,
                                        const ZudiziDer::PropertySheet* properties)
{
    GfxFogParams fog;
    fog.mode = mode;
    CopyVector(fog.color, color.Evaluate(properties));
    fog.start = start.Evaluate(properties);
    fog.end = end.Evaluate(properties);
    fog.density = density.Evaluate(properties);
    EnableFog(fog);
}

bool GfxDevice::IsRenderTargetSizeSupported(int32_t width, int32_t height, int32_t, int32_t) const
{
    // Each side is checked on its own against the limit; the two unnamed parameters play no part
    // in the answer.
    return width <= gGraphicsCaps.maxRenderTextureSize && height <= gGraphicsCaps.maxRenderTextureSize;
}

VBO* GfxDevice::RegisterVBO(VBO* vbo)
{
    // The list links a node that lives inside the buffer, so vbo must not be null and should be
    // destroyed through DeleteVBO.
    m_VBOList.push_back(vbo->m_ListNode);
    return vbo;
}

void GfxDevice::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    // Unlinked while the node still exists, since the delete below destroys it.
    vbo->m_ListNode.RemoveFromList();
    delete vbo;
}

// The one counter the textures draw from too, so identifiers never clash in the device's name map.
TextureID GfxDevice::CreateTextureID() { return ::CreateTextureID(); }

// The accumulated frame time is not touched.
void GfxDevice::ResetFrameStats() { m_Stats.counters = {}; }

void GfxDevice::BeginFrameStats()
{
    m_Stats.statsRunning = true;
    m_Stats.frameStartTime = host::GetTimeSinceStartup();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.statsRunning = false;
    // Time adds up over begin and end pairs: spans of 0.25 and 0.5 add 0.75 in total.
    m_Stats.frameTime += static_cast<float>(host::GetTimeSinceStartup() - m_Stats.frameStartTime);
}

void GfxDevice::SaveStats()
{
    // Only the counters and frame time are saved. Restoring them takes back what was counted in
    // between, while a running measurement keeps its start time. There is one saved set, so a
    // second save replaces the first.
    m_SavedStats.counters = m_Stats.counters;
    m_SavedStats.frameTime = m_Stats.frameTime;
}

void GfxDevice::RestoreStats()
{
    m_Stats.counters = m_SavedStats.counters;
    m_Stats.frameTime = m_SavedStats.frameTime;
}

void SetGfxDeviceFactory(GfxDeviceFactory factory) { s_Factory = factory; }

bool InitializeGfxDevice(ColorSpace playerColorSpace)
{
    // Without a factory the device becomes null and the function returns false, though the colour
    // space is still set.
    SetGfxDevice(s_Factory != nullptr ? s_Factory() : nullptr);
    // Read after the factory has run, so that capabilities it fills in are taken into account.
    // Without sRGB reads and writes the player's choice gives way to gamma.
    SetActiveColorSpace(gGraphicsCaps.hasSRGBReadWrite ? playerColorSpace : kGammaColorSpace);
    return s_Device != nullptr;
}

void CleanupGfxDevice()
{
    delete s_Device;
    // Cleared after the delete, so code run by the destructor can still reach the device.
    s_Device = nullptr;
}

// Requires a device to be set; GetGfxDevicePtr is the one to use where there may be none.
GfxDevice& GetGfxDevice() { return *s_Device; }

GfxDevice* GetGfxDevicePtr() { return s_Device; }

// Only stores the pointer. The former device is not deleted, and CleanupGfxDevice deletes
// whichever one is stored at that time.
void SetGfxDevice(GfxDevice* device) { s_Device = device; }

void SetGfxPresentCallback(GfxPresentCallback callback) { s_PresentCallback = callback; }

void SetDefaultFramebuffer(uint32_t framebuffer) { s_DefaultFramebuffer = framebuffer; }

uint32_t GetDefaultFramebuffer() { return s_DefaultFramebuffer; }

void SetGfxScreenResolveCallback(GfxScreenResolveCallback callback) { s_ScreenResolve = callback; }

bool ResolveScreenForReading(uint32_t boundFramebuffer)
{
    // The callback runs only when a non-zero default framebuffer is the one bound; its result is
    // then the answer.
    return s_DefaultFramebuffer != 0 && boundFramebuffer == s_DefaultFramebuffer && s_ScreenResolve != nullptr &&
           s_ScreenResolve();
}

bool gInsideVertexLitDrawing = false;

void CallGfxPresentCallback()
{
    if (s_PresentCallback != nullptr)
        s_PresentCallback();
}

// 0 bits or fewer give 0, 1 to 16 give 1, and more, such as 24, give 2.
int32_t DepthBufferFormatFromBits(int32_t bits) { return bits <= 0 ? 0 : bits <= 16 ? 1 : 2; }

void GfxDevice::SetWorldMatrixAndType(const float m[16], uint32_t transformType)
{
    SetWorldMatrix(m);
    // Bits 1 and 2 pass through in place as the normalization mode, and bit 3 is the backface
    // flag: a type of 10 gives mode 2 and true.
    SetNormalizationBackface(static_cast<int32_t>(transformType & 6), ((transformType >> 3) & 1) != 0);
}

// The value goes into w; x, y and z are cleared.
void GfxDevice::SetInverseScale(float invScale) { m_BuiltinParamValues.SetVector(kShaderVecScale, 0, 0, 0, invScale); }

GpuProgram* GfxDevice::CreateGpuProgram(const std::string& source, ShaderErrors& errors)
{
    switch (ClassifyGpuProgramText(source))
    {
    case kProgramTextGLES:
        // A renderer that does not take these programs yields null without adding an error, so
        // null alone does not mean that errors has an entry.
        if (!RendererTakesGLESPrograms(GetRenderer()))
            return nullptr;
        // The program receives the text without its first six characters. The source must be at
        // least that long, since substr throws when the start lies past the end.
        return new GlslGpuProgramGLES20(source.substr(6));
    case kProgramTextATIfs: PrintRetiredProgramMessage(); return nullptr;
    case kProgramTextUnknown: AddUnrecognizedProgramError(source, errors); return nullptr;
    default: return nullptr;
    }
}
