/*
 * Measures and draws one GUI control: a background cut into nine slices, then an image and a text
 * laid out inside the padding. A draw rounds the rectangle to whole pixels, picks one of the
 * states 0 to 7, paints the background and then the content. Drawing, most measuring and the
 * cursor methods get their text layout from GetGenerator, so glyphs, sizes and cursors agree.
 * Layouts count in font units and are divided by GlyphScale to give pixels. Colours, the enabled
 * flag and the clip rectangle are process-wide, so a method that narrows the clip rectangle puts
 * the old one back.
 */
#include "Runtime/GUI/GUIStyle.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIDrawingState.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GUI/TextUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/UTF8.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <algorithm>
#include <cmath>

namespace
{
    const char* const kGUIStyleFile = "Runtime/GUI/GUIStyle.cpp";
    const float kTabSize = 16;

    ZudiziDer::FastPropertyName PropertyName(const char* name)
    {
        ZudiziDer::FastPropertyName property;
        property.Init(name);
        return property;
    }

    const ZudiziDer::FastPropertyName& MainTexName()
    {
        // A function-local static runs Init at the first call that needs the name, and just once,
        // instead of during static initialisation.
        static const ZudiziDer::FastPropertyName s_Name = PropertyName("_MainTex");
        return s_Name;
    }

    const ZudiziDer::FastPropertyName& ColorName()
    {
        static const ZudiziDer::FastPropertyName s_Name = PropertyName("_Color");
        return s_Name;
    }

    // Null for ID 0, for an unloaded object and for one that is not a texture, so a style whose
    // texture was unloaded behaves as if it had none.
    Texture* ResolveTexture(int id)
    {
        return id != 0 ? dynamic_object_cast<Texture>(FindLoadedObjectByInstanceID(id)) : nullptr;
    }

    ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
    {
        return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
    }

    // A disabled GUI draws at half alpha.
    ColorRGBAf Dimmed(ColorRGBAf color)
    {
        if (!IsGUIEnabled())
            color.a *= 0.5F;
        return color;
    }

    // Font units per pixel: at a scale of 2, a text 30 units wide covers 15 pixels. Fonts that are
    // not grid fonts are laid out in pixels already.
    float GlyphScale(const Font& font) { return font.IsGridFont() ? font.GetCellPixelScale() : 1.0F; }

    // The size may come out negative, as nothing is clamped: a width of 10 with 8 of padding on
    // both sides gives -6. Callers have to cope with that.
    Rectf Inset(const Rectf& r, const GUIStyleValues::Offset& o)
    {
        return Rectf(r.x + float(o.left), r.y + float(o.top), r.width - float(o.left + o.right),
                     r.height - float(o.top + o.bottom));
    }

    // Rectangles that do not meet give an area of zero, never a negative one: 0 to 10 and 20 to 30
    // give x 20 and width 0, a clip rectangle in which nothing draws.
    Rectf Intersect(const Rectf& a, const Rectf& b)
    {
        const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
        const float xMax = std::min(a.x + a.width, b.x + b.width), yMax = std::min(a.y + a.height, b.y + b.height);
        return Rectf(x, y, std::max(xMax - x, 0.0F), std::max(yMax - y, 0.0F));
    }

    // Halves go up on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2.
    float Round(float v) { return std::floor(v + 0.5F); }

    // Values outside 0 to 8 count as 0, the top left corner.
    int Alignment(int alignment) { return alignment >= 0 && alignment <= 8 ? alignment : 0; }

    // The UTF-16 form of a control's text, viewed by the layout for as long as this lives; invalid
    // UTF-8 is an empty text.
    class UTF16Text
    {
    public:
        explicit UTF16Text(const std::string& utf8) : m_Units(kMemUTF16String), m_View(Convert(utf8, m_Units)) {}
        const UTF16String& Get() const { return m_View; }

    private:
        static UTF16String Convert(const std::string& utf8, dynamic_array<uint16_t>& units)
        {
            if (!ConvertUTF8toUTF16(utf8, units))
                return UTF16String();
            return UTF16String(units.data(), int(units.size()));
        }

        // Must stay declared before m_View: members are initialised in this order, and Convert
        // fills m_Units while m_View is being initialised. The view points into this array.
        dynamic_array<uint16_t> m_Units;
        UTF16String m_View;
    };

    // The layout counts in the font's units, the GUI in pixels.
    float GlyphScale(const TextMeshGenerator2& generator)
    {
        const Font* font = generator.GetFont();
        return font != nullptr ? GlyphScale(*font) : 1.0F;
    }

