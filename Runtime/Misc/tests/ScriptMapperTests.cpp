/*
 * Checks ScriptMapper's lookup from names to shaders: current and older names, renaming and
 * removal, and a round trip through serialization. The fixture makes one mapper and three shaders
 * for each test and unregisters them afterwards, so no test sees another's names.
 */
#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>

namespace
{
    struct ScriptMapperTests : ::testing::Test
    {
        ScriptMapper* mapper = ProduceTyped<ScriptMapper>();
        Shader* diffuse = ProduceTyped<Shader>();
        Shader* specular = ProduceTyped<Shader>();
        Shader* second = ProduceTyped<Shader>();

        ~ScriptMapperTests() override
        {
            for (Object* object : std::initializer_list<Object*> { mapper, diffuse, specular, second })
                Object::DestroyAndUnregister(object);
        }
    };

    TEST_F(ScriptMapperTests, FindsShadersByNameAndByTheirOlderNames)
    {
        mapper->AddShader(*diffuse, "Diffuse");
        mapper->AddShader(*specular, "Specular");
        struct Case
        {
            const char* name;
            Shader* found;
        };
        // A leading space marks an older name: " Glossy" ends at the shader added as "Specular".
        // Case counts, so "diffuse" finds nothing.
        const Case cases[] = {
            { "Diffuse", diffuse }, { " Diffuse", diffuse },       { " Glossy", specular }, { "Specular", specular },
            { "diffuse", nullptr }, { "Bumped Diffuse", nullptr }, { " Bumped", nullptr },  { "", nullptr },
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.found, mapper->FindShader(c.name)) << "'" << c.name << "'";
        // An older name with a replacement gets it, " Decal" just loses its space, and a name
        // without the space comes back unchanged.
        EXPECT_EQ("Legacy Shaders/Diffuse Fast", ScriptMapper::CurrentShaderName(" Diffuse (fast)"));
        EXPECT_EQ("Decal", ScriptMapper::CurrentShaderName(" Decal"));
        EXPECT_EQ("Custom/Water", ScriptMapper::CurrentShaderName("Custom/Water"));
    }

    TEST_F(ScriptMapperTests, KeepsOneNamePerShaderAndForgetsRemovedOnes)
    {
        mapper->AddShader(*diffuse, "Diffuse");
        mapper->AddShader(*second, "Diffuse");
        EXPECT_EQ(diffuse, mapper->FindShader("Diffuse")) << "equal names: the first added";
        mapper->AddShader(*diffuse, "Old Diffuse");
        EXPECT_EQ(second, mapper->FindShader("Diffuse")) << "adding again renames";
        EXPECT_EQ(diffuse, mapper->FindShader("Old Diffuse"));
        // The first shader now goes by "Old Diffuse", so removing this one leaves "Diffuse"
        // without a shader.
        mapper->RemoveShader(second->GetInstanceID());
        EXPECT_EQ(nullptr, mapper->FindShader("Diffuse"));
        mapper->RemoveShader(second->GetInstanceID());
        EXPECT_EQ(diffuse, mapper->FindShader("Old Diffuse")) << "removing twice changes nothing";
    }

    TEST_F(ScriptMapperTests, AReadMapperFindsTheStoredShaders)
    {
        mapper->AddShader(*diffuse, "Diffuse");
        mapper->AddShader(*specular, "Specular");
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(*mapper, bytes);
        ScriptMapper* read = ProduceTyped<ScriptMapper>();
        ReadObjectFromVector(*read, bytes);
        // Comes after the read and before the first lookup, the order in which an object loaded
        // from disk is woken.
        read->AwakeAfterLoad(kAwakeDidLoadFromDisk);
        EXPECT_EQ(diffuse, read->FindShader(" Diffuse"));
        EXPECT_EQ(specular, read->FindShader("Specular"));
        EXPECT_TRUE(read->SkipInAssetGarbageTracking());
        // Made by this test and not a fixture member, so the fixture's destructor would not
        // destroy it.
        Object::DestroyAndUnregister(read);
    }
}
