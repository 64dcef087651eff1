/*
 * Writes a settings object to memory and reads it back, to check that stored fields survive, that
 * rendering values are brought into range after loading, and that orientations can be asked for by
 * index. The first two tests go through RoundTrip, so they see the state a load leaves behind,
 * after CheckConsistency has run. The objects are registered with the engine, so the tests destroy
 * them at their end.
 */
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

namespace
{
    // Written by one settings object and read back into a fresh one, as loading does.
    PlayerSettings* RoundTrip(PlayerSettings& written)
    {
        dynamic_array<uint8_t> buffer;
        WriteObjectToVector(written, buffer);
        // The caller owns the returned object and must hand it to DestroyAndUnregister.
        PlayerSettings* read = ProduceTyped<PlayerSettings>();
        ReadObjectFromVector(*read, buffer);
        read->CheckConsistency();
        return read;
    }
}

TEST(PlayerSettings, StoredRecordKeepsEveryFieldAndTheAspectRatiosInStoredOrder)
{
    PlayerSettings* written = ProduceTyped<PlayerSettings>();
    written->productName = "Morvask";
    written->accelerometerFrequency = 30;
    written->allowedAutorotateToLandscapeLeft = false;
    written->debugUnloadMode = 1;
    // One ratio is switched off and another checked as still on, which tells a kept value from a
    // record that clears or sets them all.
    written->m_SupportedAspectRatios[PlayerSettings::kAspectOthers] = false;
    PlayerSettings* read = RoundTrip(*written);
    EXPECT_EQ(read->productName, "Morvask");
    EXPECT_EQ(read->accelerometerFrequency, 30);
    EXPECT_FALSE(read->allowedAutorotateToLandscapeLeft);
    EXPECT_TRUE(read->allowedAutorotateToLandscapeRight);
    EXPECT_EQ(read->debugUnloadMode, 1);
    EXPECT_FALSE(read->m_SupportedAspectRatios[PlayerSettings::kAspectOthers]);
    EXPECT_TRUE(read->m_SupportedAspectRatios[PlayerSettings::kAspect16by9]);

    TypeTree tree;
    // The tree lists children in the order they are transferred, so their names show the stored
    // order.
    GenerateTypeTree(*written, tree);
    EXPECT_EQ(tree.m_Version, 2);
    const TypeTree* ratios = FindTypeTreeChild(tree, "m_SupportedAspectRatios");
    ASSERT_NE(ratios, nullptr);
    std::vector<std::string> names;
    for (const TypeTree& child : ratios->m_Children)
        names.push_back(child.m_Name);
    EXPECT_EQ(names, (std::vector<std::string> { "4:3", "5:4", "16:10", "16:9", "Others" }));
    Object::DestroyAndUnregister(written);
    Object::DestroyAndUnregister(read);
}

TEST(PlayerSettings, RenderingPathAndColourSpaceAreClampedAfterLoading)
{
    struct Case
    {
        int renderingPath, colorSpace, expectedPath, expectedSpace;
    };
    // Path 5 comes down to 2 and space -3 goes up to 0; path -1 goes up to 0 and space 4 comes
    // down to 1; the last pair is in range and stays.
    for (Case c : { Case { 5, -3, 2, 0 }, Case { -1, 4, 0, 1 }, Case { 1, 1, 1, 1 } })
    {
        PlayerSettings* written = ProduceTyped<PlayerSettings>();
        written->m_RenderingPath = c.renderingPath;
        written->m_ActiveColorSpace = c.colorSpace;
        PlayerSettings* read = RoundTrip(*written);
        EXPECT_EQ(read->m_RenderingPath, c.expectedPath) << c.renderingPath;
        EXPECT_EQ(read->m_ActiveColorSpace, c.expectedSpace) << c.colorSpace;
        Object::DestroyAndUnregister(written);
        Object::DestroyAndUnregister(read);
    }
}

TEST(PlayerSettings, AllowedOrientationsByIndexAndOutOfRange)
{
    PlayerSettings* settings = ProduceTyped<PlayerSettings>();
    settings->allowedAutorotateToPortraitUpsideDown = false;
    EXPECT_TRUE(settings->GetAllowedOrientation(0));
    EXPECT_FALSE(settings->GetAllowedOrientation(1));
    EXPECT_TRUE(settings->GetAllowedOrientation(3));
    // The nearest values on either side of the indices 0 to 3.
    for (int outside : { -1, 4 })
    {
        LogCapture log;
        EXPECT_FALSE(settings->GetAllowedOrientation(outside));
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Entries()[0].message, "orientation out of range");
    }
    Object::DestroyAndUnregister(settings);
}