    Vector2f operator-(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x - b.x, a.y - b.y); }
    Vector2f operator+(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x + b.x, a.y + b.y); }

    // Cursors, selections and underlines are plain quads of the built-in white texture, which the
    // first of them makes when rendering has not yet.
    void DrawWhiteRect(const Rectf& rect, const ColorRGBAf& color)
    {
        if (GetWhiteTexture() == nullptr)
            InitializeBuiltinTextures();
        // With insets of 0 the outer columns and rows are empty, so this draws just the middle
        // slice as one quad.
        if (Texture2D* white = GetWhiteTexture())
            DrawGUITextureSliced(rect, *white, 0, 0, 0, 0, color);
    }

    Vector2f TextExtent(const TextMeshGenerator2& generator)
    {
        const float g = GlyphScale(generator);
        return Vector2f(generator.GetExtent().width / g, generator.GetExtent().height / g);
    }

    // With the current world and view matrices replaced by the identity and the view given, for one
    // draw in GUI coordinates.
    struct GUIDrawMatrices
    {
        GfxDevice& device;
        DeviceMatrices saved;

        // The matrices are saved in the initialiser list, before the body replaces them; the
        // destructor restores them however the drawing scope is left.
        GUIDrawMatrices(GfxDevice& d, const Matrix4x4f& view) : device(d), saved(SaveDeviceMatrices(d))
        {
            device.SetViewMatrix(view.GetPtr());
            device.SetWorldMatrix(Matrix4x4f::identity.GetPtr());
        }
        ~GUIDrawMatrices() { RestoreDeviceMatrices(device, saved); }
    };
}

// Cuts both the rectangle and the texture at the insets into a grid of 3 by 3 cells. Corners keep
// their pixel size, edges stretch along one axis and the middle along both.
void DrawGUITextureSliced(const Rectf& rect, Texture& texture, int left, int right, int top, int bottom,
                          const ColorRGBAf& color)
{
    GfxDevice* device = GetGfxDevicePtr();
    Material* material = GetGUIBlendMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (device == nullptr || shader == nullptr || !(rect.width > 0) || !(rect.height > 0))
        return;
    // The material may have been made long ago, so the clip texture it masks by is checked and
    // published again here.
    InitializeGUIClipTexture();
    const float tw = float(std::max(texture.GetDataWidth(), 1)), th = float(std::max(texture.GetDataHeight(), 1));
    // Insets wider or taller than the rectangle shrink together, so the edges never cross.
    float l = float(std::max(left, 0)), r = float(std::max(right, 0));
    float t = float(std::max(top, 0)), b = float(std::max(bottom, 0));
    if (l + r > rect.width)
    {
        // With a width of 30 and insets of 20 and 40, k is 0.5: the insets become 10 and 20, the
        // cuts fall at 0, 10, 10 and 30, and the middle column vanishes. The texture coordinates
        // below keep the full insets, so borders are squeezed and not cropped.
        const float k = rect.width / (l + r);
        l *= k, r *= k;
    }
    if (t + b > rect.height)
    {
        const float k = rect.height / (t + b);
        t *= k, b *= k;
    }
    const float xs[4] = { rect.x, rect.x + l, rect.x + rect.width - r, rect.x + rect.width };
    const float ys[4] = { rect.y, rect.y + t, rect.y + rect.height - b, rect.y + rect.height };
    // Texture rows run upwards: the rectangle's top shows the texture's last row.
    const float us[4] = { 0, float(std::max(left, 0)) / tw, 1 - float(std::max(right, 0)) / tw, 1 };
    // For a texture 64 high with top and bottom insets of 16 this gives 1, 0.75, 0.25 and 0.
    const float vs[4] = { 1, 1 - float(std::max(top, 0)) / th, float(std::max(bottom, 0)) / th, 0 };

    material->SetTexture(MainTexName(), &texture);
    GUIDrawMatrices matrices(*device, Matrix4x4f::identity);
    ZudiziDer::IntShader& runtime = shader->GetRuntimeShader();
    // Only the first subshader is used; a shader without any draws nothing.
    const int passes = runtime.GetSubShaderCount() > 0 ? runtime.GetSubShader(0).GetPassCount() : 0;
    for (int pass = 0; pass < passes; ++pass)
    {
        if (material->SetPassWithShader(pass, shader, 0) == nullptr)
            continue;
        device->ImmediateBegin(kPrimitiveQuads);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
            {
                // Skips cells without area, which is what an inset of 0 leaves behind.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j])
                    continue;
                // Grid indices of the corners, going round the cell: top left, bottom left, bottom
                // right, top right. A quad needs them in order round its outline.
                const int corners[4][2] = { { i, j }, { i, j + 1 }, { i + 1, j + 1 }, { i + 1, j } };
                for (const auto& c : corners)
                {
                    device->ImmediateColor(color.r, color.g, color.b, color.a);
                    device->ImmediateTexCoordAll(us[c[0]], vs[c[1]], 0);
                    device->ImmediateVertex(xs[c[0]], ys[c[1]], 0);
                }
            }
        device->ImmediateEnd();
    }
}

