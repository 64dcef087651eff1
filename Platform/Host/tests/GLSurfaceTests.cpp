#include "Platform/Host/GLSurface.h"
#include <GLES2/gl2.h>
#include <cmath>
#include <gtest/gtest.h>

TEST(GLSurface, HeadlessSurfacesRenderWithTheFirstContextVersionThatWorks)
{
    struct Case
    {
        std::vector<int> apis;
        int expected;
    };
    for (const Case& c : { Case { { 2, 1 }, 2 }, Case { { 1 }, 1 } })
    {
        host::SurfaceRequest request;
        request.width = 48;
        request.height = 32;
        request.apis = c.apis;
        std::string error;
        std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
        ASSERT_NE(surface, nullptr) << error;
        EXPECT_EQ(surface->GetAPI(), c.expected);
        EXPECT_TRUE(surface->IsCurrent());
        EXPECT_EQ(surface->GetWidth(), 48);
        EXPECT_EQ(surface->GetHeight(), 32);
    }
}

TEST(GLSurface, AResizedHeadlessSurfaceRendersAtItsNewSize)
{
    host::SurfaceRequest request;
    request.width = 16;
    request.height = 8;
    std::string error;
    std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
    ASSERT_NE(surface, nullptr) << error;
    ASSERT_TRUE(surface->Resize(8, 16));
    EXPECT_EQ(surface->GetWidth(), 8);
    EXPECT_EQ(surface->GetHeight(), 16);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, 8, 16);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(7, 15, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255) << "the top corner of the new shape is there";
    EXPECT_LT(pixel[0], 8);
}

TEST(GLSurface, RefusesAnEmptySizeOrNoContextVersion)
{
    struct Case
    {
        int width, height;
        std::vector<int> apis;
    };
    for (const Case& c : { Case { 0, 10, { 2 } }, Case { 10, -1, { 2 } }, Case { 10, 10, {} }, Case { 10, 10, { 7 } } })
    {
        host::SurfaceRequest request;
        request.width = c.width;
        request.height = c.height;
        request.apis = c.apis;
        std::string error;
        EXPECT_EQ(host::CreateGLSurface(request, error), nullptr) << c.width << " x " << c.height;
        EXPECT_FALSE(error.empty());
    }
}

TEST(GLSurface, AWindowTheWindowSystemRefusesFailsWithTheReason)
{
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    host::SurfaceRequest request;
    request.mode = host::kWindowSurface;
    request.width = request.height = 16;
    std::string error;
    EXPECT_EQ(host::CreateGLSurface(request, error), nullptr);
    EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;
    unsetenv("SDL_VIDEODRIVER");
}

TEST(GLSurface, ADisplayIsKnownByTheEnvironment)
{
    struct Case
    {
        const char* x11;
        const char* wayland;
        bool hasDisplay;
    };
    for (const Case& c : { Case { ":0", nullptr, true }, Case { nullptr, "wayland-0", true }, Case { "", "", false },
                           Case { nullptr, nullptr, false } })
    {
        c.x11 ? setenv("DISPLAY", c.x11, 1) : unsetenv("DISPLAY");
        c.wayland ? setenv("WAYLAND_DISPLAY", c.wayland, 1) : unsetenv("WAYLAND_DISPLAY");
        EXPECT_EQ(host::HasDisplay(), c.hasDisplay) << (c.x11 ? c.x11 : "-") << " " << (c.wayland ? c.wayland : "-");
    }
}

TEST(GLSurface, ExtensionsAreNamedAsWholeWords)
{
    const struct
    {
        const char* list;
        bool found;
    } cases[] = {
        { "GL_EXT_discard_framebuffer", true },
        { "GL_OES_depth24 GL_EXT_discard_framebuffer GL_OES_rgb8_rgba8", true },
        { "GL_OES_depth24 GL_EXT_discard_framebuffer", true },
        { "GL_EXT_discard_framebuffer2 GL_XGL_EXT_discard_framebuffer", false },
        { "GL_EXT_discard", false },
        { "", false },
        { nullptr, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::HasGLExtension(c.list, "GL_EXT_discard_framebuffer"), c.found) << (c.list ? c.list : "null");
}

TEST(GLSurface, TheDiscardIsOfferedAsTheDriverListsItAndKeepsTheColour)
{
    for (int api : { 2, 1 })
    {
        SCOPED_TRACE(api);
        host::SurfaceRequest request;
        request.width = 16;
        request.height = 16;
        request.apis = { api };
        std::string error;
        std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
        ASSERT_NE(surface, nullptr) << error;
        const char* listed = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        ASSERT_NE(listed, nullptr);
        const bool discard = host::QueryGLDiscardSupport();
        EXPECT_EQ(discard, std::string(" ").append(listed).append(" ").find(" GL_EXT_discard_framebuffer ") !=
                               std::string::npos);
        if (!discard)
            continue;
        glClearColor(0.0F, 1.0F, 0.0F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        host::DiscardDepthAndStencil();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        uint8_t pixel[4] = {};
        glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[1], 255);
        EXPECT_EQ(pixel[0], 0);
    }
}

namespace
{
    // What a channel cleared to the value reads back as from a buffer of that many bits.
    int ReadBackOf(float value, int bits)
    {
        const int top = (1 << bits) - 1;
        return int(std::lround(std::lround(value * top) * 255.0 / top));
    }
}

TEST(GLSurface, HeadlessSurfacesTakeTheColourFormatAskedAndChangeItInPlace)
{
    struct Case
    {
        int api;
        host::ColourFormat first, second;
    };
    const float clear[3] = { 0.27f, 0.815f, 0.635f };
    for (const Case& c :
         { Case { 2, host::kColourRGB565, host::kColourRGBA8 }, Case { 2, host::kColourRGBA8, host::kColourRGB565 },
           Case { 1, host::kColourRGB565, host::kColourRGBA8 } })
    {
        host::SurfaceRequest request;
        request.width = 8;
        request.height = 4;
        request.apis = { c.api };
        request.colourFormat = c.first;
        std::string error;
        std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
        ASSERT_NE(surface, nullptr) << error;
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        for (host::ColourFormat format : { c.first, c.second })
        {
            SCOPED_TRACE(testing::Message() << "api " << c.api << ", format " << format);
            ASSERT_TRUE(surface->SetColourFormat(format));
            EXPECT_EQ(surface->GetColourFormat(), format);
            EXPECT_EQ(surface->GetWidth(), 8);
            const bool deep = format == host::kColourRGBA8;
            const int bits[4] = { deep ? 8 : 5, deep ? 8 : 6, deep ? 8 : 5, deep ? 8 : 0 };
            const GLenum names[4] = { GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS };
            for (int channel = 0; channel < 4; ++channel)
            {
                GLint size = -1;
                glGetIntegerv(names[channel], &size);
                EXPECT_EQ(size, bits[channel]) << "channel " << channel;
            }
            glDisable(GL_DITHER);
            glViewport(0, 0, 8, 4);
            glClearColor(clear[0], clear[1], clear[2], 0.5f);
            glClear(GL_COLOR_BUFFER_BIT);
            unsigned char pixel[4] = {};
            glReadPixels(7, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(pixel[channel], ReadBackOf(clear[channel], bits[channel]), 1) << "channel " << channel;
            EXPECT_NEAR(pixel[3], deep ? 128 : 255, 1) << "a buffer without alpha reads opaque";
            EXPECT_TRUE(glIsTexture(texture)) << "the context keeps its objects";
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}
