/*
 * Checks the OpenGL ES 2.0 device against a live context, along with the plain functions around
 * it. The fixture tests draw through m_Device and compare gGraphicsCaps and read-back pixels with
 * what GL itself reports. The statistics and identifier tests build their own device, and there
 * the surface has to be created first because the device's constructor needs a current context.
 * The remaining tests feed tables or a failing factory to free functions and need no context.
 */
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include "Runtime/Utilities/GLExtensions.h"
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace
{
    typedef GLES20DeviceFixture GLES20DeviceTest;
    // Lives at namespace scope so that the present callback can raise it without capturing
    // anything; the test using it sets it to zero first.
    int s_Presents = 0;
}

TEST_F(GLES20DeviceTest, ProbesTheCapabilitiesOfTheRealContext)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    EXPECT_EQ(caps.rendererString, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    EXPECT_EQ(caps.fixedVersionString, caps.versionString);
    EXPECT_NE(m_Console.find("Renderer: " + caps.rendererString + "\n"), std::string::npos) << m_Console;
    EXPECT_NE(m_Console.find("Version:  " + caps.versionString + "\n"), std::string::npos);
    EXPECT_NE(m_Console.find("Creating OpenGLES2.0 graphics device\n"), std::string::npos);

    // The limits are read again straight from the driver, so the expectations hold on any machine
    // instead of naming one driver's numbers.
    GLint textureSize = 0, renderbufferSize = 0, units = 0, attributes = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferSize);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    EXPECT_EQ(caps.maxTextureSize, textureSize);
    EXPECT_EQ(caps.maxRenderTextureSize, renderbufferSize);
    // A driver reporting 32 units must give 8 here, and one reporting 4 must give 4.
    EXPECT_EQ(caps.maxTexUnits, std::min(units, 8)) << "at most 8 units, whatever the driver has";
    EXPECT_EQ(caps.maxTexImageUnits, caps.maxTexUnits);
    EXPECT_EQ(caps.gles20MaxVertexAttribs, attributes);
    EXPECT_EQ(caps.shaderCaps, 30);
    EXPECT_EQ(caps.maxLights, 4);
    EXPECT_TRUE(caps.gles20HasGLSL);

    // Each flag follows its extension in the driver's own list.
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The match has to be on whole words: a plain substring search would also accept a longer
    // extension name that merely contains this one.
    auto listed = [&extensions](const char* name) { return HasWordInList(extensions.c_str(), name); };
    EXPECT_EQ(caps.hasAnisoFilter, listed("GL_EXT_texture_filter_anisotropic"));
    // This is a level and not a flag: 2 with the extension and 1 without it. The 1.1 probe can
    // also yield 0.
    EXPECT_EQ(caps.npotRT, listed("GL_OES_texture_npot") ? 2 : 1);
    EXPECT_EQ(caps.hasPackedDepthStencil, listed("GL_OES_packed_depth_stencil"));
    EXPECT_EQ(caps.gles20HasDepth24, listed("GL_OES_depth24"));
    EXPECT_EQ(caps.gles20HasVertexArrayObject, listed("GL_OES_vertex_array_object"));
    EXPECT_EQ(caps.supportsTextureFormat[10],
              listed("GL_EXT_texture_compression_s3tc") || listed("GL_EXT_texture_compression_dxt1"));
    EXPECT_EQ(caps.supportsTextureFormat[34], listed("GL_OES_compressed_ETC1_RGB8_texture"));
    EXPECT_EQ(caps.supportsTextureFormat[37],
              listed("GL_APPLE_texture_format_BGRA8888") || listed("GL_EXT_texture_format_BGRA8888"))
        << "Mesa takes BGRA through the EXT extension";
    EXPECT_FALSE(caps.supportsTextureFormat[5]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[4]) << "every 2.0 driver renders into RGB565";
    EXPECT_EQ(caps.supportsRenderTextureFormat[2], listed("GL_OES_texture_half_float"))
        << "half floats where the driver stores and renders them, as llvmpipe does";
    EXPECT_FALSE(caps.gles20ColorMaskWorkaround) << "no Linux machine is an iPad 2";
    EXPECT_GE(caps.videoMemoryMB, 1.0f);

    // Starts at -1 so that a query which writes nothing cannot pass for binding 0.
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, 0) << "the format probes put the bindings back";
    // GL keeps an error until it is read, so this covers the queries above as well as anything the
    // probe left behind.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLES20DeviceTest, AFrameClearedToAColourIsPresentedAndReadBack)
{
    EXPECT_EQ(m_Device->GetRenderer(), kGfxRendererOpenGLES20);
    EXPECT_TRUE(m_Device->UsesOpenGLConventions());
    EXPECT_FALSE(m_Device->UsesHalfTexelOffset());
    EXPECT_EQ(m_Device->GetFogParams().mode, -1) << "the fog is not known after InvalidateState";
    SetGfxPresentCallback([] { ++s_Presents; });
    s_Presents = 0;

    m_Device->SetViewport(0, 0, kWidth, kHeight);
    // Turns colour writes off with a raw GL call, behind the device's back. Clear has to switch
    // them on again, or the pixels read below would not take the clear colour.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    m_Device->BeginFrame();
    const float color[4] = { 0.25f, 0.5f, 1.0f, 1.0f };
    m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
    m_Device->EndFrame();
    // Four bytes per pixel with no padding between rows, which is why pixel i starts at i * 4
    // below.
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    // The pixels are read before PresentFrame because a buffer swap may leave the back buffer's
    // contents undefined.
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, kWidth, kHeight, pixels.data()));
    m_Device->PresentFrame();
    m_Device->FinishRendering();
    EXPECT_EQ(s_Presents, 1);
    // Samples the first, a middle and the last pixel. The clear colour scales to bytes as 0.25 *
    // 255 = 63.75, about 64, and 0.5 * 255 = 127.5, about 128; the tolerance of 2 absorbs
    // rounding.
    for (int i : { 0, kWidth * kHeight / 2, kWidth * kHeight - 1 })
    {
        EXPECT_NEAR(pixels[i * 4 + 0], 64, 2) << "pixel " << i << ": colour writes were switched on by the clear";
        EXPECT_NEAR(pixels[i * 4 + 1], 128, 2);
        EXPECT_NEAR(pixels[i * 4 + 2], 255, 2);
        EXPECT_EQ(pixels[i * 4 + 3], 255);
    }
    int viewport[4];
    m_Device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
    // Removes the callback so that presents in later tests no longer reach the counter.
    SetGfxPresentCallback(nullptr);
}

