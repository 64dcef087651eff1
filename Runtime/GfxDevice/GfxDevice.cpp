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

    const GfxFogParams kUnknownFog = { -1, { -1.0f, -1.0f, -1.0f, -1.0f }, -1.0f, -1.0f, -1.0f };
}

GfxDevice::GfxDevice() : m_FogParams(kUnknownFog) {}

GfxDevice::~GfxDevice() {}

bool GfxDevice::IsRenderTargetSizeSupported(int32_t width, int32_t height, int32_t, int32_t) const
{
    return width <= gGraphicsCaps.maxRenderTextureSize && height <= gGraphicsCaps.maxRenderTextureSize;
}

void GfxDevice::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    vbo->m_ListNode.RemoveFromList();
    delete vbo;
}

// The one counter the textures draw from too, so identifiers never clash in the device's name map.
TextureID GfxDevice::CreateTextureID() { return ::CreateTextureID(); }

void GfxDevice::ResetFrameStats() { m_Stats.counters = {}; }

void GfxDevice::BeginFrameStats()
{
    m_Stats.statsRunning = true;
    m_Stats.frameStartTime = host::GetTimeSinceStartup();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.statsRunning = false;
    m_Stats.frameTime += static_cast<float>(host::GetTimeSinceStartup() - m_Stats.frameStartTime);
}

void GfxDevice::SaveStats()
{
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
    SetGfxDevice(s_Factory != nullptr ? s_Factory() : nullptr);
    SetActiveColorSpace(gGraphicsCaps.hasSRGBReadWrite ? playerColorSpace : kGammaColorSpace);
    return s_Device != nullptr;
}

void CleanupGfxDevice()
{
    delete s_Device;
    s_Device = nullptr;
}

GfxDevice& GetGfxDevice() { return *s_Device; }

GfxDevice* GetGfxDevicePtr() { return s_Device; }

void SetGfxDevice(GfxDevice* device) { s_Device = device; }

void SetGfxPresentCallback(GfxPresentCallback callback) { s_PresentCallback = callback; }

void CallGfxPresentCallback()
{
    if (s_PresentCallback != nullptr)
        s_PresentCallback();
}

int32_t DepthBufferFormatFromBits(int32_t bits) { return bits <= 0 ? 0 : bits <= 16 ? 1 : 2; }

void GfxDevice::SetWorldMatrixAndType(const float m[16], uint32_t transformType)
{
    SetWorldMatrix(m);
    SetNormalizationBackface(static_cast<int32_t>(transformType & 6), ((transformType >> 3) & 1) != 0);
}

void GfxDevice::SetInverseScale(float invScale) { m_BuiltinParamValues.SetVector(kShaderVecScale, 0, 0, 0, invScale); }

GpuProgram* GfxDevice::CreateGpuProgram(const std::string& source, ShaderErrors& errors)
{
    switch (ClassifyGpuProgramText(source))
    {
    case kProgramTextGLES:
        if (!RendererTakesGLESPrograms(GetRenderer()))
            return nullptr;
        return new GlslGpuProgramGLES20(source.substr(6));
    case kProgramTextATIfs: PrintRetiredProgramMessage(); return nullptr;
    case kProgramTextUnknown: AddUnrecognizedProgramError(source, errors); return nullptr;
    default: return nullptr;
    }
}
