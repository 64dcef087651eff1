/*
 * Runs render textures through their life on a real device: set up, create, draw into, sample,
 * release and save. Size, format and the other properties are chosen before the surfaces exist,
 * and once created their setters refuse a change. Creation can be asked for or can happen on first
 * use, and it is checked against the device limits held in gGraphicsCaps, which several tests
 * alter to provoke a refusal. The active target is shared by all render textures, so releasing or
 * disabling has to clear it.
 */
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/tests/DeviceTextureTest.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include <algorithm>
#include <functional>

namespace
{
    using RenderTextureTest = DeviceTextureTest;
    using TestRenderTexture = TestTextureOf<RenderTexture>;

    // Must run before the texture is created, because these setters refuse afterwards. Depth
    // format 1 gives a 16-bit depth buffer.
    void SetUpTexture(RenderTexture& rt, int width, int height, int format = kRTFormatARGB32, bool cubemap = false)
    {
        rt.SetWidth(width);
        rt.SetHeight(height);
        rt.SetFormat(format);
        rt.SetDepthFormat(1);
        rt.SetCubemap(cubemap);
    }
}

TEST_F(RenderTextureTest, CreateRefusesWhatTheDeviceCannotMake)
{
    const char* kCubeSize = "cube maps must be power of two and width must match height";
    struct Case
    {
        const char* name;
        int width, height, format;
        bool cubemap;
        // Runs just before the attempt and takes away one ability of the device; cases that fail
        // by their own values leave it empty.
        std::function<void()> limitDevice;
        const char* message;
    };
    // Each case breaks a single rule so that its message is certain. 1000 is over the limit of 512
    // and no power of two, so it is refused and not halved; the last cube has a valid size and
    // fails only for lack of support.
    const Case cases[] = {
        { "no width", 0, 16, kRTFormatARGB32, false, [] {}, "width & height must be larger than 0" },
        { "cube of odd size", 48, 48, kRTFormatARGB32, true, [] {}, kCubeSize },
        { "cube not square", 64, 32, kRTFormatARGB32, true, [] {}, kCubeSize },
        { "odd size over the limit", 1000, 1000, kRTFormatARGB32, false,
          [] { gGraphicsCaps.maxRenderTextureSize = 512; }, "requested size is too large." },
        { "tiny device limit", 16, 16, kRTFormatARGB32, false, [] { gGraphicsCaps.maxRenderTextureSize = 2; },
          "maxRenderTextureSize is too small" },
        { "format", 16, 16, kRTFormatARGB32, false,
          [] { gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGB32] = false; }, "format unsupported." },
        { "format beyond the codes", 16, 16, 40, false, [] {}, "format unsupported." },
        { "odd size", 100, 60, kRTFormatARGB32, false, [] { gGraphicsCaps.npotRT = 0; },
          "non-power-of-two sizes not supported." },
        { "cube", 16, 16, kRTFormatARGB32, true, [] { gGraphicsCaps.hasRenderToCubemap = false; },
          "cubemap not supported." },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const GraphicsCaps saved = gGraphicsCaps;
        // Cube support is switched on first so that the bad cube sizes get as far as the size
        // check. The limit comes after it, otherwise the last case could not switch the support
        // off again.
        gGraphicsCaps.hasRenderToCubemap = gGraphicsCaps.hasCubeMaps = true;
        c.limitDevice();
        TestRenderTexture rt;
        SetUpTexture(*rt, c.width, c.height, c.format, c.cubemap);
        // Starts after the setup, so it holds only what Create logs.
        LogCapture log;
        EXPECT_FALSE(rt->Create());
        EXPECT_FALSE(rt->IsCreated());
        EXPECT_TRUE(log.Contains(std::string("RenderTexture.Create failed: ") + c.message));
        EXPECT_EQ(m_Device->GetFrameStats().renderTextureBytes, 0);
        // The EXPECT checks above carry on after a failure, so every case reaches this line and
        // the next one starts from the untouched limits.
        gGraphicsCaps = saved;
    }
}