// The buffered-frames limit is kept as given (the script binding clamps it to -1..10); a plug-in
// event, with no plug-ins to tell, leaves the context's state and what the device draws next alone.
TEST_F(GLES20DeviceTest, BufferedFramesAreKeptAsGivenAndPluginEventsChangeNothing)
{
    // 25 and -7 lie outside the script range, so they would come back changed if the device
    // clamped as well.
    for (const int frames : { 2, 0, 25, -7, -1 })
    {
        m_Device->SetMaxBufferedFrames(frames);
        EXPECT_EQ(m_Device->GetMaxBufferedFrames(), frames);
    }

    // Half the width makes the viewport differ from the full-size one, so an event that reset it
    // would show in the comparison.
    m_Device->SetViewport(0, 0, kWidth / 2, kHeight);
    // Takes a snapshot of 13 integers: five bindings, the four viewport numbers and four enable
    // flags. Flattening them into one vector lets a single comparison cover them all.
    const auto state = [] {
        std::vector<GLint> values;
        for (const GLenum name : { GL_CURRENT_PROGRAM, GL_FRAMEBUFFER_BINDING, GL_ARRAY_BUFFER_BINDING,
                                   GL_ACTIVE_TEXTURE, GL_TEXTURE_BINDING_2D })
        {
            GLint value = -1;
            glGetIntegerv(name, &value);
            values.push_back(value);
        }
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        values.insert(values.end(), viewport, viewport + 4);
        for (const GLenum capability : { GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST })
            values.push_back(glIsEnabled(capability));
        return values;
    };
    const std::vector<GLint> before = state();
    for (const int eventID : { 0, 1, -3, 1 << 30 })
        m_Device->IssuePluginEvent(eventID);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    m_Device->SetViewport(0, 0, kWidth, kHeight);
    const float color[4] = { 1.0f, 0.5f, 0.25f, 1.0f };
    m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
    // The event falls between the clear and the read-back, so anything it drew or cleared would
    // show up in the pixels.
    m_Device->IssuePluginEvent(2);
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, kWidth, kHeight, pixels.data()));
    EXPECT_NEAR(pixels[0], 255, 2);
    EXPECT_NEAR(pixels[1], 128, 2);
    EXPECT_NEAR(pixels[2], 64, 2);
}

