#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include <string>

class Font;
class Mesh;

// A string shown as geometry in the scene: the component owns a run-time mesh of one quad per
// character, laid out from its font and handed to the MeshRenderer of its game object, which draws
// it with the renderer's materials (normally the font's). The mesh is rebuilt when a property
// changes, when the component wakes after loading and when a font loads. Main thread.
class TextMesh : public Component
{
    REGISTER_DERIVED_CLASS(TextMesh, Component, kTextMeshClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    // The mesh keeps to 16-bit indices: text past this many UTF-16 units is cut, with a warning.
    static constexpr size_t kMaxCharacters = 16383;

    TextMesh(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    static void InitializeClass();
    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    void ApplyToMesh();
    // Hands the text mesh to the game object's MeshRenderer, when it is active and has one.
    void SetupMeshRenderer();
    // The font, else the built-in "Arial.ttf".
    Font* GetFont() const;
    Mesh* GetMesh();

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text);
    // The stored font, null when the built-in one serves.
    Font* GetStoredFont() const;
    void SetFont(Font* font);
    float GetOffsetZ() const { return m_OffsetZ; }
    void SetOffsetZ(float offset);
    int GetAlignment() const { return m_Alignment; }
    void SetAlignment(int alignment);
    int GetAnchor() const { return m_Anchor; }
    void SetAnchor(int anchor);
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size);
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size);
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size);
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int style);

protected:
    ~TextMesh() override;

private:
    std::string m_Text;
    PPtr<Font> m_Font;
    float m_OffsetZ = 0;
    int16_t m_Alignment = 0;
    int16_t m_Anchor = 0;
    float m_CharacterSize = 1;
    float m_LineSpacing = 1;
    float m_TabSize = 4;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    PPtr<Mesh> m_Mesh;
};