GUIStyle::GUIStyle()
{
    m_Values = GUIStyleValues();
    // Text starts as opaque black in every state.
    for (GUIStyleValues::State& state : m_Values.states)
        state.textColor = ColorRGBAf(0, 0, 0, 1);
}

bool GUIStyle::HasBackground(int state) const { return ResolveTexture(m_Values.states[state].background) != nullptr; }

// States 0 to 3 are normal, hover, active and focused while off; 4 to 7 are the same while on.
// Active wins over focused, and focused over hover, but a state counts only if its background is
// loaded. The result also selects the text colour.
int GUIStyle::GetStateForDraw(bool hover, bool active, bool on, bool keyboardFocus) const
{
    const int base = on ? 4 : 0;
    const int hoverState = base + 1, activeState = base + 2, focusedState = base + 3;
    int s = hover && HasBackground(hoverState) ? hoverState : -1;
    // Keyboard focus without a focused background borrows the hover one, even when the pointer is
    // elsewhere.
    if (keyboardFocus)
    {
        if (HasBackground(focusedState))
            s = focusedState;
        else if (HasBackground(hoverState))
            s = hoverState;
    }
    // A pressed control looks active only while the pointer is still over it.
    if (active && hover && HasBackground(activeState))
        s = activeState;
    if (!IsGUIEnabled() || s < 0 || !HasBackground(s))
        s = base;
    // An on control whose chosen state has no background is drawn as state 0. With backgrounds in
    // states 0 and 1 only, an on and hovered control finds nothing at 5, falls to 4 and then to 0;
    // the off hover state 1 is not tried.
    if (on && !HasBackground(s))
        s = 0;
    return s;
}

// Tries the style's font, then the default one, then the built-in one. Null, after logging an
// error, when none is available, so callers have to check.
Font* GUIStyle::GetCurrentFont() const
{
    if (m_Values.font != 0)
        if (Font* font = dynamic_object_cast<Font>(FindLoadedObjectByInstanceID(m_Values.font)))
            return font;
    if (Font* font = GetGUIDefaultFont())
        return font;
    if (Font* font = GetGUIBuiltinFont())
        return font;
    LogStringToConsole("Couldn't load default font or font material!", 0, kGUIStyleFile, __LINE__, kLogError);
    return nullptr;
}

bool GUIStyle::HasOwnFont() const
{
    return m_Values.font != 0 && dynamic_object_cast<Font>(FindLoadedObjectByInstanceID(m_Values.font)) != nullptr;
}

// Lays the text out with a wrap width of 0, whatever wordWrap says. Font size and style are passed
// on only with the style's own font; a fallback font gets 0 for both.
TextMeshGenerator2& GUIStyle::GetUnwrappedGenerator(const UTF16String& text) const
{
    const bool own = HasOwnFont();
    return TextMeshGenerator2::Get(text, GetCurrentFont(), Alignment(m_Values.alignment), 0, kTabSize,
                                   own ? m_Values.fontSize : 0, own ? m_Values.fontStyle : 0);
}

// The layout belongs to TextMeshGenerator2 and must not be freed by the caller. Null is returned
// only for a wrapping style that shows nothing but its image.
TextMeshGenerator2* GUIStyle::GetGenerator(const Rectf& rect, const UTF16String& text, Texture* image) const
{
    Font* font = GetCurrentFont();
    const int alignment = Alignment(m_Values.alignment);
    // Without wrapping, neither the rectangle nor the image has any influence on the layout.
    if (m_Values.wordWrap == 0)
        return &TextMeshGenerator2::Get(text, font, alignment, 0, kTabSize, m_Values.fontSize, m_Values.fontStyle);
    if (m_Values.imagePosition == GUIStyleValues::kImageOnly)
        return nullptr;
    const Rectf content = Inset(rect, m_Values.padding);
    float wrap = content.width;
    if (image != nullptr && m_Values.imagePosition == GUIStyleValues::kImageLeft)
    {
        // The text wraps in what the image leaves, using the image size that fits the whole
        // content. In a content of 100 by 20, a 40 by 40 image is scaled by 0.5 to a width of 20,
        // so the text wraps at 80 pixels, or 160 units at a glyph scale of 2.
        const float iw = float(image->GetDataWidth()), ih = float(image->GetDataHeight());
        if (iw > 0 && ih > 0)
            wrap -= std::floor(std::clamp(std::min(wrap / iw, content.height / ih), 0.0F, 1.0F) * iw + 0.5F);
    }
    // A content with no room (measuring passes none) wraps nowhere. Every such width is the one key
    // 0: a NaN key would never be found again and lay the text out anew at each call.
    wrap = wrap > 0 ? wrap * (font != nullptr ? GlyphScale(*font) : 1.0F) : 0.0F;
    const bool own = HasOwnFont();
    return &TextMeshGenerator2::Get(text, font, alignment, wrap, kTabSize, own ? m_Values.fontSize : 0,
                                    own ? m_Values.fontStyle : 0);
}

