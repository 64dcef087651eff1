/*
 * Gives a text mesh component a hand-made font and reads back the mesh it builds: vertex and index
 * counts, bounds, and the cut made for very long texts. The fixture wires up the font, a game
 * object and the component. The tests then change properties and fetch the mesh again, so they
 * also show that it follows later changes.
 */
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace
{
    // A font whose glyphs are 10 units wide and tall with a space of 10, so a character size of 1
    // gives glyphs of one unit.
    class TextMeshTest : public ::testing::Test
    {
    protected:
        // The font has its glyphs and is awake before the text mesh gets it. The rect of 'a' is at
        // index 1, where a later test edits it.
        void SetUp() override
        {
            m_Font = ProduceTyped<Font>();
            m_Font->Reset();
            m_Font->SetGridFont(false);
            m_Font->SetLineSpacing(10);
            for (const uint32_t c : { uint32_t(' '), uint32_t('a'), uint32_t('b') })
            {
                CharacterInfo info;
                info.index = c;
                info.width = 10;
                info.vert = c == ' ' ? Rectf() : Rectf(0, 0, 10, -10);
                m_Font->GetCharacterRects().push_back(info);
            }
            m_Font->AwakeAfterLoad(kAwakeDefault);
            m_GameObject = NewGameObject("sign");
            m_Text = AddNewComponent<TextMesh>(*m_GameObject);
            m_GameObject->Activate();
            m_Text->SetFont(m_Font);
        }

        void TearDown() override
        {
            // The text mesh uses the font, so its game object goes first.
            DestroyGameObject(m_GameObject);
            Object::DestroyAndUnregister(m_Font);
        }

        Font* m_Font = nullptr;
        GameObject* m_GameObject = nullptr;
        TextMesh* m_Text = nullptr;
    };
}

TEST_F(TextMeshTest, QuadsPerCharacterAndIndicesPerGlyph)
{
    struct Case
    {
        const char* text;
        uint32_t vertices, indices;
    };
    // Spaces and newlines take four vertices but no indices: "a b" has 3 * 4 = 12 vertices and 2 *
    // 6 = 12 indices.
    for (const Case& c : { Case { "", 0, 0 }, Case { "ab", 8, 12 }, Case { "a b", 12, 12 }, Case { "a\nb", 12, 12 } })
    {
        m_Text->SetText(c.text);
        const Mesh& mesh = *m_Text->GetMesh();
        EXPECT_EQ(mesh.GetVertexCount(), c.vertices) << c.text;
        EXPECT_EQ(mesh.GetIndexCount(), c.indices) << c.text;
    }
    m_Text->SetText("");
    m_Text->SetOffsetZ(2);
    // Even with no vertices the bounds sit at the z offset, with zero size.
    EXPECT_EQ(m_Text->GetMesh()->GetBounds().GetCenter(), Vector3f(0, 0, 2));
    EXPECT_EQ(m_Text->GetMesh()->GetBounds().GetExtent(), Vector3f(0, 0, 0));
}

// Four vertices a character: past 16,383 the 16-bit indices would wrap onto the first quads.
TEST_F(TextMeshTest, ATextPastTheIndexRangeShowsItsFirst16383Characters)
{
    for (const size_t length : { size_t(16383), size_t(20000) })
    {
        LogCapture log;
        m_Text->SetText(std::string(length, 'a'));
        const Mesh& mesh = *m_Text->GetMesh();
        EXPECT_EQ(log.Contains("TextMesh shows only the first 16383 characters of its 20000"), length > 16383);
        ASSERT_EQ(mesh.GetVertexCount(), 4U * 16383) << length;
        ASSERT_EQ(mesh.GetIndexCount(), 6U * 16383) << length;
        const uint16_t* indices = mesh.GetIndexBuffer();
        // 16383 characters use 65532 vertices, so the highest index is 65531, which still fits in
        // 16 bits.
        EXPECT_EQ(*std::max_element(indices, indices + mesh.GetIndexCount()), 4 * 16383 - 1) << length;
    }
}

TEST_F(TextMeshTest, CharacterSizeScalesTheTenthOfAFontUnit)
{
    m_Text->SetText("ab");
    // Two glyphs of 10 font units, at a tenth each, are 2 wide and 1 tall, halved here; a size of
    // 3 makes that 6 by 3.
    EXPECT_EQ(m_Text->GetMesh()->GetBounds().GetExtent(), Vector3f(1, 0.5F, 0));
    m_Text->SetCharacterSize(3);
    m_Text->SetAnchor(4);
    EXPECT_EQ(m_Text->GetMesh()->GetBounds().GetExtent(), Vector3f(3, 1.5F, 0));
    EXPECT_EQ(m_Text->GetMesh()->GetBounds().GetCenter(), Vector3f(0, 0, 0));
}

TEST_F(TextMeshTest, ARendererAddedLaterShowsTheMesh)
{
    m_Text->SetText("ab");
    MeshRenderer* renderer = AddNewComponent<MeshRenderer>(*m_GameObject);
    EXPECT_EQ(renderer->GetSharedMesh(), m_Text->GetMesh());
}

TEST_F(TextMeshTest, AFontLoadRefreshesTheTextMeshes)
{
    m_Text->SetText("aa");
    EXPECT_EQ(m_Text->GetMesh()->GetBounds().GetExtent().x, 1.0F);
    m_Font->GetCharacterRects()[1].width = 20;
    // Nothing touches the text mesh between the two checks, so the font's load alone brings the
    // new layout. With an advance of 20 units, "aa" is 4 wide and its half extent 2.
    m_Font->AwakeAfterLoad(kAwakeDefault);
    EXPECT_EQ(m_Text->GetMesh()->GetBounds().GetExtent().x, 2.0F) << "the layout follows the font's new advance";
}
