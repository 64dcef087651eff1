/*
 * Draws a texture as a screen rectangle whose borders keep their pixel size while the middle
 * stretches. The component caches a property sheet holding its texture and uv scale, and rebuilds
 * it when the texture, the colour, the texture's size or the mip limit changes; rendering then
 * applies the passes of the shared built-in material's shader with that sheet. DrawGUITexture is
 * the immediate form: it sets the texture on a material and draws under whatever matrices are
 * current. Both fill the dynamic buffer through the same grid helpers, release the chunk and only
 * then draw it.
 */
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "External/zudizider/Library/PropertySheet.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Filters/Mesh/VertexChannels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/BitUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cmath>

namespace
{
    const char kGUITextureFile[] = "Runtime/Camera/RenderLayers/GUITexture";
    // Hidden, not saved and not editable: the engine's own material.
    constexpr uint32_t kGUIChannels = kShaderChannelMaskVertex | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0;

    // One vertex as the dynamic buffer lays out position, colour and first uv.
    struct GUIVertex
    {
        Vector3f position;
        ColorRGBA32 color;
        float uv[2];
    };
    // 12 bytes of position, 4 of colour and 8 of uv. Chunk memory is written through this struct,
    // so padding or a new member would shift each vertex after the first.
    static_assert(sizeof(GUIVertex) == 24);

    PPtr<Material> g_GUITextureMaterial;

    Material* GetGUITextureMaterial()
    {
        // Tests the object and not just the ID, so a material that has been destroyed is made
        // again. If the shader can't be found the result is null, and the next call tries once
        // more.
        if (g_GUITextureMaterial.Dereference() == nullptr)
            if (Shader* shader = GetBuiltinResource<Shader>("Internal-GUITexture.shader"))
                g_GUITextureMaterial = Material::CreateMaterial(*shader, kHideFlagsHideAndDontSave);
        return g_GUITextureMaterial;
    }

    ZudiziDer::FastPropertyName MainTexName()
    {
        // Built on the first call instead of during static initialisation, then reused.
        static const ZudiziDer::FastPropertyName name = [] {
            ZudiziDer::FastPropertyName n;
            n.Init("_MainTex");
            return n;
        }();
        return name;
    }

    // The master limit drops top mip levels, so it counts only for textures that have mips.
    int TextureLimitOf(const Texture& texture) { return texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0; }

    // The part of a padded device texture the image fills, for a two-dimensional texture of a size
    // that is not a power of two; false for any other.
    bool PaddedScale(const Texture& texture, float& xs, float& ys)
    {
        const int w = texture.GetDataWidth(), h = texture.GetDataHeight();
        // One side that is not a power of two is enough to go on. On false, xs and ys are left as
        // the caller set them.
        if (texture.GetDimension() != kTexDim2D || (IsPowerOfTwo(uint32_t(w)) && IsPowerOfTwo(uint32_t(h))))
            return false;
        const int k = TextureLimitOf(texture);
        const int deviceW = texture.GetGLWidth() >> k, deviceH = texture.GetGLHeight() >> k;
        // Both sizes are shifted by the dropped mips before dividing: an image 100 wide in a
        // 128-wide texture with one level dropped gives 50 / 64 = 0.78125. A device size shifted
        // down to 0 counts as a full fill.
        xs = (deviceW > 0 ? float(w >> k) / float(deviceW) : 1.0F) * texture.GetUVScaleX();
        ys = (deviceH > 0 ? float(h >> k) / float(deviceH) : 1.0F) * texture.GetUVScaleY();
        return true;
    }

    // Floor and not a plain cast, so halves go up on both sides of zero: 2.5 gives 3 and -2.5
    // gives -2.
    int Round(float value) { return int(std::floor(value + 0.5F)); }