void GUIStyle::Draw(Rectf rect, const std::string& text, Texture* image, bool hover, bool active, bool on,
                    bool keyboardFocus) const
{
    // A fixed size of 0 means that the caller's size stands. It is applied before the rounding, so
    // the edges are rounded with it.
    if (m_Values.fixedWidth != 0)
        rect.width = m_Values.fixedWidth;
    if (m_Values.fixedHeight != 0)
        rect.height = m_Values.fixedHeight;
    // Rounds the edges and not the size, so that neighbours sharing an edge still meet: x 0.4 with
    // width 10.4 covers 0 to 11, and a control starting at 10.8 begins at 11.
    const float left = Round(rect.x), top = Round(rect.y);
    const float right = Round(rect.x + rect.width), bottom = Round(rect.y + rect.height);
    rect = Rectf(left, top, right - left, bottom - top);
    const int state = GetStateForDraw(hover, active, on, keyboardFocus);
    DrawBackground(rect, state);
    // The temporary text lives until the end of this statement, so the view into it stays valid
    // during the whole call.
    DrawContent(rect, UTF16Text(text).Get(), image, state);
}

void GUIStyle::DrawBackground(const Rectf& rect, int state) const
{
    Texture* background = ResolveTexture(m_Values.states[state].background);
    if (background == nullptr)
        return;
    const GUIColors& colors = GetGUIColors();
    const GUIStyleValues::Offset& o = m_Values.overflow;
    const GUIStyleValues::Offset& b = m_Values.border;
    // Overflow widens the drawn background beyond the control: x 10 and width 50 with overflow 2
    // on the left and 3 on the right give x 8 and width 55.
    const Rectf outer(rect.x - float(o.left), rect.y - float(o.top), rect.width + float(o.left + o.right),
                      rect.height + float(o.top + o.bottom));
    DrawGUITextureSliced(outer, *background, b.left, b.right, b.top, b.bottom,
                         Dimmed(Multiply(colors.color, colors.backgroundColor)));
}

