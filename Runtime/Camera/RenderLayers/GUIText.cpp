/*
 * Lays out a string with a text mesh generator, either to draw it or to measure it. Both paths go
 * through SetupGenerator and GetPlacement, so they share font, scale, truncation and placement,
 * and a change to the matrices in one needs the matching change in the other. Drawing picks a font
 * and material, fills a chunk of the device's dynamic buffer, swaps in screen matrices, draws with
 * the passes of the shader's first subshader and puts the matrices back. No layout is kept between
 * calls.
 */
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cmath>

namespace
{
    const char kGUITextFile[] = "Runtime/Camera/RenderLayers/GUIText";

    PPtr<Font> g_DefaultFont;

    Font* GetDefaultFont()
    {
        // The built-in lookup runs only while no ID is stored; later calls just resolve the stored
        // pointer.
        if (g_DefaultFont.GetInstanceID() == 0)
            g_DefaultFont = GetBuiltinResource<Font>("Arial.ttf");
        return g_DefaultFont;
    }

    // The text texture's texels per font unit: a grid font's cells are a texel count wide.
    float TexelFactor(const Font& font) { return font.IsGridFont() ? font.GetCellPixelScale() : 1.0F; }

    // Position (px, py) and scale (sx, sy) from the transform; the position counts in fractions of
    // the viewport, so 0.5 is its middle.
    struct Placement
    {
        float px, py, sx, sy;
    };

    Placement GetPlacement(const GUIText& text)
    {
        const Transform* transform = text.QueryComponent<Transform>();
        // Without a transform the text sits at the viewport's origin, unscaled.
        if (transform == nullptr)
            return { 0, 0, 1, 1 };
        const Vector3f p = transform->GetPosition();
        const Vector3f s = transform->GetWorldScaleLossy();
        return { p.x, p.y, s.x, s.y };
    }
}

IMPLEMENT_CLASS(GUIText)
IMPLEMENT_OBJECT_SERIALIZE(GUIText)

template<class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The names and their order below make up the stored layout, so changing either affects data
    // already saved.
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", kMetaSimpleEditor);
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaSimpleEditor);
    transfer.Transfer(m_Alignment, "m_Alignment", kMetaSimpleEditor);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    // Pads after the one-byte flag so that whatever follows starts aligned.
    transfer.Align();
}

void GUIText::Reset()
{
    // Only layout settings go back to defaults; text, font and material keep their values.
    Super::Reset();
    m_Anchor = 0;
    m_Alignment = 0;
    m_PixelOffset = Vector2f(0, 0);
    m_LineSpacing = 1;
    m_TabSize = 4;
    m_FontSize = 0;
    m_FontStyle = 0;
    m_PixelCorrect = true;
}

void GUIText::SetFont(Font* font) { m_Font = font; }

Material* GUIText::GetMaterial() const { return m_Material; }

void GUIText::SetMaterial(Material* material) { m_Material = material; }

Font* GUIText::GetFont()
{
    Font* font = m_Font;
    return font != nullptr ? font : GetDefaultFont();
}

std::pair<Font*, Material*> GUIText::GetFontAndMaterial()
{
    Font* font = m_Font;
    Material* material = m_Material;
    // The font's own material is used only if the element names a font; with neither set, both
    // halves come from the built-in font below.
    if (material == nullptr && font != nullptr)
        material = font->GetMaterial();
    if (font != nullptr && material != nullptr)
        return { font, material };
    Font* fallback = GetDefaultFont();
    if (fallback == nullptr)
    {
        LogStringToConsole("Couldn't load default font!", 0, kGUITextFile, __LINE__, kLogInfo, GetInstanceID());
        return { nullptr, nullptr };
    }
    Material* fallbackMaterial = fallback->GetMaterial();
    if (fallbackMaterial == nullptr)
    {
        LogStringToConsole("Couldn't load default font material!", 0, kGUITextFile, __LINE__, kLogInfo,
                           GetInstanceID());
        return { nullptr, nullptr };
    }
    // Fills in just the missing half: an element with a material but no font keeps its material
    // and draws with the built-in font.
    return { font != nullptr ? font : fallback, material != nullptr ? material : fallbackMaterial };
}

// Passes the element's settings to the generator. It can also change the element, since
// unsupported overrides are cleared here, even when the call only measures.
void GUIText::SetupGenerator(Font& font, TextMeshGenerator& generator)
{
    if ((m_FontSize != 0 || m_FontStyle != 0) && !font.IsDynamic())
    {
        ErrorStringAt("Font size and style overrides are only supported for dynamic fonts.", kGUITextFile, __LINE__,
                      GetInstanceID());
        // Clearing the overrides stops the error from repeating at each render, and must happen
        // before they are passed on below.
        m_FontSize = 0;
        m_FontStyle = 0;
    }
    generator.SetFont(&font);
    generator.SetText(m_Text);
    if (generator.GetText().size() > kMaxCharacters)
    {
        WarningStringAt("GUIText shows only the first " + std::to_string(kMaxCharacters) + " characters of its " +
                            std::to_string(generator.GetText().size()),
                        kGUITextFile, __LINE__, GetInstanceID());
        // Four vertices per unit make 16383 * 4 = 65532, which 16-bit indices can still address.
        // The cut is made on the generator's copy, so m_Text stays whole.
        generator.SetText(generator.GetText().data(), kMaxCharacters);
    }
    generator.SetAlignment(m_Alignment);
    generator.SetAnchor(m_Anchor);
    // Only scalable text from a non-grid font is shrunk to a tenth; pixel-correct text and grid
    // fonts stay at 1.
    const float scale = !m_PixelCorrect && !font.IsGridFont() ? 0.1F : 1.0F;
    generator.SetScale(scale);
    generator.SetLineSpacing(m_LineSpacing);
    // Tab width is a count of character widths, measured on the tab character (9) for grid fonts
    // and the space (32) for others. It takes the same scale as the text: 4 tabs' worth of an
    // 8-wide space gives 32, or 3.2 at scale 0.1.
    generator.SetTabWidth(m_TabSize * font.GetCharacterWidth(font.IsGridFont() ? 9 : 32) * scale);
    generator.SetPixelSnapping(m_PixelCorrect);
    generator.SetFontSize(m_FontSize);
    generator.SetFontStyle(m_FontStyle);
}