    // A 4 x 4 grid: columns xs with us, rows ys with vs in vertex order, and its 54 indices.
    void FillGrid(GUIVertex* vertices, uint16_t* indices, const float xs[4], const float us[4], const float ys[4],
                  const float vs[4], ColorRGBA32 color)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                vertices[r * 4 + c] = { Vector3f(xs[c], ys[r], 0), color, { us[c], vs[r] } };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
            {
                // v is the cell's first corner and v + 4 the vertex in the next row. Row 1, column
                // 2 gives v = 6 and the triangles 6, 10, 7 and 7, 10, 11; nine cells of six
                // indices make the 54.
                const uint16_t v = uint16_t(4 * r + c);
                for (const uint16_t i :
                     { v, uint16_t(v + 4), uint16_t(v + 1), uint16_t(v + 1), uint16_t(v + 4), uint16_t(v + 5) })
                    *indices++ = i;
            }
    }

    // The four vertical grid lines, each with its x position and matching u.
    struct GridColumns
    {
        float xs[4], us[4];
    };

    // Places the grid's columns; tw is the texture's width in texels and must not be 0.
    GridColumns Columns(const Rectf& rect, const Rectf& source, int left, int right, float tw)
    {
        // Each edge is rounded by itself, not the width, so rectangles that share an edge still
        // meet: x 10.4 with width 5.3 covers 10 to 16.
        const float x0 = float(Round(rect.x)), x1 = float(Round(rect.x + rect.width));
        const float uMin = source.x, uMax = source.x + source.width;
        // Borders are taken as pixels on screen and as texels in the texture, so they are not
        // stretched: a left border of 8 in a 64-wide texture ends at u = 0.125 past uMin.
        return { { x0, x0 + float(left), x1 - float(right), x1 },
                 { uMin, uMin + float(left) / tw, uMax - float(right) / tw, uMax } };
    }
} // namespace

IMPLEMENT_CLASS(GUITexture)
IMPLEMENT_OBJECT_SERIALIZE(GUITexture)

GUITexture::GUITexture(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GUIElement(memoryLabel, mode), m_Color(0.5F, 0.5F, 0.5F, 0.5F), m_PixelInset(0, 0, 0, 0),
      m_CachedTextureLimit(Texture::GetMasterTextureLimit())
{
}

GUITexture::~GUITexture()
{
    // Gives up the reference held since BuildSheet; the sheet is null if none was ever built.
    if (m_Sheet != nullptr)
        m_Sheet->Release();
}

void GUITexture::CleanupClass() { g_GUITextureMaterial = nullptr; }

template<class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    // The cached size and the sheet are not stored; AwakeAfterLoad derives them again.
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", kMetaSimpleEditor);
    transfer.Transfer(m_Color, "m_Color", kMetaSimpleEditor);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

void GUITexture::Reset()
{
    Super::Reset();
    m_Color = ColorRGBAf(0.5F, 0.5F, 0.5F, 0.5F);
    m_PixelInset = Rectf(0, 0, 0, 0);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
}

void GUITexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Caching the size here keeps the first render from finding a mismatch and building the sheet
    // a second time.
    if (Texture* texture = GetTexture())
        CacheTextureSize(*texture);
    BuildSheet();
}

Texture* GUITexture::GetTexture() const { return m_Texture; }

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = texture;
    if (texture != nullptr)
        CacheTextureSize(*texture);
    else
        m_CachedTextureLimit = Texture::GetMasterTextureLimit();
    // With a null texture this returns early and the previous sheet stays; RenderGUIElement stops
    // at the null texture before it could use it.
    BuildSheet();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    BuildSheet();
}

// Records the values RenderGUIElement compares against to notice a changed texture.
void GUITexture::CacheTextureSize(const Texture& texture)
{
    m_CachedWidth = texture.GetDataWidth();
    m_CachedHeight = texture.GetDataHeight();
    m_CachedTextureLimit = TextureLimitOf(texture);
}