// Works in three steps: measure text and image and shrink the image to fit, place the block they
// form by the alignment, then draw both, clipped only if the block is too large.
void GUIStyle::DrawContent(const Rectf& rect, const UTF16String& text, Texture* image, int state) const
{
    const Rectf content = Inset(rect, m_Values.padding);
    const int position = m_Values.imagePosition;
    TextMeshGenerator2* generator = nullptr;
    // A size of 0 marks a part that is absent; the placing and drawing below test for it.
    float tw = 0, th = 0, iw = 0, ih = 0;
    if (position != GUIStyleValues::kImageOnly && text.GetLength() > 0)
        if ((generator = GetGenerator(rect, text, image)) != nullptr)
        {
            const Vector2f extent = TextExtent(*generator);
            tw = extent.x, th = extent.y;
        }
    if (image != nullptr && position != GUIStyleValues::kTextOnly)
        iw = float(image->GetDataWidth()), ih = float(image->GetDataHeight());

    // Rounds to whole pixels, so a strongly shrunk image can reach 0 and is then left out.
    auto scaleImage = [&](float scale) {
        iw = std::floor(scale * iw + 0.5F);
        ih = std::floor(scale * ih + 0.5F);
    };
    float W = tw, H = th;
    switch (position)
    {
    // The text keeps its full width and the image gets the rest, never growing past its own size.
    // In a content of 100 by 20 with a text 60 wide, a 64 by 32 image is scaled by 0.625 to 40 by
    // 20. A text wider than the content leaves a scale of 0.
    case GUIStyleValues::kImageLeft:
        if (iw > 0)
            scaleImage(std::clamp(std::min((content.width - tw) / iw, content.height / ih), 0.0F, 1.0F));
        W = iw + tw, H = std::max(ih, th);
        break;
    // Here the text has first claim on the height: in a content of 50 by 60 with a text 20 high, a
    // 100 by 50 image is scaled by 0.5 to 50 by 25, and H is 45.
    case GUIStyleValues::kImageAbove:
        if (iw > 0)
            scaleImage(std::clamp(std::min(content.width / iw, (content.height - th) / ih), 0.0F, 1.0F));
        W = std::max(iw, tw), H = ih + th;
        break;
    // This scale has no lower bound. A negative content size makes iw zero or less, and the tests
    // further down then drop the image.
    case GUIStyleValues::kImageOnly:
        if (iw > 0)
            scaleImage(std::min(std::min(content.width / iw, content.height / ih), 1.0F));
        W = iw, H = ih;
        break;
    default: break;
    }

    // Share of the free space put to the left of and above the block, by alignment: the column is
    // alignment % 3 and the row alignment / 3. Alignment 5 gives 1 and 0.5, the right edge at
    // middle height.
    static const float kFactors[9][2] = { { 0, 0 },    { 0.5F, 0 }, { 1, 0 },    { 0, 0.5F }, { 0.5F, 0.5F },
                                          { 1, 0.5F }, { 0, 1 },    { 0.5F, 1 }, { 1, 1 } };
    const int alignment = m_Values.alignment >= 0 && m_Values.alignment <= 8 ? m_Values.alignment : 0;
    const float fx = kFactors[alignment][0], fy = kFactors[alignment][1];
    const Vector2f offset = m_Values.contentOffset;
    // With content from x 10, 100 wide, and a centred block 40 wide, x is 40. A block wider than
    // the content has negative free space and, when centred, sticks out equally on both sides.
    const float x = std::floor((content.width - W) * fx + content.x + offset.x + 0.5F);
    const float y = std::floor((content.height - H) * fy + content.y + offset.y + 0.5F);

    const GUIColors& colors = GetGUIColors();
    const ColorRGBAf tint = Dimmed(Multiply(colors.color, colors.contentColor));
    const ColorRGBAf textColor =
        Dimmed(Multiply(m_Values.states[state].textColor, Multiply(colors.color, colors.contentColor)));

    // A rectangle left unset must have zero width, as that is how the drawing below tells that its
    // part is missing.
    Rectf imageRect, textRect;
    switch (position)
    {
    case GUIStyleValues::kImageLeft:
        if (iw > 0)
            imageRect = Rectf(x, y + (H - ih) * 0.5F, iw, ih);
        // One pixel separates image and text; an image 40 wide at x 10 puts the text at 51. W does
        // not include that pixel.
        if (tw > 0)
            textRect = Rectf(iw > 0 ? x + iw + 1 : x, y + (H - th) * 0.5F, tw, th);
        break;
    case GUIStyleValues::kImageAbove:
        if (iw > 0)
            imageRect = Rectf(std::floor(x + (W - iw) * 0.5F + 0.5F), y, iw, ih);
        // Image and text are each centred within the wider of the two, whatever the alignment of
        // the block.
        if (tw > 0)
            textRect = Rectf(std::floor(x + (W - tw) * 0.5F + 0.5F), y + ih, tw, th);
        break;
    case GUIStyleValues::kImageOnly:
        if (iw > 0)
            imageRect = Rectf(std::floor(x + (W - iw) * 0.5F + 0.5F), y, iw, ih);
        break;
    default:
        if (tw > 0)
            textRect = Rectf(x, y, tw, th);
        break;
    }

    // Content that fits leaves the clip rectangle untouched, which spares two changes of the
    // device's clip matrix.
    const bool clip = m_Values.clipping == GUIStyleValues::kClip && (W > content.width || H > content.height);
    const Rectf previousClip = GetGUIClipRect();
    if (clip)
    {
        const Vector2f c = m_Values.clipOffset;
        // Intersecting with the previous rectangle means that a style can narrow the clip of its
        // surroundings but never widen it.
        SetGUIClipRect(
            Intersect(Rectf(content.x + offset.x + c.x, content.y + offset.y + c.y, content.width, content.height),
                      previousClip));
    }
    if (textRect.width > 0 && generator != nullptr)
        DrawText(textRect, *generator, textColor);
    // The image cannot be null here: iw, and with it this width, is above 0 only when there is
    // one.
    if (imageRect.width > 0)
        DrawGUITextureSliced(imageRect, *image, 0, 0, 0, 0, tint);
    if (clip)
        SetGUIClipRect(previousClip);
}

void GUIStyle::DrawText(const Rectf& rect, TextMeshGenerator2& generator, const ColorRGBAf& color) const
{
    GfxDevice* device = GetGfxDevicePtr();
    Material* material = GetGUITextMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    Font* font = generator.GetFont();
    if (device == nullptr || shader == nullptr || font == nullptr)
        return;
    InitializeGUIClipTexture();
    Texture* fontTexture = font->GetTexture();
    // A font without a texture of its own may carry it as the main texture of its material.
    if (fontTexture == nullptr && font->GetMaterial() != nullptr)
        fontTexture = font->GetMaterial()->GetTexture(MainTexName());
    material->SetColor(ColorName(), color);
    material->SetTexture(MainTexName(), fontTexture);

    // The anchor is in pixels while the mesh is in font units, so the view matrix scales the mesh
    // first and then moves it: with anchor 100 and a glyph scale of 2, a vertex at 20 lands at
    // 110.
    const Vector2f anchor = TextMeshGenerator2::GetTextOffset(generator, rect);
    const float g = GlyphScale(*font);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(anchor.x, anchor.y, 0));
    view.Scale(Vector3f(1 / g, 1 / g, 1));
    GUIDrawMatrices matrices(*device, view);
    ZudiziDer::IntShader& runtime = shader->GetRuntimeShader();
    const int passes = runtime.GetSubShaderCount() > 0 ? runtime.GetSubShader(0).GetPassCount() : 0;
    // A pass that cannot be set yields null and is skipped; otherwise its channel assignments tell
    // Render which vertex data to bind.
    for (int pass = 0; pass < passes; ++pass)
        if (const ChannelAssigns* assigns = material->SetPassWithShader(pass, shader, 0))
            TextMeshGenerator2::Render(generator, *assigns);
}

