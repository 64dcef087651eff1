/*
 * Turns a string and its layout settings into the geometry of a mesh the component owns, shown by
 * the MeshRenderer on the same game object. ApplyToMesh does the whole rebuild: it configures a
 * TextMeshGenerator, lets it write interleaved vertices and indices, and copies them into the
 * mesh. Setters that change a value, an awake on an active game object and the refresh function
 * registered with Font all lead there. GetMesh creates the mesh on first need, and the destructor
 * destroys it.
 */
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstring>
#include <vector>

namespace
{
    const char kTextMeshFile[] = "Runtime/Filters/Misc/TextMesh.cpp";

    // Lets a MeshRenderer added after the text receive the mesh as well.
    void OnTextMeshDidAddComponent(Object* receiver, int, MessageData&)
    {
        static_cast<TextMesh*>(receiver)->SetupMeshRenderer();
    }

    // The cast relies on InitializeClass registering this function under TextMesh's own class ID.
    void RefreshTextMesh(Object& object) { static_cast<TextMesh&>(object).ApplyToMesh(); }

    MeshRenderer* ExactMeshRenderer(GameObject& gameObject)
    {
        return static_cast<MeshRenderer*>(gameObject.QueryComponentExact(MeshRenderer::kClassID));
    }
}

IMPLEMENT_CLASS(TextMesh)
IMPLEMENT_OBJECT_SERIALIZE(TextMesh)

void TextMesh::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &OnTextMeshDidAddComponent, kMessageComponent);
    Font::SetTextMeshRefresh(kClassID, &RefreshTextMesh);
}

TextMesh::~TextMesh()
{
    // The mesh was produced by GetMesh for this component alone. There is none if GetMesh never
    // ran.
    if (Mesh* mesh = m_Mesh)
        Object::DestroyAndUnregister(mesh);
}

template<class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Font, "m_Font");
}

void TextMesh::Reset()
{
    Super::Reset();
    m_OffsetZ = 0;
    m_CharacterSize = 1;
    m_LineSpacing = 1;
    m_Anchor = 0;
    m_Alignment = 0;
    m_TabSize = 4;
}

void TextMesh::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    // Without an active game object, loading neither creates the mesh nor generates text.
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    SetupMeshRenderer();
    ApplyToMesh();
}

Font* TextMesh::GetFont() const
{
    static PPtr<Font> builtin;
    if (Font* font = m_Font)
        return font;
    // The static is shared by all text meshes, so the lookup is repeated only while its ID is
    // still 0. The result can still be null, which is why ApplyToMesh tests the font.
    if (builtin.GetInstanceID() == 0)
        builtin = GetBuiltinResource<Font>("Arial.ttf");
    return builtin;
}

Font* TextMesh::GetStoredFont() const { return m_Font; }

Mesh* TextMesh::GetMesh()
{
    if (Mesh* mesh = m_Mesh)
        return mesh;
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID));
    // A produced object is not ready for use until it has been reset and awakened.
    mesh->Reset();
    mesh->AwakeAfterLoad(kAwakeAfterCopy);
    // The geometry can be rebuilt from the serialized fields, so the mesh itself is kept out of
    // saved data.
    mesh->SetHideFlags(kHideFlagsHideAndDontSave);
    m_Mesh = mesh;
    return mesh;
}

void TextMesh::SetupMeshRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (MeshRenderer* renderer = ExactMeshRenderer(*gameObject))
        renderer->SetSharedMesh(GetMesh());
}

