/*
 * Keeps the process-wide GUI state and supplies the fonts, materials and clip texture that GUI
 * drawing asks for. These objects are remembered by instance ID and looked up again on each
 * request, so one that was unloaded resolves to null; all but the default font are then fetched or
 * made anew. Getting a blend, blit or text material that does not exist yet also builds and
 * publishes the clip texture.
 */
#include "Runtime/GUI/GUIDrawingState.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    const int kClipTextureSize = 16;

    bool s_Enabled = true;
    GUIColors s_Colors;
    // Instance IDs, so that an unloaded object is never touched again.
    int s_DefaultFont = 0;
    int s_BuiltinFont = 0;
    int s_ClipTexture = 0;

    template<class T>
    T* Resolve(int id)
    {
        return id != 0 ? dynamic_object_cast<T>(FindLoadedObjectByInstanceID(id)) : nullptr;
    }

    struct GUIMaterial
    {
        const char* shaderName;
        int id = 0;

        Material* Get()
        {
            if (Material* material = Resolve<Material>(id))
                return material;
            InitializeGUIClipTexture();
            Shader* shader = GetBuiltinResource<Shader>(shaderName);
            if (shader == nullptr)
                return nullptr;
            Material* material = Material::CreateMaterial(*shader, kHideFlagsHideAndDontSave);
            // A failed creation stores 0, so the next call tries again.
            id = material != nullptr ? material->GetInstanceID() : 0;
            return material;
        }
    };

    GUIMaterial s_Blend { "Internal-GUITextureClip.shader" };
    GUIMaterial s_Blit { "Internal-GUITextureBlit.shader" };
    GUIMaterial s_Text { "Internal-GUITextureClipText.shader" };
}

bool IsGUIEnabled() { return s_Enabled; }
void SetGUIEnabled(bool enabled) { s_Enabled = enabled; }

const GUIColors& GetGUIColors() { return s_Colors; }

void SetGUIColors(const ColorRGBAf& color, const ColorRGBAf& backgroundColor, const ColorRGBAf& contentColor)
{
    s_Colors.color = color;
    s_Colors.backgroundColor = backgroundColor;
    s_Colors.contentColor = contentColor;
}

Font* GetGUIBuiltinFont()
{
    if (Font* font = Resolve<Font>(s_BuiltinFont))
        return font;
    Font* font = GetBuiltinResource<Font>("Arial.ttf");
    s_BuiltinFont = font != nullptr ? font->GetInstanceID() : 0;
    return font;
}

void SetGUIDefaultFont(Font* font)
{
    if (font == nullptr)
        font = GetGUIBuiltinFont();
    s_DefaultFont = font != nullptr ? font->GetInstanceID() : 0;
}

// Null when no font was set or the one set has been unloaded. There is no fallback here;
// GUIStyle::GetCurrentFont goes on to the built-in font itself.
Font* GetGUIDefaultFont() { return Resolve<Font>(s_DefaultFont); }

Material* GetGUIBlendMaterial() { return s_Blend.Get(); }
Material* GetGUIBlitMaterial() { return s_Blit.Get(); }
Material* GetGUITextMaterial() { return s_Text.Get(); }

void InitializeGUIClipTexture()
{
    Texture2D* texture = Resolve<Texture2D>(s_ClipTexture);
    if (texture == nullptr)
    {
        texture = static_cast<Texture2D*>(Object::Produce(kTexture2DClassID));
        texture->Reset();
        texture->SetHideFlags(kHideFlagsHideAndDontSave);
        texture->InitTexture(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, 0, 1);
        uint8_t* texel = texture->GetRawImageData();
        for (int y = 0; y < kClipTextureSize; ++y)
            for (int x = 0; x < kClipTextureSize; ++x)
            {
                // Of columns and rows 0 to 15, 1 to 14 are opaque: exactly the span from 1/16 to
                // 15/16 that the inside of a clip rectangle maps to.
                const bool edge = x == 0 || y == 0 || x == kClipTextureSize - 1 || y == kClipTextureSize - 1;
                *texel++ = edge ? 0 : 255;
            }
        texture->SetFilterMode(0);
        texture->SetWrapMode(1);
        texture->UpdateImageDataDontTouchMipmap();
        s_ClipTexture = texture->GetInstanceID();
    }
    // Published on every call, not just after creation, so the global property names the live
    // texture again after a rebuild.
    SetGlobalTextureProperty("_GUIClipTexture", *texture);
}
