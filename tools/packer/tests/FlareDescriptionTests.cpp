/*
 * Checks that a "flare" entry draws its atlas of light images into the Texture2D object it names
 * by id. The first test expands and packs a scene, reads the flare and the texture back as engine
 * objects and samples single texels of the drawing. The second makes sure that unusable sizes,
 * textures and keys are refused with a reason. FlareScene builds the scene for both.
 */
#include "Runtime/Camera/Flare.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "tools/packer/FlareDescription.h"
#include "tools/packer/SceneDescription.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    // The array order is fixed: the flare at index 0, its texture at 1. The Material with id 3
    // exists to be named wrongly as a texture.
    nlohmann::json FlareScene(const nlohmann::json& flare, const nlohmann::json& fields = nlohmann::json::object())
    {
        return { { "objects",
                   { { { "id", 1 }, { "class", "Flare" }, { "flare", flare }, { "fields", fields } },
                     { { "id", 2 }, { "class", "Texture2D" }, { "fields", { { "m_Name", "atlas" } } } },
                     { { "id", 3 }, { "class", "Material" } } } } };
    }

    // Makes an object of the class, fills it from the packed bytes and expects all of them to be
    // used. The caller owns the result and has to hand it to Object::DestroyAndUnregister.
    template<class T>
    T* Read(const PackedObject& packed)
    {
        dynamic_array<uint8_t> bytes;
        AppendBytes(bytes, packed.data.data(), packed.data.size());
        T* object = static_cast<T*>(Object::Produce(T::kClassID));
        EXPECT_EQ(ReadFromBuffer(*object, bytes), bytes.size());
        return object;
    }
}

TEST(FlareDescription, DrawsTheElevenImagesOfLayoutOneIntoTheFlaresTexture)
{
    nlohmann::json scene =
        FlareScene({ { "texture", 2 }, { "size", 32 } }, { { "m_Name", "sun" }, { "m_UseFog", false } });
    std::string error;
    ASSERT_TRUE(ExpandFlareDescriptions(scene, error)) << error;
    PackedFile file;
    ASSERT_TRUE(PackSceneDescription(scene, file, error)) << error;
    ASSERT_EQ(file.objects.size(), 3u);
    Flare* flare = Read<Flare>(file.objects[0]);
    EXPECT_EQ(flare->GetTextureLayout(), 1);
    EXPECT_FALSE(flare->GetUseFog());
    EXPECT_EQ(flare->GetElements().size(), 1u) << "the elements stay as a new flare has them";
    Texture2D* texture = Read<Texture2D>(file.objects[1]);
    // The "size" is the width, and the height is twice that: 32 gives 32 by 64.
    ASSERT_EQ(texture->GetDataWidth(), 32);
    ASSERT_EQ(texture->GetDataHeight(), 64);
    ASSERT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    ImageReference image;
    ASSERT_TRUE(texture->GetImageReference(image, 0, 0));
    // Texel (x, y) with y from the image's top, as the atlas cells count v.
    auto grey = [&image](int x, int y) { return int(image.GetRowPtr(63 - y)[x * 3]); };
    // Brightness is checked within a range, so small changes in the drawing's rounding do not fail
    // the test.
    struct Sample
    {
        const char* what;
        int x, y;
        int low, high;
    };
    // The samples follow the layout: the glow fills the top 32 by 32 texels; below it the left
    // half holds cells of 16, with centres at (8, 40) and (8, 56), and the right half cells of 8
    // from x 16. The third row there starts at 32 + 8 * 2 = 48, and its disc is about half of 255.
    for (const Sample& s : {
             Sample { "the glow's centre", 16, 16, 200, 255 },
             Sample { "the glow's corner", 0, 0, 0, 0 },
             Sample { "the ring's centre", 8, 40, 0, 5 },
             Sample { "the ring", 8 + 6, 40, 150, 255 },
             Sample { "the streaks' arm", 8 + 4, 56, 40, 255 },
             Sample { "between the streaks", 8 + 4, 56 + 4, 0, 20 },
             Sample { "the first disc", 16 + 4, 32 + 4, 230, 255 },
             Sample { "the disc at half strength", 16 + 4, 32 + 8 * 2 + 4, 120, 135 },
         })
        EXPECT_TRUE(grey(s.x, s.y) >= s.low && grey(s.x, s.y) <= s.high) << s.what << ": " << grey(s.x, s.y);
    EXPECT_EQ(image.GetRowPtr(0)[0], image.GetRowPtr(0)[1]) << "grey";
    Object::DestroyAndUnregister(flare);
    Object::DestroyAndUnregister(texture);
}

TEST(FlareDescription, RefusesWhatCannotBecomeAnAtlas)
{
    struct Case
    {
        nlohmann::json flare;
        nlohmann::json fields;
        const char* message;
    };
    // 48 lies in the range but is no power of two; 8 is a power of two but below 16.
    for (const Case& c : {
             Case { { { "texture", 2 }, { "size", 48 } }, {}, "not a power of two from 16 to 1024" },
             Case { { { "texture", 2 }, { "size", 8 } }, {}, "not a power of two from 16 to 1024" },
             Case { { { "texture", 3 }, { "size", 32 } }, {}, "is not a Texture2D object of the file" },
             Case { { { "texture", 2 } }, {}, "needs the id of its \"texture\"" },
             Case { { { "texture", 2 }, { "size", 32 }, { "mipmaps", true } }, {}, "and nothing else" },
             Case { { { "texture", 2 }, { "size", 32 } }, { { "m_TextureLayout", 3 } }, "come from \"flare\"" },
         })
    {
        // Fields written as {} arrive as a null value, which is turned into an empty object here.
        nlohmann::json scene = FlareScene(c.flare, c.fields.is_null() ? nlohmann::json::object() : c.fields);
        std::string error;
        EXPECT_FALSE(ExpandFlareDescriptions(scene, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.rfind("object 0: ", 0), 0u) << error;
    }
}