// The size the control needs, padding included, with the image at its full size. A 60 by 16 text
// beside a 32 by 32 image with padding of 4 all round needs 100 by 40.
Vector2f GUIStyle::CalcSize(const std::string& text, Texture* image) const
{
    if (m_Values.fixedWidth != 0 && m_Values.fixedHeight != 0)
        return Vector2f(m_Values.fixedWidth, m_Values.fixedHeight);
    const int position = m_Values.imagePosition;
    float tw = 0, th = 0;
    // An empty rectangle leaves no room to wrap in unless the padding is negative, so the text is
    // measured as unwrapped.
    if (!text.empty() && position != GUIStyleValues::kImageOnly)
        if (const TextMeshGenerator2* generator = GetGenerator(Rectf(0, 0, 0, 0), UTF16Text(text).Get(), image))
        {
            const Vector2f extent = TextExtent(*generator);
            tw = extent.x, th = extent.y;
        }
    float w = tw, h = th;
    // When no image counts, an empty text still takes one line height, so that an empty field does
    // not collapse to its padding.
    if (image != nullptr && position != GUIStyleValues::kTextOnly)
    {
        const float iw = float(image->GetDataWidth()), ih = float(image->GetDataHeight());
        if (position == GUIStyleValues::kImageLeft)
            w = iw + tw, h = std::max(th, ih);
        else if (position == GUIStyleValues::kImageAbove)
            w = std::max(tw, iw), h = th + ih;
        else if (position == GUIStyleValues::kImageOnly)
            w = iw, h = ih;
    }
    else if (text.empty() && position != GUIStyleValues::kImageOnly)
        h = GetLineHeight();
    // A fixed dimension replaces the measured one together with its padding; nothing is added to
    // it.
    const GUIStyleValues::Offset& p = m_Values.padding;
    return Vector2f(m_Values.fixedWidth != 0 ? m_Values.fixedWidth : w + float(p.left + p.right),
                    m_Values.fixedHeight != 0 ? m_Values.fixedHeight : h + float(p.top + p.bottom));
}

float GUIStyle::CalcHeight(const std::string& text, Texture* image, float width) const
{
    if (m_Values.fixedHeight != 0)
        return m_Values.fixedHeight;
    const int position = m_Values.imagePosition;
    float th = 0;
    // The height of 1000 matters only for an image to the left, whose scale depends on it; it
    // leaves the width as the usual limit. Width 200 with padding of 10 on both sides and a 64 by
    // 64 image wraps the text at 116.
    if (!text.empty() && position != GUIStyleValues::kImageOnly)
        if (const TextMeshGenerator2* generator = GetGenerator(Rectf(0, 0, width, 1000), UTF16Text(text).Get(), image))
            th = TextExtent(*generator).y;
    const float ih = image != nullptr ? float(image->GetDataHeight()) : 0.0F;
    float h = th;
    if (position == GUIStyleValues::kImageLeft)
        h = std::max(th, ih);
    else if (position == GUIStyleValues::kImageAbove)
        h = th + ih;
    else if (position == GUIStyleValues::kImageOnly)
        h = ih;
    return h + float(m_Values.padding.top + m_Values.padding.bottom);
}

// A wrapping text 200 wide, with an image of 20 to its left and 8 of padding in total, gives a
// minimum of 60 (32 + 20 + 8) and a maximum of 228.
void GUIStyle::CalcMinMaxWidth(const std::string& text, Texture* image, float& minimum, float& maximum) const
{
    if (m_Values.fixedWidth != 0)
    {
        minimum = maximum = m_Values.fixedWidth;
        return;
    }
    // Measured unwrapped even for a wrapping style, since the width to wrap at is just what the
    // caller is trying to find.
    const float e = text.empty() ? 0.0F : TextExtent(GetUnwrappedGenerator(UTF16Text(text).Get())).x;
    maximum = e;
    // A wrapping text may be squeezed to 32 pixels, but a text narrower than that never asks for
    // more than its own width.
    minimum = m_Values.wordWrap != 0 ? std::min(e, 32.0F) : e;
    if (image != nullptr)
    {
        const float iw = float(image->GetDataWidth());
        if (m_Values.imagePosition == GUIStyleValues::kImageAbove)
            minimum = std::max(minimum, iw), maximum = std::max(maximum, iw);
        else if (m_Values.imagePosition == GUIStyleValues::kImageOnly)
            minimum = maximum = iw;
        else if (m_Values.imagePosition == GUIStyleValues::kImageLeft)
            minimum += iw, maximum += iw;
    }
    const float padding = float(m_Values.padding.left + m_Values.padding.right);
    minimum += padding;
    maximum += padding;
}

