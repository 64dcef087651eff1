/*
 * Sends a small generated PNG through expansion, packing and the engine's own reader, then
 * compares single bytes of the resulting mip levels with values worked out from the picture's
 * formula. A second test feeds bad descriptions to the expansion step alone and checks the refusal
 * text. Both build their scenes with the same one-object helper and keep their files in a
 * temporary folder.
 */
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "tools/packer/SceneDescription.h"
#include "tools/packer/TextureDescription.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    // A 4 x 2 PNG whose storage pixel (x, y) is red x * 60, green y * 200, blue 10, alpha 255.
    void WritePicture(const std::string& path)
    {
        Image image(4, 2, kTexFormatRGBA32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
            {
                // Four bytes per pixel in RGBA32. The largest values, 3 * 60 = 180 and 1 * 200 =
                // 200, fit a byte, so no channel wraps.
                uint8_t* p = image.GetRowPtr(y) + x * 4;
                p[0] = uint8_t(x * 60), p[1] = uint8_t(y * 200), p[2] = 10, p[3] = 255;
            }
        // A fatal assertion returns from this helper only, not from the calling test, and compiles
        // only while the helper returns void.
        ASSERT_TRUE(EncodeImageToPNGFile(image, path));
    }

    nlohmann::json Scene(const nlohmann::json& texture, const nlohmann::json& fields)
    {
        return { { "objects",
                   { { { "id", 1 }, { "class", "Texture2D" }, { "texture", texture }, { "fields", fields } } } } };
    }
}

TEST(TextureDescription, PNGBecomesTheTexturesPixelsAndMipMaps)
{
    TemporaryFolder folder;
    WritePicture(folder / "pic.png");
    // The nested filter mode is set beside the picture so the test also shows that ordinary fields
    // survive the expansion.
    nlohmann::json scene = Scene({ { "png", "pic.png" }, { "format", "RGB24" }, { "mipmaps", true } },
                                 { { "m_Name", "pic" }, { "m_TextureSettings", { { "m_FilterMode", 2 } } } });
    std::string error;
    ASSERT_TRUE(ExpandTextureDescriptions(scene, folder.Path(), error)) << error;
    PackedFile file;
    ASSERT_TRUE(PackSceneDescription(scene, file, error)) << error;
    ASSERT_EQ(file.objects.size(), 1u);

    dynamic_array<uint8_t> bytes;
    AppendBytes(bytes, file.objects[0].data.data(), file.objects[0].data.size());
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kTexture2DClassID));
    EXPECT_EQ(ReadFromBuffer(*texture, bytes), bytes.size());
    EXPECT_EQ(texture->GetName(), "pic");
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 2);
    ASSERT_EQ(texture->GetDataWidth(), 4);
    ASSERT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    ASSERT_TRUE(texture->HasMipMap());
    ImageReference level0, level1;
    ASSERT_TRUE(texture->GetImageReference(level0, 0, 0));
    ASSERT_TRUE(texture->GetImageReference(level1, 0, 1));
    // RGB24 has three bytes per pixel, so 3 * 3 is the red of pixel (3, 1): 3 * 60 = 180. The next
    // byte is its green, 1 * 200.
    EXPECT_EQ(level0.GetRowPtr(1)[3 * 3], 180);
    EXPECT_EQ(level0.GetRowPtr(1)[3 * 3 + 1], 200);
    // Level 1 (2 x 1) averages each 2 x 2 box.
    EXPECT_EQ(level1.GetRowPtr(0)[3], 150);
    // Byte 4 is the green of the second pixel, from source columns 2 and 3: (0 + 0 + 200 + 200) /
    // 4 = 100. Its red, one byte earlier, is (120 + 180 + 120 + 180) / 4 = 150.
    EXPECT_EQ(level1.GetRowPtr(0)[4], 100);
    Object::DestroyAndUnregister(texture);
}

TEST(TextureDescription, MistakesAreRefusedWithTheirObject)
{
    TemporaryFolder folder;
    WritePicture(folder / "pic.png");
    // Present but not a PNG, which separates a decoding failure from the row whose file was never
    // written.
    folder.WriteFile("not.png", "plain text");
    struct Case
    {
        nlohmann::json texture, fields;
        const char* message;
    };
    const Case cases[] = {
        { { { "format", "RGB24" } }, nlohmann::json::object(), "\"texture\" needs a \"png\" path" },
        { { { "png", "pic.png" }, { "format", "PVRTC_RGB4" } },
          nlohmann::json::object(),
          "is not a format the packer writes" },
        { { { "png", "pic.png" }, { "mip", true } }, nlohmann::json::object(), "unknown key 'mip'" },
        { { { "png", "pic.png" } }, { { "m_Width", 3 } }, "the field 'm_Width' comes from the picture" },
        { { { "png", "missing.png" } }, nlohmann::json::object(), "missing.png" },
        { { { "png", "not.png" } }, nlohmann::json::object(), "is not a PNG picture the engine can load" },
    };
    for (const Case& c : cases)
    {
        nlohmann::json scene = Scene(c.texture, c.fields);
        std::string error;
        EXPECT_FALSE(ExpandTextureDescriptions(scene, folder.Path(), error)) << c.message;
        // The number is the position in "objects", counted from zero, and not the "id", which is 1
        // here.
        EXPECT_NE(error.find("object 0: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
