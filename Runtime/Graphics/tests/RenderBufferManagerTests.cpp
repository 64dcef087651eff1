/*
 * Exercises the pool that lends out temporary render textures: a request is served from released
 * textures when size, format and sRGB mode match, and by a new texture otherwise. Released
 * textures age with each collection until they are destroyed, and a cleanup destroys the lent ones
 * as well. The fixture owns one pool per test and restores the colour space, which is global
 * state, afterwards.
 */
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include "Runtime/Graphics/tests/DeviceTextureTest.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace
{
    class RenderBufferManagerTest : public DeviceTextureTest
    {
    protected:
        void TearDown() override
        {
            // The pool gives up its textures first, while the base fixture has not yet been torn
            // down.
            m_Pool.Cleanup();
            SetActiveColorSpace(m_SavedColorSpace);
            DeviceTextureTest::TearDown();
        }

        RenderTexture* Get(int width, int height, int format = kRTFormatARGB32, int readWrite = 0)
        {
            // The fifth argument asks for a cube map and the sixth sets the discard hint, so this
            // helper requests flat textures with the hint on.
            return m_Pool.GetTempBuffer(width, height, 1, format, false, true, readWrite);
        }

        // Looks the object up by ID, because a pointer to a destroyed texture must not be used.
        static bool Exists(int instanceID) { return dynamic_instanceID_cast<RenderTexture>(instanceID) != nullptr; }

        RenderBufferManager m_Pool;
        // Initialised when the fixture is constructed, so it holds the value from before the test
        // body changes it.
        ColorSpace m_SavedColorSpace = GetActiveColorSpace();
    };
}

TEST_F(RenderBufferManagerTest, ReleasedTexturesServeTheSameRequestAgain)
{
    RenderTexture* first = Get(256, 256);
    RenderTexture* second = Get(256, 256);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetName(), "TempBuffer 1");
    EXPECT_EQ(second->GetName(), "TempBuffer 2");
    EXPECT_EQ(first->GetHideFlags(), kHideFlagsDontSave);
    EXPECT_FALSE(first->IsCreated()) << "made on the device when first used";

    // Making the texture active creates its surfaces, which the IsCreated check after reuse
    // depends on.
    ASSERT_TRUE(RenderTexture::SetActive(first));
    RenderTexture::SetActive(nullptr);
    // Both settings are moved away from what a fresh request gives, so that the checks below can
    // tell a reset from values left alone.
    first->SetWrapMode(kTexWrapRepeat);
    first->SetFilterMode(kTexFilterNearest);
    m_Pool.ReleaseTempBuffer(first);
    EXPECT_NE(Get(128, 128), first) << "another size is another texture";
    EXPECT_NE(Get(256, 256, kRTFormatRGB565), first) << "another format is another texture";
    RenderTexture* again = Get(256, 256);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->IsCreated()) << "its surfaces stay while it is pooled";
    EXPECT_EQ(again->GetSettings().m_WrapMode, kTexWrapClamp);
    EXPECT_EQ(again->GetSettings().m_FilterMode, kTexFilterBilinear);
    GLint minFilter = 0, magFilter = 0, wrap = 0;
    // The settings object could be reset without the device hearing of it, so the sampling state
    // is also read from GL. The cast relies on the fixture running on the GLES 2.0 device.
    glBindTexture(GL_TEXTURE_2D, static_cast<TexturesGLES20*>(GetTextureDevice())->GetGLName(again->GetTextureID()));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(minFilter, GL_LINEAR) << "the device samples it as its settings say";
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    EXPECT_TRUE(again->GetDiscardHint());
    EXPECT_EQ(m_Pool.GetFreeCount(), 0u);
    // The four are second, the 128 x 128 one, the RGB565 one and first, which is lent out again.
    EXPECT_EQ(m_Pool.GetTakenCount(), 4u);
}

TEST_F(RenderBufferManagerTest, UnusedTexturesAreDestroyedAtTheSixteenthCollection)
{
    RenderTexture* rt = Get(64, 64);
    // Taken while the texture is alive, since it is needed after the destruction.
    const int id = rt->GetInstanceID();
    ASSERT_TRUE(RenderTexture::SetActive(rt));
    RenderTexture::SetActive(nullptr);
    // A collection while the texture is lent out must not age it. If it counted, the fifteenth one
    // after the release would already be the sixteenth.
    m_Pool.GarbageCollect();
    m_Pool.ReleaseTempBuffer(rt);
    for (int frame = 0; frame < 15; ++frame)
        m_Pool.GarbageCollect();
    EXPECT_TRUE(Exists(id)) << "still reusable after fifteen collections";
    m_Pool.GarbageCollect();
    EXPECT_FALSE(Exists(id));
    EXPECT_EQ(m_Pool.GetFreeCount(), 0u);
    EXPECT_EQ(m_Device->GetFrameStats().renderTextureBytes, 0) << "its surfaces went with it";
}

