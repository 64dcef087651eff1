// The OpenGL ES 1.1 capability probe on a real 1.1 context, and its tables.
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/TestSupport/GLES20Device/GLES11DeviceFixture.h"
#include "Runtime/Utilities/GLExtensions.h"
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <GLES2/gl2ext.h>

// Compares gGraphicsCaps, filled while the fixture's device started, with fresh queries on the
// same context. Values that depend on the driver are computed again here, and those fixed for a
// 1.1 device are written out as constants.
TEST_F(GLES11DeviceFixture, ProbesTheCapabilitiesOfTheRealContext)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    EXPECT_EQ(caps.rendererString, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(caps.versionString.rfind("OpenGL ES-CM 1.1", 0), 0u) << caps.versionString;
    EXPECT_NE(m_Console.find("Creating OpenGLES1.x graphics device\n"), std::string::npos);
    EXPECT_EQ(m_Device->GetRenderer(), kGfxRendererOpenGLES);
    EXPECT_FALSE(m_Device->NeedsFrameForStandaloneRender());
    EXPECT_EQ(caps.shaderCaps, 6) << "cameras draw vertex lit";
    EXPECT_EQ(caps.maxLights, 8);
    EXPECT_EQ(caps.maxTexImageUnits, 0);
    EXPECT_EQ(caps.maxTexCoords, 2);
    GLint units = 0, textureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    // Goes through the same clamp that has its own table test below, so this line checks that the
    // probe applies it and not the clamp's arithmetic.
    EXPECT_EQ(caps.maxTexUnits, FixedFunctionTexUnits(units));
    EXPECT_EQ(caps.maxTextureSize, textureSize);
    EXPECT_EQ(caps.maxCubeMapSize, 0);
    EXPECT_FALSE(caps.hasVertexPrograms || caps.hasFragmentPrograms || caps.hasCubeMaps || caps.hasForwardRendering);
    EXPECT_TRUE(caps.hasBlendSquare && caps.hasRenderToTexture);
    EXPECT_FALSE(caps.renderLoopFlag || caps.skinningFlag || caps.noDepthBufferFromTexture ||
                 caps.disableBatchingOfFlaggedPasses || caps.gles20HasGLSL);

    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    auto listed = [&extensions](const char* name) { return HasWordInList(extensions.c_str(), name); };
    EXPECT_EQ(caps.npotRT, NpotLevelFromExtensions(extensions.c_str()));
    // Deliberately one-way: the flag may be false although the extension is listed, but it may not
    // be true without the listing.
    EXPECT_TRUE(!caps.glesHasVertexArrayObject || listed("GL_OES_vertex_array_object"))
        << "only a listed extension, and only when its objects really work";
    EXPECT_EQ(caps.glesHasDepth24, listed("GL_OES_depth24"));
    // A listed compressed format counts only when plain GL takes a block of it (Mesa's 1.1 lists DXT1
    // and refuses it).
    auto accepted = [](GLenum internalFormat, GLsizei bytes) {
        // A temporary texture takes the trial upload. Deleting it while it is bound also returns
        // the 2D binding to 0, so each call leaves that binding clean for the next.
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // Sixteen zero bytes serve both formats: a 4 x 4 block takes 8 bytes in DXT1 and 16 in
        // DXT5, and the caller passes the size that fits.
        const uint8_t block[16] = {};
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 4, 4, 0, bytes, block);
        // Reading the error also clears it, so a refused format does not show up in the final
        // glGetError check of the test.
        const bool taken = glGetError() == GL_NO_ERROR;
        glDeleteTextures(1, &name);
        return taken;
    };
    // The upload is tried only if one of the two names is listed, because && stops at a false left
    // side.
    EXPECT_EQ(caps.supportsTextureFormat[10],
              (listed("GL_EXT_texture_compression_s3tc") || listed("GL_EXT_texture_compression_dxt1")) &&
                  accepted(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 8));
    EXPECT_EQ(caps.supportsTextureFormat[12],
              listed("GL_EXT_texture_compression_s3tc") && accepted(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16));
    EXPECT_EQ(caps.supportsTextureFormat[34], listed("GL_OES_compressed_ETC1_RGB8_texture"));
    EXPECT_EQ(caps.supportsTextureFormat[37],
              listed("GL_EXT_texture_format_BGRA8888") || listed("GL_APPLE_texture_format_BGRA8888"));
    EXPECT_FALSE(caps.supportsTextureFormat[5] || caps.supportsTextureFormat[8] || caps.supportsTextureFormat[9]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[0]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[4]) << "llvmpipe renders into RGB565";
    EXPECT_FALSE(caps.supportsRenderTextureFormat[1] || caps.supportsRenderTextureFormat[3]);
    EXPECT_FALSE(caps.glesIsPowerVR || caps.glesIsMali) << "llvmpipe is neither";

    // A start value of -1 keeps a query that wrote nothing from looking like binding 0.
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &framebuffer);
    EXPECT_EQ(framebuffer, 0) << "the format probes put the bindings back";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GraphicsCapsGLES11, NonPowerOfTwoSupportFollowsTheStrongestExtension)
{
    struct Case
    {
        const char* extensions;
        int level;
    };
    // The highest level wins whatever the order: the fourth row lists the level 1 name first and
    // still gives 2, the fifth lists it last with the same result. Names must match whole, so the
    // "_extra" row gives 0, as does a null list.
    const Case cases[] = {
        { "GL_OES_depth24 GL_EXT_blend_minmax", 0 },
        { "GL_APPLE_texture_2D_limited_npot", 1 },
        { "GL_OES_depth24 GL_IMG_texture_npot", 1 },
        { "GL_IMG_texture_npot GL_OES_texture_npot", 2 },
        { "GL_ARB_texture_non_power_of_two GL_APPLE_texture_2D_limited_npot", 2 },
        { "GL_OES_texture_npot_extra", 0 },
        { nullptr, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(NpotLevelFromExtensions(c.extensions), c.level) << (c.extensions ? c.extensions : "(none)");
}

TEST(GraphicsCapsGLES11, FixedFunctionUnitsStayWithinOneToEight)
{
    // The reported count is clamped at both ends: 0 and -3 become 1, 2 and 8 pass unchanged, and
    // 16 becomes 8.
    for (const auto& [reported, used] :
         { std::pair { 0, 1 }, std::pair { -3, 1 }, std::pair { 2, 2 }, std::pair { 8, 8 }, std::pair { 16, 8 } })
        EXPECT_EQ(FixedFunctionTexUnits(reported), used) << reported;
}