void TextMesh::ApplyToMesh()
{
    Mesh* mesh = GetMesh();
    Font* font = GetFont();
    TextMeshGenerator generator;
    generator.SetFont(font);
    generator.SetText(m_Text);
    // Indices are 16-bit and a character may take four vertices, so no more than 65536 / 4 = 16384
    // characters could be addressed. The limit is tested on the generator's text, not on the
    // length of m_Text.
    if (generator.GetText().size() > kMaxCharacters)
    {
        WarningStringAt("TextMesh shows only the first " + std::to_string(kMaxCharacters) + " characters of its " +
                            std::to_string(generator.GetText().size()),
                        kTextMeshFile, __LINE__, GetInstanceID());
        generator.SetText(generator.GetText().data(), kMaxCharacters);
    }
    generator.SetZOffset(m_OffsetZ);
    generator.SetAlignment(m_Alignment);
    generator.SetAnchor(m_Anchor);
    generator.SetLineSpacing(m_LineSpacing);
    generator.SetFontSize(m_FontSize);
    generator.SetFontStyle(m_FontStyle);
    // A character size of 2 gives a scale of 2 for a grid font and 0.2 for any other, or when
    // there is no font.
    const float scale = m_CharacterSize * (font != nullptr && font->IsGridFont() ? 1.0F : 0.1F);
    generator.SetScale(scale);
    // The tab width is scaled like the glyphs: a tab size of 4, a font tab width of 8 and a scale
    // of 0.1 give 3.2.
    generator.SetTabWidth(font != nullptr ? m_TabSize * font->GetTabWidth() * scale : 0.0F);
    // Takes no arguments and works from what the generator holds, so the font, text, size and
    // style must be set before it.
    generator.CacheFont();
    // Unlike SetupMeshRenderer this does not ask for an active game object, so a rebuild on an
    // inactive one also reaches its renderer.
    if (GameObject* gameObject = GetGameObjectPtr())
        if (MeshRenderer* renderer = ExactMeshRenderer(*gameObject))
            renderer->SetSharedMesh(mesh);

    // Room for the largest result, a quad per character: 10 characters reserve 40 vertices and 60
    // indices. Generate reports how many it used, and only those are copied to the mesh.
    const size_t units = generator.GetText().size();
    std::vector<uint8_t> vertices(units * 4 * TextMeshGenerator::kVertexStride);
    std::vector<uint16_t> indices(units * 6);
    int vertexCount = 0, indexCount = 0;
    const AABB box = generator.Generate(vertices.data(), indices.data(), vertexCount, indexCount);
    // The generator writes x, y, z, u, v per vertex; the mesh takes its channels apart.
    std::vector<Vector3f> positions(static_cast<size_t>(vertexCount));
    std::vector<float> uv(size_t(vertexCount) * 2);
    for (int i = 0; i < vertexCount; ++i)
    {
        float v[5];
        // The buffer holds plain bytes, so the floats are copied out rather than read through a
        // cast pointer.
        std::memcpy(v, &vertices[size_t(i) * TextMeshGenerator::kVertexStride], sizeof(v));
        positions[size_t(i)] = Vector3f(v[0], v[1], v[2]);
        uv[size_t(i) * 2] = v[3];
        uv[size_t(i) * 2 + 1] = v[4];
    }
    // Old indices go first, since a shorter text may have fewer vertices than they refer to.
    mesh->Clear(true);
    mesh->SetVertices(positions.data(), uint32_t(vertexCount));
    mesh->SetUv(0, uv.data(), uint32_t(vertexCount));
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(indices.data(), uint32_t(indexCount), 0, kIndicesSource16Bit);
    mesh->SetBounds(box);
}

void TextMesh::SetText(const std::string& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    ApplyToMesh();
}

void TextMesh::SetFont(Font* font)
{
    // Comparing IDs avoids resolving the stored reference. Passing the built-in font while none is
    // stored still counts as a change.
    if (PPtr<Font>(font).GetInstanceID() == m_Font.GetInstanceID())
        return;
    m_Font = font;
    ApplyToMesh();
}

// The value is converted to the field's type before the comparison, so it is tested as it would be
// stored, and an unchanged value costs no rebuild. A NaN never equals itself, so setting one
// rebuilds on each call.
#define ZIRUZ_TEXT_MESH_SETTER(NAME, TYPE, FIELD, STORED) \
    void TextMesh::NAME(TYPE value)                       \
    {                                                     \
        if (STORED(value) == FIELD)                       \
            return;                                       \
        FIELD = STORED(value);                            \
        ApplyToMesh();                                    \
    }
ZIRUZ_TEXT_MESH_SETTER(SetOffsetZ, float, m_OffsetZ, float)
ZIRUZ_TEXT_MESH_SETTER(SetAlignment, int, m_Alignment, int16_t)
ZIRUZ_TEXT_MESH_SETTER(SetAnchor, int, m_Anchor, int16_t)
ZIRUZ_TEXT_MESH_SETTER(SetCharacterSize, float, m_CharacterSize, float)
ZIRUZ_TEXT_MESH_SETTER(SetLineSpacing, float, m_LineSpacing, float)
ZIRUZ_TEXT_MESH_SETTER(SetTabSize, float, m_TabSize, float)
ZIRUZ_TEXT_MESH_SETTER(SetFontSize, int, m_FontSize, int)
ZIRUZ_TEXT_MESH_SETTER(SetFontStyle, int, m_FontStyle, int)
#undef ZIRUZ_TEXT_MESH_SETTER
