/*
 * Runs the installed drawer over the frame and gives it helpers for rectangles, labels and
 * pictures. Rectangles and pictures share one path: BeginPixels sets the viewport, blending and
 * pixel coordinates, the helper chooses the combiners, and Quad sends the four corners. Labels
 * skip that path and go to the overlay's own Label. Each shape sets up its device state anew, so
 * the drawer may mix the helpers in any order.
 */
#include "Runtime/Misc/FrameOverlay.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ScreenPixelDrawing.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/Misc/OverlayDrawing.h"
#include "Runtime/Misc/ScreenManager.h"

namespace
{
    FrameOverlayDrawer s_Drawer = nullptr;
}

void SetFrameOverlayDrawer(FrameOverlayDrawer drawer) { s_Drawer = drawer; }

void DrawFrameOverlay()
{
    if (s_Drawer == nullptr)
        return;
    // Lives until the drawer has returned, so its set-up spans all that the drawer draws.
    const OverlayDrawing drawing;
    s_Drawer();
}

namespace
{
    // Shapes and pictures go straight to the device in the screen's pixels, as the launch image
    // does: the GUI's clipping belongs to the scripts' passes.
    GfxDevice* BeginPixels()
    {
        GfxDevice* device = GetGfxDevicePtr();
        if (device == nullptr)
            return nullptr;
        const ScreenManager& screen = GetScreenManager();
        device->SetViewport(0, 0, screen.GetWidth(), screen.GetHeight());
        GfxBlendState blend;
        // Ordinary transparency: a source alpha of 0.25 gives a quarter of the new colour and
        // three quarters of the frame beneath.
        blend.srcBlend = kBlendSrcAlpha;
        blend.dstBlend = kBlendOneMinusSrcAlpha;
        SetupScreenPixelDrawing(*device, float(screen.GetWidth()), float(screen.GetHeight()), blend);
        return device;
    }

    // Each corner row holds x, y, u, v, going round from the top left. The top edge gets v = 1
    // because the last row of the texture is the top of the picture.
    void Quad(GfxDevice& device, float x, float y, float width, float height, bool textured)
    {
        // y down, the texture's rows bottom first.
        const float corners[4][4] = {
            { x, y, 0, 1 }, { x + width, y, 1, 1 }, { x + width, y + height, 1, 0 }, { x, y + height, 0, 0 }
        };
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : corners)
        {
            // The coordinates have to be set before the vertex they belong to.
            if (textured)
                device.ImmediateTexCoordAll(corner[2], corner[3], 0);
            device.ImmediateVertex(corner[0], corner[1], 0);
        }
        device.ImmediateEnd();
    }
}

void FillOverlayRect(float x, float y, float width, float height, const ColorRGBAf& color)
{
    GfxDevice* device = BeginPixels();
    if (device == nullptr)
        return;
    // Combiners without a texture stage leave the colour set below as the quad's only colour.
    TextureCombinersHandle untextured = device->CreateTextureCombiners(0, nullptr, nullptr);
    device->SetTextureCombiners(untextured, nullptr);
    const float colour[4] = { color.r, color.g, color.b, color.a };
    device->SetColor(colour);
    Quad(*device, x, y, width, height, false);
    // Made for this one quad, so they are deleted only after it has been drawn.
    device->DeleteTextureCombiners(untextured);
}

void DrawOverlayLabel(float x, float y, float width, float height, const std::string& text, int alignment,
                      const ColorRGBAf& color, bool wrap, Font* font)
{
    Label(Rectf(x, y, width, height), text, alignment, color, wrap, font);
}

void DrawOverlayTexture(float x, float y, float width, float height, Texture2D& texture)
{
    GfxDevice* device = BeginPixels();
    if (device == nullptr)
        return;
    // Clamping keeps the bilinear filter from mixing in texels of the opposite edge along the
    // picture's border.
    device->SetTextureParams(texture.GetTextureID(), kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false);
    GfxTextureStage stage;
    stage.texture = texture.GetTextureID();
    // Replace takes colour and alpha from the texture alone, so a colour left by an earlier
    // FillOverlayRect does not tint the picture, and its own alpha drives the blending.
    stage.combinerColor =
        PackCombiner(kCombReplace, kCombSrcTexture, kCombOperandColor, kCombSrcTexture, kCombOperandColor, 1);
    stage.combinerAlpha =
        PackCombiner(kCombReplace, kCombSrcTexture, kCombOperandAlpha, kCombSrcTexture, kCombOperandAlpha, 1);
    TextureCombinersHandle combiners = device->CreateTextureCombiners(1, &stage, nullptr);
    device->SetTextureCombiners(combiners, nullptr);
    Quad(*device, x, y, width, height, true);
    device->DeleteTextureCombiners(combiners);
}