void GUITexture::BuildSheet()
{
    Material* material = GetGUITextureMaterial();
    Texture* texture = GetTexture();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    // Leaves m_Sheet as it was, possibly null, which is why rendering checks it again.
    if (texture == nullptr || shader == nullptr)
        return;
    if (m_Sheet != nullptr)
        m_Sheet->Release();
    // Starts from the shader's default properties, so those not set below still have values.
    m_Sheet = new ZudiziDer::PropertySheet(shader->GetRuntimeShader().GetDefaultProperties());
    const ZudiziDer::TexEnvTexture described = DescribeTextureForShaders(*texture);
    m_Sheet->SetTexture(MainTexName(), &described);
    float xs = 1.0F, ys = 1.0F;
    if (!PaddedScale(*texture, xs, ys))
        xs = ys = 1.0F;
    m_Sheet->SetTextureScale(MainTexName(), xs, ys);
    m_Sheet->SetTextureOffset(MainTexName(), 0, 0);
}

Rectf GUITexture::GetScreenRect(const Rectf& cameraRect)
{
    Vector3f p(0, 0, 0), s(1, 1, 1);
    if (const Transform* transform = QueryComponent<Transform>())
    {
        p = transform->GetPosition();
        s = transform->GetWorldScaleLossy();
    }
    // The scale is a share of the viewport centred on the position; the inset then shifts the
    // rectangle and widens it. Position 0.5, scale 0.25 and width 800 give 300 to 500, and an
    // inset of x 10, width 20 makes that 310 to 530. At scale 0 the inset alone sets the size.
    const float w = cameraRect.width, h = cameraRect.height;
    const float xMin = (p.x - 0.5F * s.x) * w + m_PixelInset.x;
    const float xMax = (p.x + 0.5F * s.x) * w + m_PixelInset.x + m_PixelInset.width;
    const float yMin = (p.y - 0.5F * s.y) * h + m_PixelInset.y;
    const float yMax = (p.y + 0.5F * s.y) * h + m_PixelInset.y + m_PixelInset.height;
    return Rectf(xMin, yMin, xMax - xMin, yMax - yMin);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    Texture* texture = GetTexture();
    if (texture == nullptr)
        return;
    // The uv scale in the sheet depends on the texture's size and the mip limit, which can change
    // without SetTexture being called. A sheet that could not be built earlier is tried again
    // here.
    if (texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight ||
        TextureLimitOf(*texture) != m_CachedTextureLimit || m_Sheet == nullptr)
    {
        CacheTextureSize(*texture);
        BuildSheet();
    }
    Material* material = GetGUITextureMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    // The subshader count is checked because subshader 0 is fetched without a test further down.
    if (m_Sheet == nullptr || shader == nullptr || shader->GetRuntimeShader().GetSubShaderCount() == 0)
        return;

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(kGUIChannels, 16, 54, kDynamicTriangles, &vertices, &indices))
        return;
    const Rectf rect = GetScreenRect(cameraRect);
    // At least 1, since the border uvs divide by these.
    const float tw = float(std::max(texture->GetDataWidth(), 1)), th = float(std::max(texture->GetDataHeight(), 1));
    // The full grid is used even without borders; the outer cells then have no area.
    const GridColumns columns = Columns(rect, Rectf(0, 0, 1, 1), m_LeftBorder, m_RightBorder, tw);
    const float y0 = float(Round(rect.y)), y1 = float(Round(rect.y + rect.height));
    const float ys[4] = { y0, y0 + float(m_BottomBorder), y1 - float(m_TopBorder), y1 };
    // y and v rise together here, so v = 0 is the rectangle's lower edge. A bottom border of 16 in
    // a 64-high texture ends at v = 0.25.
    const float vs[4] = { 0, float(m_BottomBorder) / th, 1 - float(m_TopBorder) / th, 1 };
    FillGrid(static_cast<GUIVertex*>(vertices), static_cast<uint16_t*>(indices), columns.xs, columns.us, ys, vs,
             ColorRGBA32(m_Color));
    vbo.ReleaseChunk(16, 54);

    const DeviceMatrices saved = SaveDeviceMatrices(device);
    // The origin is the camera rectangle's own corner, which matches GetScreenRect, where only its
    // width and height are used.
    LoadPixelMatrix(Rectf(0, 0, cameraRect.width, cameraRect.height), device, true, false);
    ZudiziDer::SubShader& subShader = shader->GetRuntimeShader().GetSubShader(0);
    for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
        if (const ChannelAssigns* assigns = subShader.GetPass(pass).ApplyPass(m_Sheet))
            vbo.DrawChunk(*assigns);
    RestoreDeviceMatrices(device, saved);
}