// Without any font the height is 0, so cursors and selections of that height draw nothing.
float GUIStyle::GetLineHeight() const
{
    const Font* font = GetCurrentFont();
    return font != nullptr ? font->GetLineSpacing(m_Values.fontSize) : 0.0F;
}

// The index counts positions in the UTF-16 text, not bytes of the UTF-8 string. The result
// includes clipOffset, which the drawing methods subtract again. Without a layout it is the
// origin.
Vector2f GUIStyle::CursorPixelPosition(const Rectf& rect, const UTF16String& text, Texture* image, int index) const
{
    const TextMeshGenerator2* generator = GetGenerator(rect, text, image);
    if (generator == nullptr)
        return Vector2f(0, 0);
    const Rectf content = Inset(rect, m_Values.padding);
    Vector2f p = TextMeshGenerator2::GetCursorPosition(*generator, content, index);
    // The layout counts in the font's units from the anchor; the GUI in pixels.
    const float g = GlyphScale(*generator);
    if (g != 1.0F)
    {
        // Only the distance from the anchor is in font units, so only that is divided: anchor 10
        // and position 50 at a scale of 2 give 30.
        const Vector2f anchor = TextMeshGenerator2::GetTextOffset(*generator, content);
        const Vector2f d = p - anchor;
        p = anchor + Vector2f(d.x / g, d.y / g);
    }
    return p + m_Values.contentOffset + m_Values.clipOffset;
}

Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const std::string& text, Texture* image, int index) const
{
    return CursorPixelPosition(rect, UTF16Text(text).Get(), image, index);
}

// Undoes CursorPixelPosition in reverse order: offsets off first, then the distance from the
// anchor multiplied back into font units. Point 30 with anchor 10 at a scale of 2 becomes 50. Any
// change to one of the two methods has to be mirrored in the other. Without a layout the index is
// 0.
int GUIStyle::GetCursorStringIndex(const Rectf& rect, const std::string& text, Texture* image,
                                   const Vector2f& point) const
{
    UTF16Text units(text);
    const TextMeshGenerator2* generator = GetGenerator(rect, units.Get(), image);
    if (generator == nullptr)
        return 0;
    const Rectf content = Inset(rect, m_Values.padding);
    Vector2f p = point - m_Values.contentOffset - m_Values.clipOffset;
    const float g = GlyphScale(*generator);
    if (g != 1.0F)
    {
        const Vector2f anchor = TextMeshGenerator2::GetTextOffset(*generator, content);
        const Vector2f d = p - anchor;
        p = anchor + Vector2f(d.x * g, d.y * g);
    }
    return TextMeshGenerator2::GetCursorIndex(*generator, content, p);
}

void GUIStyle::DrawCursor(const Rectf& rect, const std::string& text, Texture* image, int index,
                          const ColorRGBAf& cursorColor) const
{
    if (!IsGUIEnabled())
        return;
    const Vector2f p = GetCursorPixelPosition(rect, text, image, index) - m_Values.clipOffset;
    DrawWhiteRect(Rectf(p.x, p.y, 1, GetLineHeight()), Multiply(cursorColor, GetGUIColors().color));
}

// Runs the drawing inside the padded content area for clipping styles, and directly for others. A
// return inside the function passed in leaves only that function, so the previous rectangle is
// still put back.
template<class Draws>
void GUIStyle::WithContentClip(const Rectf& rect, Draws draws) const
{
    if (m_Values.clipping != GUIStyleValues::kClip)
    {
        draws();
        return;
    }
    const Rectf previous = GetGUIClipRect();
    Rectf clip = Intersect(Inset(rect, m_Values.padding), previous);
    clip.x += m_Values.contentOffset.x + m_Values.clipOffset.x;
    clip.y += m_Values.contentOffset.y + m_Values.clipOffset.y;
    SetGUIClipRect(clip);
    draws();
    SetGUIClipRect(previous);
}

