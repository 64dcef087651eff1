/*
 * Picks the launch image that fits a screen and an orientation, decodes it from its PNG file and
 * draws it, with an optional ring of spokes on top. Create and Orient settle the name and decode
 * the pixels at once; the texture is made only by the first draw that needs it. m_TextureMade
 * tells whether m_Texture names a live texture, so new pixels may come in only after the old
 * texture is deleted and the flag dropped. Draw sets up pixel coordinates and blending first, then
 * lays the spokes over the image.
 */
#include "Classes/SplashView.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Platform/Host/MainScreen.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ScreenPixelDrawing.h"
#include "Runtime/GfxDevice/TextureDevice.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include <cmath>
#include <fstream>
#include <iterator>

namespace
{
    const float kPi = 3.14159265358979F;
    // The phone's tall screen, in points.
    const float kTallPhoneHeight = 568;

    // The rotation of the view for an orientation (1 to 4), as the GL view turns.
    float OrientationAngle(int orientation)
    {
        // Radians; since y goes down when the image is drawn, a positive angle turns it clockwise.
        switch (orientation)
        {
        case kPortraitUpsideDown: return kPi;
        case kLandscapeLeft: return kPi / 2;
        case kLandscapeRight: return -kPi / 2;
        default: return 0;
        }
    }

    // A value outside 1 to 4 counts as portrait, so the name and the angle are always worked out
    // from a real orientation.
    int ValidOrientation(int orientation)
    {
        return orientation >= kPortrait && orientation <= kLandscapeRight ? orientation : kPortrait;
    }

    struct IndicatorLook
    {
        float diameter; // points
        float grey;
    };
    IndicatorLook IndicatorLookFor(int style)
    {
        // An unknown style gets the small white look: 7 gives 20 points and grey 1.
        if (style == kActivityIndicatorWhiteLarge)
            return { 37, 1 };
        return { 20, style == kActivityIndicatorGray ? 0.5F : 1.0F };
    }
}

std::string SplashImageName(const host::MainScreen& screen, int orientation, int listedOrientations)
{
    std::string orientationPart;
    // The height is compared exactly, and as the portrait height: 320 x 568 points at scale 2
    // gives "Default-568h@2x", 320 x 480 gives "Default@2x". A phone's orientation plays no part
    // in the name.
    if (!screen.tablet)
        orientationPart = screen.height == kTallPhoneHeight ? "-568h" : "";
    else
    {
        const bool listsPortrait = (listedOrientations & (kAllowPortrait | kAllowPortraitUpsideDown)) != 0;
        const bool listsLandscape = (listedOrientations & (kAllowLandscapeLeft | kAllowLandscapeRight)) != 0;
        // The list outranks the orientation: a tablet held in portrait whose application lists
        // only landscapes gets "-Landscape". With both kinds listed the orientation decides; with
        // neither, the result is "-Landscape".
        const bool portrait = listsPortrait && (!IsLandscape(orientation) || !listsLandscape);
        orientationPart = portrait ? "-Portrait" : "-Landscape";
    }
    return "Default" + orientationPart + (screen.scale > 1.0F ? "@2x" : "");
}

void SplashView::Create(const host::MainScreen& screen, int orientation, int listedOrientations,
                        const std::string& dataFolder, int indicatorStyle)
{
    // Must come first: it releases the texture of an earlier view and clears m_Exists and the
    // indicator, which are set anew below.
    Remove();
    m_Exists = true;
    m_Tablet = screen.tablet;
    m_ScreenWidth = screen.width;
    m_ScreenHeight = screen.height;
    m_Scale = screen.scale;
    m_Listed = listedOrientations;
    m_Orientation = ValidOrientation(orientation);
    m_DataFolder = dataFolder;
    m_IndicatorStyle = indicatorStyle < 0 ? -1 : indicatorStyle;
    m_ImageName = SplashImageName(screen, m_Orientation, m_Listed);
    LoadImage();
}

void SplashView::Remove()
{
    // The flag is dropped below even when there is no texture device to delete with, so a stale id
    // is not used again.
    if (m_TextureMade)
        if (TextureDevice* textures = GetTextureDevice())
            textures->DeleteTexture(m_Texture);
    m_TextureMade = false;
    m_Pixels.clear();
    m_ImageName.clear();
    m_IndicatorStyle = -1;
    m_Animating = false;
    m_Exists = false;
}