// Sets no matrices of its own, so screenRect is in the caller's current space.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder,
                    int topBorder, int bottomBorder, ColorRGBA32 color, Material* material)
{
    Material* builtin = GetGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorStringAt("DrawGUITexture: texture is null", kGUITextureFile, __LINE__);
        return;
    }
    if (material == nullptr)
        material = builtin;
    if (material == nullptr)
        return;
    const bool bordered = leftBorder != 0 || rightBorder != 0 || topBorder != 0 || bottomBorder != 0;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // These counts must match the ReleaseChunk calls in the two branches below.
    if (!vbo.GetChunk(kGUIChannels, bordered ? 16 : 4, bordered ? 54 : 6, kDynamicTriangles, &vertices, &indices))
        return;
    const float tw = float(std::max(texture->GetDataWidth(), 1)), th = float(std::max(texture->GetDataHeight(), 1));
    const GridColumns columns = Columns(screenRect, sourceRect, leftBorder, rightBorder, tw);
    const float y0 = float(Round(screenRect.y)), y1 = float(Round(screenRect.y + screenRect.height));
    const float vMin = sourceRect.y, vMax = sourceRect.y + sourceRect.height;
    auto* out = static_cast<GUIVertex*>(vertices);
    auto* index = static_cast<uint16_t*>(indices);
    if (bordered)
    {
        // Rows run from the larger y to the smaller while v increases: y points down here, so the
        // image's bottom lands on y1, the reverse of RenderGUIElement.
        const float ys[4] = { y1, y1 - float(bottomBorder), y0 + float(topBorder), y0 };
        const float vs[4] = { vMin, vMin + float(bottomBorder) / th, vMax - float(topBorder) / th, vMax };
        FillGrid(out, index, columns.xs, columns.us, ys, vs, color);
        vbo.ReleaseChunk(16, 54);
    }
    else
    {
        // Without borders only the outermost columns matter, so four corners are enough.
        const float x0 = columns.xs[0], x1 = columns.xs[3], uMin = columns.us[0], uMax = columns.us[3];
        out[0] = { Vector3f(x0, y1, 0), color, { uMin, vMin } };
        out[1] = { Vector3f(x1, y1, 0), color, { uMax, vMin } };
        out[2] = { Vector3f(x0, y0, 0), color, { uMin, vMax } };
        out[3] = { Vector3f(x1, y0, 0), color, { uMax, vMax } };
        // Same corner order as a grid cell, so both branches wind their triangles alike.
        for (const uint16_t i : { 0, 2, 1, 1, 2, 3 })
            *index++ = i;
        vbo.ReleaseChunk(4, 6);
    }
    // Preset to the texture's own uv scale, which stands if PaddedScale returns false.
    float xs = texture->GetUVScaleX(), ys = texture->GetUVScaleY();
    PaddedScale(*texture, xs, ys);
    material->MarkPropertiesChanged();
    // Overwrites the main texture, scale and offset on the material passed in, or on the shared
    // built-in one, and leaves them set after the draw.
    material->SetTexture(MainTexName(), texture);
    material->SetTextureScale(MainTexName(), Vector2f(xs, ys));
    material->SetTextureOffset(MainTexName(), Vector2f(0, 0));
    // Properties are set before the passes are applied, so each pass draws with this texture; a
    // pass that yields no channel assignment is skipped.
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
        if (const ChannelAssigns* assigns = material->SetPass(pass, 0))
            vbo.DrawChunk(*assigns);
}