void GUIStyle::DrawTextSelection(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last,
                                 const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const
{
    if (!IsGUIEnabled())
        return;
    const float h = GetLineHeight();
    const Rectf content = Inset(rect, m_Values.padding);
    const ColorRGBAf& gui = GetGUIColors().color;
    WithContentClip(rect, [&] {
        // An empty selection is a cursor, one pixel wide.
        if (first == last)
        {
            Vector2f p = CursorPixelPosition(rect, text, image, first) - m_Values.clipOffset;
            // A cursor after the last character at the right edge would fall outside.
            if (first == text.GetLength() && p.x >= rect.x + rect.width)
                p.x -= 1;
            DrawWhiteRect(Rectf(p.x, p.y, 1, h), Multiply(cursorColor, gui));
            return;
        }
        const ColorRGBAf color = Multiply(selectionColor, gui);
        // The selection may have been made backwards, so the ends are put in text order first; a
        // is then the upper or left one.
        const Vector2f a = CursorPixelPosition(rect, text, image, std::min(first, last)) - m_Values.clipOffset;
        const Vector2f b = CursorPixelPosition(rect, text, image, std::max(first, last)) - m_Values.clipOffset;
        // Both ends on one line need a single rectangle; from x 20 to 50 it is 31 wide, including
        // the pixel at the end.
        if (a.y == b.y)
        {
            DrawWhiteRect(Rectf(a.x, a.y, b.x - a.x + 1, h), color);
            return;
        }
        DrawWhiteRect(Rectf(a.x, a.y, content.x + content.width - a.x, h), color);
        // The full lines between the first and the last. With a line height of 16 and ends at y 0
        // and 48, it covers 16 to 48; for two adjacent lines its height is 0 and nothing is drawn.
        DrawWhiteRect(Rectf(content.x, a.y + h, content.width, b.y - a.y - h), color);
        // A selection ending right at the start of a line has nothing to mark there.
        if (b.x != content.x)
            DrawWhiteRect(Rectf(content.x, b.y, b.x - content.x + 1, h), color);
    });
}

void GUIStyle::DrawTextUnderline(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last,
                                 int state) const
{
    if (!IsGUIEnabled())
        return;
    const GUIColors& colors = GetGUIColors();
    // Needs no dimming, as a disabled GUI has already returned.
    const ColorRGBAf color = Multiply(m_Values.states[state].textColor, Multiply(colors.color, colors.contentColor));
    const float h = GetLineHeight();
    // Three hundredths of the line height but at least a pixel: 1 for a height of 16, 3 for 100.
    const float t = std::max(h * 0.03F, 1.0F);
    const Rectf content = Inset(rect, m_Values.padding);
    WithContentClip(rect, [&] {
        const Vector2f a = CursorPixelPosition(rect, text, image, std::min(first, last)) - m_Values.clipOffset;
        const Vector2f b = CursorPixelPosition(rect, text, image, std::max(first, last)) - m_Values.clipOffset;
        // The loop draws one stroke per line above the last, and the call after it the last one.
        // With a height of 16 and ends at y 0 and 32, strokes go to the lines at 0 and 16, then
        // 32. The tolerance of 0.01 keeps float error from adding a line.
        float x = a.x, y = a.y;
        // A font's line spacing of 0 or less would never step to the last line: it draws one.
        if (h > 0)
            while (y < b.y - 0.01F)
            {
                DrawWhiteRect(Rectf(x, y + h * 0.95F - t, content.x + content.width - x + 1, t), color);
                y += std::ceil(h);
                // Lines after the first are underlined from the left edge of the content.
                x = content.x;
            }
        DrawWhiteRect(Rectf(x, y + h * 0.95F - t, b.x - x + 1, t), color);
    });
}

void GUIStyle::DrawWithTextSelection(Rectf rect, const std::string& text, Texture* image, bool hover, bool active,
                                     bool on, bool keyboardFocus, bool composition, int first, int last,
                                     const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const
{
    if (m_Values.fixedWidth != 0)
        rect.width = m_Values.fixedWidth;
    if (m_Values.fixedHeight != 0)
        rect.height = m_Values.fixedHeight;
    // Position and size are rounded separately here, unlike in Draw: x 0.4 with width 10.4 covers
    // 0 to 10.
    rect = Rectf(Round(rect.x), Round(rect.y), Round(rect.width), Round(rect.height));
    const int state = GetStateForDraw(hover, active, on, keyboardFocus);
    DrawBackground(rect, state);
    // Converted once and kept in a named object, because the underline, the selection and the
    // content all view the same units.
    UTF16Text units(text);
    if (keyboardFocus)
    {
        // Text being composed is underlined instead of highlighted. Setting first to last then
        // makes DrawTextSelection draw a plain cursor at the end: for 3 to 7, the underline spans
        // the range and the cursor stands at 7.
        if (composition)
        {
            DrawTextUnderline(rect, units.Get(), image, first, last, state);
            first = last;
        }
        DrawTextSelection(rect, units.Get(), image, first, last, cursorColor, selectionColor);
    }
    // Comes last so that the glyphs lie on top of the selection rectangle and stay readable.
    DrawContent(rect, units.Get(), image, state);
}