TEST_F(RenderTextureTest, PowerOfTwoSizesHalveToTheDeviceLimitAndCountTheirMemory)
{
    gGraphicsCaps.maxRenderTextureSize = 64;
    TestRenderTexture rt;
    SetUpTexture(*rt, 256, 128);
    ASSERT_TRUE(rt->Create());
    // Both sides halve together until they fit: 256 x 128, then 128 x 64, then 64 x 32. The shape
    // is kept and the stored size changes with it, as the texel size below confirms.
    EXPECT_EQ(rt->GetWidth(), 64);
    EXPECT_EQ(rt->GetHeight(), 32);
    EXPECT_FLOAT_EQ(rt->GetTexelSizeX(), 1.0F / 64);
    // Four colour bytes and two of the 16-bit depth buffer for each pixel.
    EXPECT_EQ(rt->EstimateMemory(), 64 * 32 * (4 + 2));
    EXPECT_EQ(m_Device->GetFrameStats().renderTextureBytes, 64 * 32 * 6);
    ASSERT_TRUE(rt->Create()) << "creating again makes the surfaces anew";
    // The total is still 12288 and not 24576, so the old surfaces were given up when the new ones
    // were made.
    EXPECT_EQ(m_Device->GetFrameStats().renderTextureBytes, 64 * 32 * 6);
    rt->Release();
    EXPECT_FALSE(rt->IsCreated());
    EXPECT_EQ(m_Device->GetFrameStats().renderTextureBytes, 0);
}

TEST_F(RenderTextureTest, ClearedTargetsReadBackThroughTexture2D)
{
    TestRenderTexture first, second;
    SetUpTexture(*first, 8, 8);
    SetUpTexture(*second, 4, 4, kRTFormatRGB565);
    // RGB565 is optional on devices; the test only needs two separate targets, so the default
    // format will do.
    if (!gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRGB565])
        second->SetFormat(kRTFormatARGB32);
    // Nothing is active yet, so this paints the back buffer blue. The colour is checked again near
    // the end to show that the later clears went to the textures alone.
    ClearTo(0, 0, 1, 1);

    ASSERT_TRUE(RenderTexture::SetActive(&*first)) << "made on demand";
    EXPECT_TRUE(first->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), &*first);
    // The result tells whether the target changed, and not whether the call succeeded.
    EXPECT_FALSE(RenderTexture::SetActive(&*first)) << "the same target again changes nothing";
    int viewport[4];
    m_Device->GetViewport(viewport);
    // Element 2 is the viewport width, which must follow the target: 8 here, and the surface size
    // again once the back buffer returns.
    EXPECT_EQ(viewport[2], 8);
    ClearTo(1, 0, 0, 1);

    ASSERT_TRUE(RenderTexture::SetActive(&*second));
    ClearTo(0, 1, 0, 1);
    EXPECT_TRUE(AllNear(ReadBack(4, 4), { 0, 255, 0, 255 }));

    ASSERT_TRUE(RenderTexture::SetActive(&*first));
    EXPECT_TRUE(AllNear(ReadBack(8, 8), { 255, 0, 0, 255 })) << "each texture keeps its own pixels";

    EXPECT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_TRUE(RenderTexture::SetActive(nullptr)) << "the back buffer is always set";
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    m_Device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], kSurfaceSize);
    EXPECT_TRUE(AllNear(ReadBack(kSurfaceSize, kSurfaceSize), { 0, 0, 255, 255 }));

    // What was drawn into a render texture is sampled like any texture.
    DrawTexture(first->GetTextureID());
    // The back buffer was blue just before, so red can only have come from the first texture.
    EXPECT_TRUE(AllNear(ReadBack(kSurfaceSize, kSurfaceSize), { 255, 0, 0, 255 }));
}