TEST(GfxDevice, StatisticsResetKeepTheScreenAndSaveRestoresTheCounters)
{
    // A device needs its context to be made, though its statistics are plain numbers.
    host::SurfaceRequest request;
    request.width = request.height = 4;
    std::string error;
    auto surface = host::CreateGLSurface(request, error);
    ASSERT_NE(surface, nullptr) << error;
    // The device prints while it is constructed; capturing and dropping that text keeps it out of
    // the test output.
    testing::internal::CaptureStdout();
    auto device = std::make_unique<GfxDeviceGLES20>();
    testing::internal::GetCapturedStdout();
    // Held by reference, so the saves, restores and resets below show through it without fetching
    // the statistics again.
    GfxDeviceStats& stats = device->GetFrameStats();
    // The screen figures start at 64 x 64 even though the surface is 4 x 4, and 49152 equals 64 *
    // 64 * 12.
    EXPECT_EQ(stats.screenWidth, 64);
    EXPECT_EQ(stats.screenBytes, 49152);
    stats.counters.drawCalls = 7;
    stats.counters.triangles = 70;
    stats.renderTextureBytes = 1024;
    // Saves 7 draw calls, overwrites them with 9, and expects the restore to bring 7 back.
    device->SaveStats();
    stats.counters.drawCalls = 9;
    device->RestoreStats();
    EXPECT_EQ(stats.counters.drawCalls, 7);
    EXPECT_EQ(stats.counters.triangles, 70);
    device->ResetFrameStats();
    EXPECT_EQ(stats.counters.drawCalls, 0);
    EXPECT_EQ(stats.counters.triangles, 0);
    EXPECT_EQ(stats.renderTextureBytes, 1024) << "render-texture bytes outlive a frame";
    EXPECT_EQ(stats.screenHeight, 64);
    device->BeginFrameStats();
    EXPECT_TRUE(stats.statsRunning);
    device->EndFrameStats();
    EXPECT_FALSE(stats.statsRunning);
    EXPECT_GE(stats.frameTime, 0.0f);

    // The 2.0 device answers both from the current target; an 8-bit back buffer maps to format 0.
    EXPECT_EQ(device->GetDefaultHDRRTFormat(), device->GetDefaultRTFormat());
    EXPECT_EQ(device->GetDefaultRTFormat(), 0);
    // The limit itself is still allowed and one more is refused; the first call tests the width
    // and the second the height.
    EXPECT_TRUE(device->IsRenderTargetSizeSupported(gGraphicsCaps.maxRenderTextureSize, 1, 0, 0));
    EXPECT_FALSE(device->IsRenderTargetSizeSupported(1, gGraphicsCaps.maxRenderTextureSize + 1, 0, 0));
}

