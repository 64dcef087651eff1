/*
 * Checks what TextAsset keeps of the text it is given, what survives a write and a read, and which
 * fields it describes. The fixture supplies one asset per test; the first test feeds it a table of
 * byte strings, the second sends it through a byte vector into another asset and then inspects its
 * type tree.
 */
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    // A new fixture is built for each test, so no content carries over between tests; its
    // destructor destroys the asset.
    struct TextAssetTests : ::testing::Test
    {
        TextAsset* asset = ProduceTyped<TextAsset>();
        ~TextAssetTests() override { Object::DestroyAndUnregister(asset); }
    };

    TEST_F(TextAssetTests, TextThatIsNotUTF8KeepsOnlyItsBytesUpTo126UnlessRaw)
    {
        struct Case
        {
            const char* what;
            std::string text;
            bool raw;
            std::string kept;
        };
        // The literals are split after a hex escape because an escape takes in every hex digit
        // that follows: "\x80B" would be read as one character. The two 0x7F cases differ only
        // through the invalid byte: with 0x80 present the text is filtered and loses 0x7F, without
        // it nothing is touched.
        const Case cases[] = {
            { "multi-byte UTF-8 stays byte for byte",
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x82\xAC",
              false,
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x82\xAC" },
            { "an invalid byte goes",
              "A\x80"
              "B",
              false, "AB" },
            { "raw content stays as given",
              "A\x80"
              "B",
              true,
              "A\x80"
              "B" },
            { "0x7F goes with the invalid bytes; tab and zero stay", std::string("\x7F\t\0\x80", 4), false,
              std::string("\t\0", 2) },
            { "text that ends inside a character is not invalid", "ab\xC3", false, "ab\xC3" },
            { "valid text keeps its zero bytes and 0x7F", std::string("a\0\x7F", 3), false, std::string("a\0\x7F", 3) },
        };
        // All cases use the same asset, so each call must also replace the content of the case
        // before. SetContent returns true even when bytes were dropped.
        for (const Case& c : cases)
        {
            EXPECT_TRUE(asset->SetContent(c.text, c.raw)) << c.what;
            EXPECT_EQ(c.kept, asset->GetScript()) << c.what;
        }
        asset->SetText("A\x80"
                       "B");
        EXPECT_EQ("AB", asset->GetScript()) << "SetText validates";
        EXPECT_EQ("", asset->GetDeclaredClassName());
    }

    TEST_F(TextAssetTests, StoresContentAndPathAsTheyAreAndDescribesThreeFields)
    {
        asset->SetName("notes");
        // The length is given because the text holds a zero byte: three letters, the zero and 0xFF
        // make 5.
        asset->SetScriptDirect(std::string("raw\0\xFF", 5));
        asset->SetPathName("Assets/notes.txt");
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(*asset, bytes);
        TextAsset* read = ProduceTyped<TextAsset>();
        ReadObjectFromVector(*read, bytes);
        EXPECT_EQ(std::string("raw\0\xFF", 5), read->GetScript()) << "no validation on reading";
        EXPECT_EQ("Assets/notes.txt", read->GetPathName());
        EXPECT_EQ("notes", read->GetName());
        Object::DestroyAndUnregister(read);

        TypeTree tree;
        GenerateTypeTree(*asset, tree);
        std::vector<std::string> names;
        for (const TypeTree& child : tree.m_Children)
            names.push_back(child.m_Name + ":" + child.m_Type);
        // Compares whole vectors, so the order of the fields counts as well as their names and
        // types.
        EXPECT_EQ((std::vector<std::string> { "m_Name:string", "m_Script:string", "m_PathName:string" }), names);
        EXPECT_EQ("TextAsset", tree.m_Type);
    }
}
