#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureAtlas.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/tests/TextureTestObjects.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
    // An RGB24 texture of one colour.
    std::unique_ptr<TestTexture> Flat(int width, int height, uint8_t r, uint8_t g, uint8_t b)
    {
        auto texture = std::make_unique<TestTexture>();
        EXPECT_TRUE((*texture)->InitTexture(width, height, kTexFormatRGB24, 0, 1));
        uint8_t* texel = (*texture)->GetRawImageData();
        for (int i = 0; i < width * height; ++i, texel += 3)
            texel[0] = r, texel[1] = g, texel[2] = b;
        return texture;
    }

    struct PixelRect
    {
        int x, y, width, height;
    };

    PixelRect InPixels(const Rectf& r, const Texture2D& atlas)
    {
        return { int(r.x * atlas.GetDataWidth() + 0.5F), int(r.y * atlas.GetDataHeight() + 0.5F),
                 int(r.width * atlas.GetDataWidth() + 0.5F), int(r.height * atlas.GetDataHeight() + 0.5F) };
    }

    // The ARGB32 texel at (x, y) of the atlas as red, green, blue, alpha.
    ColorRGBA32 Texel(const Texture2D& atlas, int x, int y)
    {
        const uint8_t* p = atlas.GetRawImageData() + (size_t(y) * atlas.GetDataWidth() + x) * 4;
        return ColorRGBA32(p[1], p[2], p[3], p[0]);
    }
}

TEST(TextureAtlas, EachDistinctTextureGetsItsOwnSpacedCell)
{
    auto red = Flat(4, 4, 255, 0, 0), green = Flat(8, 2, 0, 255, 0), blue = Flat(2, 3, 0, 0, 255);
    Texture2D* list[] = { &**red, &**green, nullptr, &**blue, &**red };
    const ColorRGBA32 colours[] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255), ColorRGBA32(),
                                    ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 0, 0, 255) };
    TestTexture atlas;
    Rectf rects[5];
    ASSERT_TRUE(PackTextureAtlasSimple(*atlas, 2048, 5, list, rects, 1, true, false));
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_TRUE(IsPowerOfTwo(uint32_t(atlas->GetDataWidth())) && IsPowerOfTwo(uint32_t(atlas->GetDataHeight())));
    EXPECT_LE(atlas->GetDataWidth() * atlas->GetDataHeight(), 16 * 16) << "the smallest size that holds them";
    EXPECT_EQ(rects[2], Rectf()) << "a missing texture has no cell";
    EXPECT_EQ(rects[4], rects[0]) << "a texture listed twice is packed once";
    for (int i = 0; i < 5; ++i)
    {
        if (list[i] == nullptr)
            continue;
        const PixelRect cell = InPixels(rects[i], *atlas);
        EXPECT_EQ(cell.width, list[i]->GetDataWidth()) << i;
        EXPECT_EQ(cell.height, list[i]->GetDataHeight()) << i;
        EXPECT_EQ(Texel(*atlas, cell.x, cell.y), colours[i]) << i;
        EXPECT_EQ(Texel(*atlas, cell.x + cell.width - 1, cell.y + cell.height - 1), colours[i]) << i;
        for (int j = 0; j < 5; ++j)
        {
            if (j == i || list[j] == nullptr || list[j] == list[i])
                continue;
            // Cells lie apart by at least the spacing.
            const PixelRect other = InPixels(rects[j], *atlas);
            const bool apart = cell.x + cell.width + 1 <= other.x || other.x + other.width + 1 <= cell.x ||
                               cell.y + cell.height + 1 <= other.y || other.y + other.height + 1 <= cell.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(TextureAtlas, TheDevicesLargestTextureBoundsTheAtlas)
{
    const int deviceLimit = gGraphicsCaps.maxTextureSize;
    auto a = Flat(200, 200, 1, 2, 3), b = Flat(200, 200, 4, 5, 6);
    Texture2D* list[] = { &**a, &**b };
    struct Case
    {
        const char* name;
        int maximumSize, deviceLimit;
        bool fits;
    };
    const Case cases[] = {
        { "a limit too small for both", 256, 1024, false },
        { "the device's limit is smaller", 1024, 256, false },
        { "room beside each other", 512, 512, true },
        { "a generous device", 2048, 16384, true },
    };
    for (const Case& c : cases)
    {
        gGraphicsCaps.maxTextureSize = c.deviceLimit;
        TestTexture atlas;
        ASSERT_TRUE(atlas->InitTexture(2, 2, kTexFormatRGB24, 0, 1));
        Rectf rects[2];
        EXPECT_EQ(PackTextureAtlasSimple(*atlas, c.maximumSize, 2, list, rects, 0, false, false), c.fits) << c.name;
        EXPECT_EQ(atlas->GetDataWidth() * atlas->GetDataHeight(), c.fits ? 512 * 256 : 2 * 2)
            << c.name << ": the least area that holds both, and a failure leaves the atlas as it was";
        EXPECT_EQ(atlas->GetTextureFormat(), c.fits ? kTexFormatARGB32 : kTexFormatRGB24) << c.name;
    }
    gGraphicsCaps.maxTextureSize = deviceLimit;
}

TEST(TextureAtlas, UploadingCanDropTheSystemCopyAndTheAtlasPacksNotItself)
{
    auto small = Flat(2, 2, 9, 9, 9);
    TestTexture atlas;
    ASSERT_TRUE(atlas->InitTexture(4, 4, kTexFormatARGB32, 0, 1));
    Texture2D* list[] = { &**small, &*atlas };
    Rectf rects[2];
    ASSERT_TRUE(PackTextureAtlasSimple(*atlas, 64, 2, list, rects, 0, true, true));
    EXPECT_FALSE(atlas->GetIsReadable());
    EXPECT_EQ(rects[0], Rectf(0, 0, 1, 1)) << "a 2 x 2 atlas";
    EXPECT_EQ(rects[1], Rectf()) << "the atlas is no texture of its own";
}
