/*
 * Copies the current render target into temporary textures when a shader's grab pass asks for it,
 * and publishes each as a global texture property. ApplyGrabPass is the hook given to the shader
 * library; it gets a texture from the render buffer pool and passes it to Grab. Unnamed grabs are
 * repeated for each pass and share one slot, while a named grab is made once and kept until the
 * lists are cleared. ReleaseGrabTextures hands the textures back to the pool, whereas
 * ForgetGrabTextures only drops the references.
 */
#include "Runtime/Camera/GrabPasses.h"
#include "External/zudizider/Library/PropertySheet.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include <utility>
#include <vector>

using ZudiziDer::FastPropertyName;

namespace
{
    // By instance ID: a texture may be destroyed behind the list's back (a device reset releases all).
    PPtr<RenderTexture> s_Unnamed;
    // Holds at most one entry per name; an entry with a null texture still counts as grabbed.
    std::vector<std::pair<FastPropertyName, PPtr<RenderTexture>>> s_Named;

    RenderTexture* GetGrabTexture(const Camera& camera)
    {
        RenderBufferManager* pool = GetRenderBufferManagerPtr();
        if (pool == nullptr)
            return nullptr;
        int width, height;
        // The texture matches the full size of the active target. Without one it takes the
        // camera's viewport, rounded to the nearest pixel: 799.6 becomes 800.
        if (const RenderTexture* active = RenderTexture::GetActive())
        {
            width = active->GetWidth();
            height = active->GetHeight();
        }
        else
        {
            const Rectf viewport = camera.GetPixelViewportRect();
            width = int(viewport.width + 0.5F);
            height = int(viewport.height + 0.5F);
        }
        const int colorFormat = camera.GetUsingHDR() ? RenderTexture::kFormatDefaultHDR : RenderTexture::kFormatDefault;
        return pool->GetTempBuffer(width, height, 2, colorFormat, false, false, RenderBufferManager::kRWDefault);
    }

    // Copies the camera's rectangle of the current target and publishes the texture, sampled in the
    // camera's clip space: the following passes see the image behind the object they draw.
    void Grab(const Camera& camera, RenderTexture& texture, const char* property)
    {
        const RectInt r = RectfToRectInt(camera.GetRenderRectangle());
        texture.GrabPixels(r.x, r.y, r.width, r.height);
        texture.CorrectVerticalTexelSize(false);
        texture.SetFilterMode(kTexFilterBilinear);
        ZudiziDer::TexEnv* texEnv = SetGlobalTextureProperty(property, texture);
        // The pixels are already copied by now; without a texture environment only the matrix and
        // coordinate generation are left out.
        if (texEnv == nullptr)
            return;
        // Maps clip coordinates from -1..1 to 0..1, for instance x = -1 to 0 and x = 1 to 1.
        // Without OpenGL conventions y is flipped, so the top of the view, y = 1, lands at 0.
        const float v = GetGfxDevice().UsesOpenGLConventions() ? 0.5F : -0.5F;
        Matrix4x4f clipToTexture;
        const float columns[16] = { 0.5F, 0, 0, 0, 0, v, 0, 0, 0, 0, 0.5F, 0, 0.5F, 0.5F, 0.5F, 1 };
        for (int i = 0; i < 16; ++i)
            clipToTexture.m_Data[i] = columns[i];
        // The projection is applied first and the mapping after it, so the matrix takes
        // camera-space positions, which is what eye-linear generation supplies. The last row of
        // the mapping leaves w alone for the perspective divide.
        clipToTexture *= camera.GetProjectionMatrix();
        texEnv->SetMatrix(clipToTexture);
        texEnv->SetTexGen(kTexGenEyeLinear);
    }

    void ApplyGrabPass(FastPropertyName textureName)
    {
        RenderManager* manager = GetRenderManagerPtr();
        Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return;
        if (textureName.index == -1)
        {
            // The previous texture goes back before a new one is requested, so the pool may hand
            // out the same buffer again. One destroyed in the meantime reads as null and is not
            // released.
            if (RenderTexture* previous = s_Unnamed)
                GetRenderBufferManager().ReleaseTempBuffer(previous);
            RenderTexture* texture = GetGrabTexture(*camera);
            // Stored even when null, so the texture just released is not released a second time by
            // a later call.
            s_Unnamed = texture;
            if (texture != nullptr)
                Grab(*camera, *texture, "_GrabTexture");
            return;
        }
        // A name grabbed before (or whose texture could not be had) is not grabbed again.
        for (const auto& entry : s_Named)
            if (entry.first == textureName)
                return;
        RenderTexture* texture = GetGrabTexture(*camera);
        s_Named.emplace_back(textureName, texture);
        if (texture != nullptr)
            Grab(*camera, *texture, textureName.GetName());
    }
}

void InstallGrabPasses() { ZudiziDer::SetGrabPassFunction(&ApplyGrabPass); }

void UninstallGrabPasses()
{
    // The hook is removed first, so no later pass can fill the lists again. The textures are
    // forgotten here, not returned to the pool.
    ZudiziDer::SetGrabPassFunction(nullptr);
    ForgetGrabTextures();
}

void ReleaseGrabTextures()
{
    // Without a pool there is nothing to return the textures to, and the references are simply
    // dropped.
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool != nullptr)
    {
        if (RenderTexture* texture = s_Unnamed)
            pool->ReleaseTempBuffer(texture);
        for (const auto& entry : s_Named)
            if (RenderTexture* texture = entry.second)
                pool->ReleaseTempBuffer(texture);
    }
    ForgetGrabTextures();
}

// Once the names are cleared, the next pass using one of them grabs afresh. Textures still held
// from the pool should go through ReleaseGrabTextures, as this does not return them.
void ForgetGrabTextures()
{
    s_Unnamed = nullptr;
    s_Named.clear();
}
