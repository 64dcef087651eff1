/*
 * Follows a scene's "text" entry down two paths. In the good one the JSON is expanded, then
 * packed, and the packed bytes are read into a fresh engine object whose name and script must
 * match the input. In the other, a table of bad entries must fail during expansion with a matching
 * message.
 */
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "tools/packer/SceneDescription.h"
#include "tools/packer/TextDescription.h"
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    nlohmann::json Scene(const char* className, const nlohmann::json& text, const nlohmann::json& fields)
    {
        // The innermost braces hold key-value pairs and become a JSON object; the pair around them
        // makes "objects" an array of one.
        return { { "objects", { { { "id", 1 }, { "class", className }, { "text", text }, { "fields", fields } } } } };
    }
}

TEST(TextDescription, TheFileBecomesTheShadersSourceText)
{
    TemporaryFolder folder;
    const std::string text = "Shader \"Packed\" {\n\tSubShader { Pass { } }\n}\n";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // expansion reads it. Binary mode keeps each newline a single byte, which the exact comparison
    // below needs.
    std::ofstream(folder / "packed.shader", std::ios::binary) << text;
    nlohmann::json scene = Scene("Shader", "packed.shader", { { "m_Name", "Packed" } });
    std::string error;
    ASSERT_TRUE(ExpandTextDescriptions(scene, folder.Path(), error)) << error;
    PackedFile file;
    ASSERT_TRUE(PackSceneDescription(scene, file, error)) << error;
    ASSERT_EQ(file.objects.size(), 1u);

    dynamic_array<uint8_t> bytes;
    AppendBytes(bytes, file.objects[0].data.data(), file.objects[0].data.size());
    TextAsset* shader = static_cast<TextAsset*>(Object::Produce(kShaderClassID));
    // Comparing with the full size makes unread trailing bytes a failure too.
    EXPECT_EQ(ReadFromBuffer(*shader, bytes), bytes.size());
    EXPECT_EQ(shader->GetName(), "Packed");
    EXPECT_EQ(shader->GetScript(), text);
    Object::DestroyAndUnregister(shader);
}

TEST(TextDescription, MisplacedOrMissingTextIsRefusedWithItsReason)
{
    TemporaryFolder folder;
    // This file exists so that rows naming it can't fail merely for a missing file.
    std::ofstream(folder / "some.txt") << "words";
    struct Case
    {
        const char* className;
        nlohmann::json text;
        nlohmann::json fields;
        const char* error;
    };
    const Case cases[] = {
        { "GameObject", "some.txt", nlohmann::json::object(),
          "object 0: \"text\" fills the source text of a TextAsset or a class derived from it" },
        { "TextAsset", 5, nlohmann::json::object(), "object 0: \"text\" needs a file path" },
        { "TextAsset", "", nlohmann::json::object(), "object 0: \"text\" needs a file path" },
        { "Shader",
          "some.txt",
          { { "m_Script", "twice" } },
          "object 0: the field 'm_Script' comes from the \"text\" file" },
        { "Shader", "absent.shader", nlohmann::json::object(), "absent.shader" },
    };
    for (const Case& c : cases)
    {
        nlohmann::json scene = Scene(c.className, c.text, c.fields);
        std::string error;
        EXPECT_FALSE(ExpandTextDescriptions(scene, folder.Path(), error)) << c.className;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
