#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "math/Color.h"

class Material;
class Texture;
namespace ZudiziDer
{
    class PropertySheet;
}

// A texture in screen space: the rectangle of its transform's position and scale in viewport units
// plus a pixel inset, drawn as a nine-slice grid whose border strips keep their pixel size while the
// centre stretches. A colour of 0.5 shows the texture as it is (the shader doubles it).
class GUITexture : public GUIElement
{
    REGISTER_DERIVED_CLASS(GUITexture, GUIElement, kGUITextureClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    GUITexture(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void CleanupClass();
    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    int GetLeftBorder() const { return m_LeftBorder; }
    int GetRightBorder() const { return m_RightBorder; }
    int GetTopBorder() const { return m_TopBorder; }
    int GetBottomBorder() const { return m_BottomBorder; }
    void SetLeftBorder(int border) { m_LeftBorder = border; }
    void SetRightBorder(int border) { m_RightBorder = border; }
    void SetTopBorder(int border) { m_TopBorder = border; }
    void SetBottomBorder(int border) { m_BottomBorder = border; }

protected:
    ~GUITexture() override;

private:
    // The element's own copy of the GUI-texture shader's properties, showing its texture.
    void BuildSheet();
    void CacheTextureSize(const Texture& texture);

    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color;
    Rectf m_PixelInset;
    int m_LeftBorder = 0;
    int m_RightBorder = 0;
    int m_TopBorder = 0;
    int m_BottomBorder = 0;
    ZudiziDer::PropertySheet* m_Sheet = nullptr;
    int m_CachedWidth = 0;
    int m_CachedHeight = 0;
    int m_CachedTextureLimit = 0;
};

// One textured rectangle in the current GUI coordinates (y grows downwards) from the source rectangle
// in texture coordinates, nine-sliced when a border is set, with the material or the built-in GUI
// texture material; a null texture is an error and draws nothing.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder,
                    int topBorder, int bottomBorder, ColorRGBA32 color, Material* material);