TEST_F(RenderBufferManagerTest, SRGBRequestsMatchOnlyTexturesOfTheirKind)
{
    // The device's default HDR format never takes sRGB, so another format is asked for.
    SetActiveColorSpace(kLinearColorSpace);
    const int format = kRTFormatRGB565;
    RenderTexture* sRGB = Get(32, 32, format, RenderBufferManager::kRWSRGB);
    EXPECT_TRUE(sRGB->GetSRGBReadWrite());
    m_Pool.ReleaseTempBuffer(sRGB);
    // The free sRGB texture has the right size and format, so only the mode can rule it out. It
    // stays free and serves the default request on the next line.
    EXPECT_NE(Get(32, 32, format, RenderBufferManager::kRWLinear), sRGB);
    EXPECT_EQ(Get(32, 32, format, RenderBufferManager::kRWDefault), sRGB) << "linear rendering defaults to sRGB";

    SetActiveColorSpace(kGammaColorSpace);
    RenderTexture* gamma = Get(16, 16, format, RenderBufferManager::kRWSRGB);
    EXPECT_FALSE(gamma->GetSRGBReadWrite());
    m_Pool.ReleaseTempBuffer(gamma);
    // In gamma space the sRGB request made a plain texture, so the same request has to match a
    // plain one or the pool would never reuse it.
    EXPECT_EQ(Get(16, 16, format, RenderBufferManager::kRWSRGB), gamma) << "gamma rendering has no sRGB textures";
}

TEST_F(RenderBufferManagerTest, RequestsWithoutASizeOrOfAnUnsuitableCubeGetNothing)
{
    EXPECT_EQ(Get(-1, -1), nullptr) << "no camera to take the size from";
    EXPECT_EQ(Get(0, 16), nullptr);
    // 100 is not a power of two, and the next request is not square; 64 x 64 satisfies both rules
    // and gets a texture.
    EXPECT_EQ(m_Pool.GetTempBuffer(100, 100, 0, kRTFormatARGB32, true, false, 0), nullptr);
    EXPECT_EQ(m_Pool.GetTempBuffer(64, 32, 0, kRTFormatARGB32, true, false, 0), nullptr);
    RenderTexture* cube = m_Pool.GetTempBuffer(64, 64, 0, kRTFormatARGB32, true, false, 0);
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->IsCubemap());
    EXPECT_FALSE(cube->GetDiscardHint());
}

TEST_F(RenderBufferManagerTest, ReleasingWhatWasNotHandedOutLogsAndChangesNothing)
{
    RenderTexture* rt = Get(8, 8);
    m_Pool.ReleaseTempBuffer(rt);
    // This texture never came from the pool.
    TestTextureOf<RenderTexture> own;
    LogCapture log;
    m_Pool.ReleaseTempBuffer(rt);
    m_Pool.ReleaseTempBuffer(&*own);
    m_Pool.ReleaseTempBuffer(nullptr);
    // Three releases give two messages: the repeated one and the foreign one are logged, and null
    // is ignored silently.
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_TRUE(log.Contains("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    // Still 1, so the second release did not put the texture in the free list twice.
    EXPECT_EQ(m_Pool.GetFreeCount(), 1u);
}

TEST_F(RenderBufferManagerTest, CleanupDestroysTakenAndPooledTextures)
{
    RenderTexture* taken = Get(8, 8);
    // Requested before anything is released, so it is a different texture from the first.
    RenderTexture* pooled = Get(8, 8);
    const int takenID = taken->GetInstanceID(), pooledID = pooled->GetInstanceID();
    m_Pool.ReleaseTempBuffer(pooled);
    // Destroyed behind the pool's back while still counted as taken; the cleanup must pass over
    // it.
    Object::DestroyAndUnregister(Get(4, 4));
    m_Pool.Cleanup();
    EXPECT_FALSE(Exists(takenID));
    EXPECT_FALSE(Exists(pooledID));
    EXPECT_EQ(m_Pool.GetFreeCount() + m_Pool.GetTakenCount(), 0u) << "a texture destroyed elsewhere is skipped";
}