void SplashView::Orient(int orientation)
{
    // Stored before the early return because a phone needs nothing more: Draw reads it to turn the
    // one image. Only a tablet may need another file.
    m_Orientation = ValidOrientation(orientation);
    if (!m_Exists || !m_Tablet)
        return;
    host::MainScreen screen;
    screen.width = m_ScreenWidth;
    screen.height = m_ScreenHeight;
    screen.scale = m_Scale;
    screen.tablet = true;
    const std::string name = SplashImageName(screen, m_Orientation, m_Listed);
    // Portrait and upside-down portrait share a name, as do the two landscapes, so a half turn
    // keeps the pixels and the texture.
    if (name == m_ImageName)
        return;
    m_ImageName = name;
    if (m_TextureMade)
        if (TextureDevice* textures = GetTextureDevice())
            textures->DeleteTexture(m_Texture);
    // While this stays true DrawImage skips the upload and would go on showing the old image.
    m_TextureMade = false;
    LoadImage();
}

// As the system's image lookup: a missing or unreadable file leaves the view without an image.
void SplashView::LoadImage()
{
    // Cleared before anything can fail, so each early return leaves HasImage false.
    m_Pixels.clear();
    std::ifstream file(AppendPathName(m_DataFolder, m_ImageName + ".png"), std::ios::binary);
    if (!file)
        return;
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> argb;
    int width = 0, height = 0;
    // The decoder asks for its target once it knows the size, so the buffer is sized inside the
    // callback, at four bytes a pixel: 640 x 1136 takes 2,907,200 bytes. The cast keeps the
    // product out of int.
    const bool decoded = DecodePNG(bytes.data(), bytes.size(), [&](int w, int h) {
        width = w;
        height = h;
        argb.resize(size_t(w) * h * 4);
        return ImageReference(w, h, w * 4, kTexFormatARGB32, argb.data());
    });
    if (!decoded || width == 0 || height == 0)
    {
        PrintConsole("The launch image %s.png could not be read\n", m_ImageName.c_str());
        return;
    }
    m_Pixels.resize(argb.size());
    // Both images have the same size and row length, so the blit only reorders the channels for
    // the upload.
    ImageReference rgba(width, height, width * 4, kTexFormatRGBA32, m_Pixels.data());
    rgba.BlitImage(ImageReference(width, height, width * 4, kTexFormatARGB32, argb.data()));
    m_ImageWidth = width;
    m_ImageHeight = height;
}

void SplashView::Draw(GfxDevice& device, float surfaceWidth, float surfaceHeight, float contentScale)
{
    if (!m_Exists)
        return;
    device.SetViewport(0, 0, int(surfaceWidth), int(surfaceHeight));
    GfxBlendState blend;
    blend.srcBlend = kBlendSrcAlpha;
    blend.dstBlend = kBlendOneMinusSrcAlpha;
    SetupScreenPixelDrawing(device, surfaceWidth, surfaceHeight, blend);
    const float centreX = surfaceWidth / 2, centreY = surfaceHeight / 2;
    if (HasImage())
    {
        // The name already fits the orientation, so the image is stretched over the surface
        // without a turn.
        if (m_Tablet)
            DrawImage(device, centreX, centreY, surfaceWidth, surfaceHeight, 0);
        else
        {
            // The phone's image keeps the screen's portrait bounds, turned back against the view: the
            // landscapes each take the other's rotation, so the image stays as the system showed it.
            const int o = m_Orientation;
            const int counter = o == kLandscapeLeft ? kLandscapeRight : o == kLandscapeRight ? kLandscapeLeft : o;
            // For 320 x 568 points at scale 2, a 640 x 1136 image turned a quarter covers a 1136 x
            // 640 surface.
            DrawImage(device, centreX, centreY, m_ScreenWidth * contentScale, m_ScreenHeight * contentScale,
                      OrientationAngle(counter));
        }
    }
    if (HasActivityIndicator())
        DrawActivityIndicator(device, centreX, centreY, contentScale);
}