TEST_F(RenderTextureTest, GrabPixelsCopiesTheCurrentTargetClippedToTheTexture)
{
    ClearTo(0, 1, 1, 1);
    TestRenderTexture rt;
    SetUpTexture(*rt, 8, 8);
    // The rectangle starts 4 pixels outside and reaches far past the 8 x 8 texture, so it needs
    // clipping on every side. No Create came before, which means the grab itself has to make the
    // surfaces.
    rt->GrabPixels(-4, -4, 100, 100);
    ASSERT_TRUE(rt->IsCreated());
    ASSERT_TRUE(RenderTexture::SetActive(&*rt));
    // All 64 pixels must be cyan. As the source has a single colour, this shows full coverage but
    // not where each pixel came from.
    EXPECT_TRUE(AllNear(ReadBack(8, 8), { 0, 255, 255, 255 }));
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureLeavesNoneActive)
{
    TestRenderTexture rt;
    SetUpTexture(*rt, 8, 8);
    ASSERT_TRUE(RenderTexture::SetActive(&*rt));
    LogCapture log;
    // The release goes ahead despite the message: the texture stops being the active one and loses
    // its surfaces.
    rt->Release();
    EXPECT_TRUE(log.Contains("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_FALSE(rt->IsCreated());
}

TEST_F(RenderTextureTest, SettersRefuseOnceCreated)
{
    // Pairs each forbidden change with a check that the old value is still there. The checks rest
    // on the 8 x 8 ARGB32 setup with depth format 1, and every change asks for a different value,
    // since setting the same one logs nothing.
    struct Case
    {
        const char* message;
        std::function<void(RenderTexture&)> change;
        std::function<bool(const RenderTexture&)> unchanged;
    };
    const Case cases[] = {
        { "Resizing of render texture that is loaded not supported!", [](RenderTexture& rt) { rt.SetWidth(32); },
          [](const RenderTexture& rt) { return rt.GetWidth() == 8; } },
        { "Resizing of render texture that is loaded not supported!", [](RenderTexture& rt) { rt.SetHeight(32); },
          [](const RenderTexture& rt) { return rt.GetHeight() == 8; } },
        { "Setting depth of render texture that is loaded not supported!",
          [](RenderTexture& rt) { rt.SetDepthFormat(2); },
          [](const RenderTexture& rt) { return rt.GetDepthFormat() == 1; } },
        { "Changing format of render texture that is loaded not supported!",
          [](RenderTexture& rt) { rt.SetFormat(kRTFormatRGB565); },
          [](const RenderTexture& rt) { return rt.GetColorFormat() == kRTFormatARGB32; } },
        { "Changing srgb mode of render texture that is loaded not supported!",
          [](RenderTexture& rt) { rt.SetSRGBReadWrite(true); },
          [](const RenderTexture& rt) { return !rt.GetSRGBReadWrite(); } },
        { "Setting cubemap mode of render texture that is loaded not supported!",
          [](RenderTexture& rt) { rt.SetCubemap(true); }, [](const RenderTexture& rt) { return !rt.IsCubemap(); } },
        { "Setting mipmap mode of render texture that is loaded not supported!",
          [](RenderTexture& rt) { rt.SetMipMap(true); }, [](const RenderTexture& rt) { return !rt.HasMipMap(); } },
    };
    // Without this support a request for mipmaps is turned into false, which equals the current
    // value, and the expected message would not appear.
    gGraphicsCaps.hasRenderTextureMipMaps = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        TestRenderTexture rt;
        SetUpTexture(*rt, 8, 8);
        ASSERT_TRUE(rt->Create());
        LogCapture log;
        c.change(*rt);
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_TRUE(c.unchanged(*rt));
    }
}

TEST_F(RenderTextureTest, MipMapsNeedTheDevicesSupportEvenOnceCreated)
{
    gGraphicsCaps.hasRenderTextureMipMaps = false;
    TestRenderTexture rt;
    SetUpTexture(*rt, 8, 8);
    rt->SetMipMap(true);
    EXPECT_FALSE(rt->HasMipMap());
    ASSERT_TRUE(rt->Create());
    LogCapture log;
    // The missing support turns true into false before it is compared with the current value. They
    // are equal, so the rule against changing a created texture never comes into play.
    rt->SetMipMap(true);
    EXPECT_EQ(log.Count(), 0u) << "an unchanged value is no change";
}

TEST_F(RenderTextureTest, LoadingMendsSizesAndWrapModes)
{
    struct Case
    {
        int width, height, format;
        bool cubemap;
        int wrap;
        int expectedWidth, expectedHeight, expectedWrap;
    };
    // A width of 0 becomes 1, and a cube takes its height from its width, so 32 x 8 becomes 32 x
    // 32. Repeat survives only for power-of-two colour textures; 100 x 100 and the depth format
    // fall back to clamp.
    const Case cases[] = {
        { 0, 1, kRTFormatARGB32, false, kTexWrapRepeat, 1, 1, kTexWrapRepeat },
        { 100, 100, kRTFormatARGB32, false, kTexWrapRepeat, 100, 100, kTexWrapClamp },
        { 64, 64, kRTFormatARGB32, false, kTexWrapRepeat, 64, 64, kTexWrapRepeat },
        { 64, 64, kRTFormatDepth, false, kTexWrapRepeat, 64, 64, kTexWrapClamp },
        { 32, 8, kRTFormatARGB32, true, kTexWrapClamp, 32, 32, kTexWrapClamp },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
        TestRenderTexture rt;
        SetUpTexture(*rt, c.width, c.height, c.format, c.cubemap);
        rt->SetWrapMode(c.wrap);
        // The setters accept such values as they are; the mending happens here, as it would for a
        // texture read from disk.
        rt->AwakeAfterLoad(kAwakeDidLoadFromDisk);
        EXPECT_EQ(rt->GetWidth(), c.expectedWidth);
        EXPECT_EQ(rt->GetHeight(), c.expectedHeight);
        EXPECT_EQ(rt->GetSettings().m_WrapMode, c.expectedWrap);
    }
}

TEST_F(RenderTextureTest, DisablingReleasesEveryTextureAndCreatesNoMore)
{
    TestRenderTexture rt;
    SetUpTexture(*rt, 8, 8);
    rt->AwakeAfterLoad(kAwakeDefault);
    ASSERT_TRUE(RenderTexture::SetActive(&*rt));
    // Disabling acts on textures that already exist, so rt loses its surfaces and its place as the
    // active target without a call on rt itself.
    RenderTexture::SetEnabled(false);
    EXPECT_FALSE(rt->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    LogCapture log;
    EXPECT_FALSE(rt->Create());
    EXPECT_EQ(log.Count(), 0u) << "a silent refusal";
    // The switch is static and would stay off for later tests. Create succeeding afterwards shows
    // that the same object can be used again.
    RenderTexture::SetEnabled(true);
    EXPECT_TRUE(rt->Create());
}

TEST_F(RenderTextureTest, SerializesDepthBeforeColourAndAlignsAfterTheFlags)
{
    TestRenderTexture rt;
    rt->SetName("rt");
    SetUpTexture(*rt, 64, 32, kRTFormatRGB565);
    rt->SetDepthFormat(2);
    // The 64 x 32 size would be mended if the texture were loaded, but nothing here awakens it, so
    // both sides are written as they stand.
    rt->SetCubemap(true);
    rt->SetFilterMode(kTexFilterTrilinear);

    dynamic_array<uint8_t> expected;
    // The name is stored as its length, 2, then its characters without a terminator, and two zero
    // bytes bring it up to a multiple of four.
    AppendValue<int32_t>(expected, 2);
    AppendBytes(expected, "rt\0\0", 4);
    // The two equal-looking integers at the end are told apart by order: depth format 2 first,
    // then the colour format.
    for (int32_t value : { 64, 32, 2, int32_t(kRTFormatRGB565) })
        AppendValue(expected, value);
    // Flags take one byte each, and zeros fill the group up to four bytes so that the filter mode
    // starts on a four-byte boundary.
    AppendBytes(expected, "\1\0\0\0", 4);
    AppendValue<int32_t>(expected, kTexFilterTrilinear);
    AppendValue<int32_t>(expected, 1);
    AppendValue<float>(expected, 0.0F);
    AppendValue<int32_t>(expected, kTexWrapClamp);

    dynamic_array<uint8_t> buffer;
    WriteToBuffer(*rt, buffer);
    // The parts add up to 4 + 4 + 16 + 4 + 16 = 44 bytes. Equal sizes are asserted first, because
    // std::equal walks the second buffer by the length of the first.
    ASSERT_EQ(buffer.size(), expected.size());
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), expected.begin()));
    TestRenderTexture copy;
    // The reader answers how many bytes it used, so a match shows that nothing was left over.
    EXPECT_EQ(ReadFromBuffer(*copy, buffer), buffer.size());
    EXPECT_EQ(copy->GetDepthFormat(), 2);
    EXPECT_EQ(copy->GetColorFormat(), kRTFormatRGB565);
    EXPECT_TRUE(copy->IsCubemap());
}
