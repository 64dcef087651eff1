/*
 * Loads a ProceduralMaterial from a built byte stream, puts it on a renderer and checks the copy
 * that GetAndAssignInstantiatedMaterial returns. The source goes through Reset, ReadFromBuffer and
 * AwakeAfterLoad in that order before it is set in slot 0. The first call makes the copy and a
 * repeated call returns the same one; its flags, package, size, textures and inputs are held
 * against the source or against known values.
 */
#include "Runtime/Camera/tests/CameraTestScene.h"
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/Shaders/tests/ProceduralStreams.h"
#include <gtest/gtest.h>

namespace
{
    class ProceduralMaterialInstanceTests : public CameraTestScene
    {
    };
}

// A renderer's own copy of a procedural material stays one, with the source's inputs and textures,
// and is marked as a clone in its flags.
TEST_F(ProceduralMaterialInstanceTests, ARenderersOwnCopyIsAProceduralMaterialMarkedAsAClone)
{
    struct Case
    {
        // In all four rows instance is (source & ~0x22) | 0x88: 0xFF loses 0x22 and becomes 0xDD,
        // while 0x301 gains 0x88 and becomes 0x389.
        uint32_t source, instance;
    };
    FakeFileStore store;
    ProceduralStreams::InputFields second;
    second.name = "grain";
    for (const Case& c : std::vector<Case> { { 0x0, 0x88 }, { 0xFF, 0xDD }, { 0x22, 0x88 }, { 0x301, 0x389 } })
    {
        // Printed in decimal, so a failure in the 0x301 row is traced as 769.
        SCOPED_TRACE(c.source);
        dynamic_array<uint8_t> stream;
        ProceduralStreams::MaterialStream(stream, 3, { 4, 5 }, { ProceduralStreams::InputFields(), second }, c.source);
        auto* source = static_cast<ProceduralMaterial*>(Object::Produce(kProceduralMaterialClassID));
        source->Reset();
        ReadFromBuffer(*source, stream, kTransferFromFile);
        source->AwakeAfterLoad(kAwakeDidLoadFromDisk);
        TestRenderer& renderer = MakeRenderer("crate", Vector3f(0, 0, 0));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(source), 0);

        Material* copy = renderer.GetAndAssignInstantiatedMaterial(0);
        ASSERT_NE(copy, source);
        auto* instance = dynamic_object_cast<ProceduralMaterial>(copy);
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->GetFlags(), c.instance);
        EXPECT_EQ(source->GetFlags(), c.source) << "the source keeps its flags";
        EXPECT_EQ(instance->GetSubstancePackage(), source->GetSubstancePackage());
        EXPECT_EQ(instance->GetWidth(), 64);
        EXPECT_EQ(instance->GetTextures(), source->GetTextures());
        ASSERT_EQ(instance->GetInputs().size(), 2u);
        EXPECT_EQ(instance->GetInputs()[1].name, "grain");
        EXPECT_EQ(instance->GetInputs()[0].alteredTexturesUID, source->GetInputs()[0].alteredTexturesUID);
        EXPECT_EQ(renderer.GetAndAssignInstantiatedMaterial(0), copy) << "made once";
        // The renderer goes first because it still refers to the copy; the two materials are then
        // destroyed by hand.
        Destroy(renderer.GetGameObject());
        Object::DestroyAndUnregister(instance);
        Object::DestroyAndUnregister(source);
    }
}