void SplashView::DrawImage(GfxDevice& device, float centreX, float centreY, float width, float height, float angle)
{
    TextureDevice* textures = GetTextureDevice();
    if (textures == nullptr)
        return;
    if (!m_TextureMade)
    {
        // Uploaded on the first draw only. The pixels stay in memory afterwards, because HasImage
        // is judged by them.
        m_Texture = CreateTextureID();
        textures->UploadTexture2D(m_Texture, kTexDim2D, m_Pixels.data(), int(m_Pixels.size()), m_ImageWidth,
                                  m_ImageHeight, kTexFormatRGBA32, 1, true, 0, 0, 0);
        m_TextureMade = true;
    }
    // Clamping keeps the bilinear filter from mixing in the opposite edge at the border.
    device.SetTextureParams(m_Texture, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false);
    GfxTextureStage stage;
    stage.texture = m_Texture;
    // Colour and alpha are both replaced by the texture's, so a colour set by earlier drawing does
    // not tint the image.
    stage.combinerColor =
        PackCombiner(kCombReplace, kCombSrcTexture, kCombOperandColor, kCombSrcTexture, kCombOperandColor, 1);
    stage.combinerAlpha =
        PackCombiner(kCombReplace, kCombSrcTexture, kCombOperandAlpha, kCombSrcTexture, kCombOperandAlpha, 1);
    TextureCombinersHandle combiners = device.CreateTextureCombiners(1, &stage, nullptr);
    device.SetTextureCombiners(combiners, nullptr);
    // Corners of the image about its centre, y down, with the texture's rows bottom first.
    static const float kCorners[4][4] = {
        { -0.5F, -0.5F, 0, 1 }, { 0.5F, -0.5F, 1, 1 }, { 0.5F, 0.5F, 1, 0 }, { -0.5F, 0.5F, 0, 0 }
    };
    // At a quarter turn c is 0 and s is 1, so the top left corner (-w/2, -h/2) lands at (h/2,
    // -w/2), the top right.
    const float c = std::cos(angle), s = std::sin(angle);
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : kCorners)
    {
        const float x = corner[0] * width, y = corner[1] * height;
        device.ImmediateTexCoordAll(corner[2], corner[3], 0);
        device.ImmediateVertex(centreX + x * c - y * s, centreY + x * s + y * c, 0);
    }
    device.ImmediateEnd();
    device.DeleteTextureCombiners(combiners);
}

// Twelve spokes round the centre, fading behind the leading one.
void SplashView::DrawActivityIndicator(GfxDevice& device, float centreX, float centreY, float contentScale)
{
    const int kSpokes = 12;
    const IndicatorLook look = IndicatorLookFor(m_IndicatorStyle);
    // The 20-point look at content scale 1 gives outer 10, inner 5 and half 0.9: spokes 5 pixels
    // long and 1.8 wide.
    const float outer = look.diameter * contentScale / 2, inner = outer / 2, half = outer * 0.09F;
    // With no texture stage the spokes take their colour from SetColor alone.
    TextureCombinersHandle untextured = device.CreateTextureCombiners(0, nullptr, nullptr);
    device.SetTextureCombiners(untextured, nullptr);
    for (int i = 0; i < kSpokes; ++i)
    {
        // Alpha falls from 1 for the first spoke to about 0.36 for the last.
        const float colour[4] = { look.grey, look.grey, look.grey, 1.0F - 0.7F * float(i) / kSpokes };
        device.SetColor(colour);
        // Spoke 0 points straight up and the negative step goes anticlockwise, so spoke 3 points
        // left.
        const float angle = -2 * kPi * float(i) / kSpokes;
        const float dx = std::sin(angle), dy = -std::cos(angle);
        // The spoke's direction turned a quarter and scaled to half its width. The four corners
        // below follow the outline in order, so the quad does not cross itself.
        const float nx = -dy * half, ny = dx * half;
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateVertex(centreX + dx * inner - nx, centreY + dy * inner - ny, 0);
        device.ImmediateVertex(centreX + dx * outer - nx, centreY + dy * outer - ny, 0);
        device.ImmediateVertex(centreX + dx * outer + nx, centreY + dy * outer + ny, 0);
        device.ImmediateVertex(centreX + dx * inner + nx, centreY + dy * inner + ny, 0);
        device.ImmediateEnd();
    }
    device.DeleteTextureCombiners(untextured);
}