TEST(GfxDevice, TextureIdentifiersAreNeverHandedOutTwiceAcrossThreads)
{
    host::SurfaceRequest request;
    request.width = request.height = 4;
    std::string error;
    auto surface = host::CreateGLSurface(request, error);
    ASSERT_NE(surface, nullptr) << error;
    testing::internal::CaptureStdout();
    GfxDeviceGLES20 device;
    testing::internal::GetCapturedStdout();
    const int kThreads = 4, kEach = 2000;
    // Sized before any thread starts and never resized afterwards. Each thread appends only to its
    // own inner vector, so the lists need no lock and CreateTextureID is the only contended call.
    std::vector<std::vector<TextureID>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&device, &made, t] {
            for (int i = 0; i < kEach; ++i)
                made[t].push_back(device.CreateTextureID());
        });
    // Every thread must have finished before its list is read below.
    for (std::thread& thread : threads)
        thread.join();
    // A set drops duplicates, so its size reaches 4 * 2000 = 8000 only if all identifiers differ.
    // It is also sorted, which makes its first element the smallest.
    std::set<TextureID> all;
    for (const auto& ids : made)
        all.insert(ids.begin(), ids.end());
    EXPECT_EQ(all.size(), size_t(kThreads * kEach));
    EXPECT_GE(*all.begin(), 1) << "identifiers start at 1; 0 is none";
}

TEST(GfxDevice, DepthFormatFollowsTheBitCount)
{
    struct Case
    {
        int bits, format;
    };
    // The cases sit on the edges: zero or fewer bits give 0, 1 to 16 give 1, and 17 already moves
    // up to 2.
    for (Case c : { Case { -8, 0 }, Case { 0, 0 }, Case { 1, 1 }, Case { 16, 1 }, Case { 17, 2 }, Case { 24, 2 } })
        EXPECT_EQ(DepthBufferFormatFromBits(c.bits), c.format) << c.bits;
}

TEST(GfxDevice, StartUpWithoutAFactoryOrWithAFailingOneMakesNoDevice)
{
    // Starting from the uninitialized value shows that InitializeGfxDevice itself sets gamma, even
    // though linear was requested and no device came out.
    SetActiveColorSpace(kUninitializedColorSpace);
    SetGfxDeviceFactory(nullptr);
    EXPECT_FALSE(InitializeGfxDevice(kLinearColorSpace));
    EXPECT_EQ(GetGfxDevicePtr(), nullptr);
    SetGfxDeviceFactory([]() -> GfxDevice* { return nullptr; });
    EXPECT_FALSE(InitializeGfxDevice(kLinearColorSpace));
    EXPECT_EQ(GetActiveColorSpace(), kGammaColorSpace) << "no linear rendering on these devices";
    // Leaves no factory behind for later tests.
    SetGfxDeviceFactory(nullptr);
}

TEST(GraphicsCaps, DriverVersionIsWhatFollowsTheVersionNumber)
{
    struct Case
    {
        const char* version;
        const char* driver;
    };
    // Both the "OpenGL ES" and "OpenGL ES-CM" prefixes count. The result is "n/a" when nothing
    // follows the number, when the version does not start with a digit, or when the prefix is
    // another one. Spaces inside the driver text survive, as in "Mesa 22.3.6".
    const Case cases[] = {
        { "OpenGL ES 2.0 IMGSGX543-63.14.2", "IMGSGX543-63.14.2" },
        { "OpenGL ES-CM 1.1 Apple", "Apple" },
        { "OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6" },
        { "OpenGL ES-CM 1.1", "n/a" },
        { "OpenGL ES 2.0", "n/a" },
        { "OpenGL ES x.0 driver", "n/a" },
        { "OpenGL 4.6 driver", "n/a" },
        { "Vulkan ES 2.0 driver", "n/a" },
        { "", "n/a" },
        { nullptr, "n/a" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriverVersionFromGLVersion(c.version), c.driver) << (c.version ? c.version : "(null)");
}

TEST(GraphicsCaps, VideoMemoryIsEstimatedFromSystemMemory)
{
    struct Case
    {
        int systemMB, videoMB;
    };
    // The results do not rise steadily with the input. 512, 1000 and 1 fit a sixteenth rounded
    // down (1000 / 16 = 62.5 gives 62), while 600 gives 256 and 24000 gives 8192, so one plain
    // division cannot replace the function.
    for (Case c :
         { Case { 512, 32 }, Case { 1000, 62 }, Case { 1, 0 }, Case { 600, 256 }, Case { 24000, 8192 }, Case { 0, 0 } })
        EXPECT_EQ(EstimateVideoMemoryMB(c.systemMB), c.videoMB) << c.systemMB;
}
