#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "math/Vector2.h"
#include <string>
#include <utility>

class Font;
class Material;
class TextMeshGenerator;

// A string in screen space at its transform's position in viewport units plus a pixel offset, laid
// out at every render. Pixel correct, one font unit is one pixel at a whole-pixel origin; otherwise
// the text scales with the transform.
class GUIText : public GUIElement
{
    REGISTER_DERIVED_CLASS(GUIText, GUIElement, kGUITextClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    // Layout keeps to 16-bit indices: text past this many UTF-16 units is cut, with a warning.
    static constexpr size_t kMaxCharacters = 16383;

    GUIText(MemoryLabel memoryLabel, ObjectCreationMode mode) : GUIElement(memoryLabel, mode) {}
    void Reset() override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // Both set or both null: the element's, else its font's material, else the built-in font's.
    std::pair<Font*, Material*> GetFontAndMaterial();
    Font* GetFont();

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    void SetFont(Font* font);
    // The stored material, null when the font's is used.
    Material* GetMaterial() const;
    void SetMaterial(Material* material);
    Vector2f GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    int GetAnchor() const { return m_Anchor; }
    void SetAnchor(int anchor) { m_Anchor = int16_t(anchor); }
    int GetAlignment() const { return m_Alignment; }
    void SetAlignment(int alignment) { m_Alignment = int16_t(alignment); }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size) { m_TabSize = size; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    // The material copy scripts were given for this element, if any (never stored).
    int GetInstancedMaterialID() const { return m_InstancedMaterialID; }
    void SetInstancedMaterialID(int instanceID) { m_InstancedMaterialID = instanceID; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }

protected:
    ~GUIText() override {}

private:
    void SetupGenerator(Font& font, TextMeshGenerator& generator);

    std::string m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset = Vector2f(0, 0);
    float m_LineSpacing = 1;
    float m_TabSize = 4;
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    bool m_PixelCorrect = true;
    int m_InstancedMaterialID = 0;
};