Rectf GUIText::GetScreenRect(const Rectf& cameraRect)
{
    Font* font = GetFont();
    if (m_Text.empty() || font == nullptr)
        return Rectf();
    TextMeshGenerator generator;
    SetupGenerator(*font, generator);
    const AABB bounds = generator.GetBounds();
    // Extents are half sizes, hence the factor 2 in the widths and heights below.
    const Vector3f c = bounds.GetCenter(), e = bounds.GetExtent();
    const Rectf window = GetRenderManager().GetWindowRect();
    const Placement p = GetPlacement(*this);
    if (m_PixelCorrect)
    {
        const float t = TexelFactor(*font);
        // Same rounding as in RenderGUIElement, so the rectangle follows the drawn text. With a
        // factor of 2, centre 10 and extent 8 become 5 and 4: the text spans 1 to 9 from its
        // origin.
        const float cx = c.x / t + std::floor(window.width * p.px + m_PixelOffset.x + 0.5F);
        const float cy = c.y / t + std::floor(window.height * p.py + m_PixelOffset.y + 0.5F);
        return Rectf(cx - e.x / t, cy - e.y / t, 2 * e.x / t, 2 * e.y / t);
    }
    // Must equal the view scale in RenderGUIElement. The sums stay in viewport fractions until the
    // last line turns them into pixels: an extent of 4 at scale 1 gives a width of 2 * 4 * 0.05 =
    // 0.4, or 320 pixels of 800.
    const float a = 0.05F * p.sx, b = 0.05F * p.sy;
    const float x = c.x * a + p.px + m_PixelOffset.x / cameraRect.width - e.x * a;
    const float y = c.y * b + p.py + m_PixelOffset.y / cameraRect.height - e.y * b;
    return Rectf(x * window.width, y * window.height, 2 * e.x * a * window.width, 2 * e.y * b * window.height);
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    if (m_Text.empty())
        return;
    const auto [font, material] = GetFontAndMaterial();
    if (font == nullptr || material == nullptr)
        return;
    Shader* shader = material->GetShader();
    if (shader == nullptr)
        return;
    TextMeshGenerator generator;
    SetupGenerator(*font, generator);
    // Comes before Generate, so the font is prepared for this text by the time its quads are
    // built.
    generator.CacheFont();
    // Counted after SetupGenerator, so it is the shortened length and the chunk below stays within
    // 16-bit indices.
    const uint32_t units = uint32_t(generator.GetText().size());
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t channels = (1U << kShaderChannelVertex) | (1U << kShaderChannelTexCoord0);
    if (!vbo.GetChunk(channels, units * 4, units * 6, kDynamicTriangles, &vertices, &indices))
        return;
    int vertexCount = 0, indexCount = 0;
    generator.Generate(static_cast<uint8_t*>(vertices), static_cast<uint16_t*>(indices), vertexCount, indexCount);
    // Generate reports what it really wrote, which may be less than the space reserved for one
    // quad per unit.
    vbo.ReleaseChunk(uint32_t(vertexCount), uint32_t(indexCount));

    // Saved only after the last early return, so each path that changes the matrices also restores
    // them.
    const DeviceMatrices saved = SaveDeviceMatrices(device);
    const Placement p = GetPlacement(*this);
    Matrix4x4f view;
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf(0, 0, cameraRect.width, cameraRect.height), device, true, false);
        const float t = TexelFactor(*font);
        // Snaps the origin to a whole pixel: 800 * 0.5 with an offset of 0.3 gives floor(400.8) =
        // 400.
        view.SetTranslate(Vector3f(std::floor(cameraRect.width * p.px + m_PixelOffset.x + 0.5F),
                                   std::floor(cameraRect.height * p.py + m_PixelOffset.y + 0.5F), 0));
        view.Scale(Vector3f(1 / t, 1 / t, 1));
    }
    else
    {
        LoadOrtho(device, -1, 100);
        // Here the viewport is one unit wide and high, so the pixel offset is divided by its size:
        // 40 pixels of 800 add 0.05.
        view.SetTranslate(
            Vector3f(p.px + m_PixelOffset.x / cameraRect.width, p.py + m_PixelOffset.y / cameraRect.height, 0));
        view.Scale(Vector3f(0.05F * p.sx, 0.05F * p.sy, 1));
    }
    // Set after the load helper, so that this view is the one in force for the draws.
    device.SetViewMatrix(view.GetPtr());
    ZudiziDer::IntShader& runtime = shader->GetRuntimeShader();
    // A shader without subshaders gives zero passes, and nothing is drawn.
    const int passes = runtime.GetSubShaderCount() > 0 ? runtime.GetSubShader(0).GetPassCount() : 0;
    for (int pass = 0; pass < passes; ++pass)
        if (const ChannelAssigns* assigns = material->SetPassWithShader(pass, shader, 0))
            vbo.DrawChunk(*assigns);
    RestoreDeviceMatrices(device, saved);
}
