/*
 * Creates OpenGL ES surfaces and judges them by what the current context reports and by pixels
 * read back after drawing. GL calls here act on the context that CreateGLSurface makes current, so
 * the surface has to outlive them. The multisample test draws one triangle on the GPU and compares
 * each pixel with geometry worked out on the CPU: Coverage clips the pixel's square with ClipBy
 * and measures it with Area, while CentreInside gives the answer for a surface without samples.
 * Window surfaces are drawn to only when an environment variable asks for them.
 */
#include "Platform/Host/GLSurface.h"
#include "Platform/Host/MultisampleBuffers.h"
#include <GLES2/gl2.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

TEST(GLSurface, HeadlessSurfacesRenderWithTheFirstContextVersionThatWorks)
{
    struct Case
    {
        std::vector<int> apis;
        int expected;
    };
    // The versions are tried in the order given, so { 2, 1 } yields 2 where both work.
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
    // Row 15 exists only in the new shape, since the old surface had 8 rows. Reading outside a
    // surface gives undefined values, so green here shows that the storage really changed.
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
    // A zero width, a negative height, an empty version list and a version that does not exist
    // must each fail with a null surface and a message.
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
    // SDL takes its video driver from this variable, so an unknown name makes the window fail with
    // or without a display. It is removed at the end, or later windows in this process would fail
    // as well.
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
    // Either variable is enough on its own, and an empty value counts the same as one that is not
    // set.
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
    // The name is tried at the start, in the middle and at the end of the list. A longer name that
    // contains it, by suffix or by prefix, must not match, nor may a shorter one. A null list,
    // which glGetString returns on an error, means not found.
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
        // Spaces around both the list and the name turn a plain search into one for whole words,
        // independent of HasGLExtension, the function tested above.
        EXPECT_EQ(discard, std::string(" ").append(listed).append(" ").find(" GL_EXT_discard_framebuffer ") !=
                               std::string::npos);
        if (!discard)
            continue;
        glClearColor(0.0F, 1.0F, 0.0F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Only depth and stencil are given up, so the green cleared just before has to survive.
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
        // A channel of n bits has 2^n - 1 steps. For 0.27 in 5 bits that is 0.27 * 31 = 8.37,
        // stored as 8 and read back as 8 * 255 / 31, about 66; in 8 bits it is 69.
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
    // Each value reads back at least 2 apart in the two formats, more than the tolerance of 1, so
    // a surface that kept its old format would be noticed.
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
        // The texture is made once, before the formats change, and looked up after each change: a
        // context created anew would not know it. It has to be bound here because a name from
        // glGenTextures is no texture until its first bind.
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The first round asks for the format the surface was created with, which must succeed
        // too.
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
                // Starting at -1 keeps a query that writes nothing from passing as the 0 alpha
                // bits of RGB565.
                GLint size = -1;
                glGetIntegerv(names[channel], &size);
                EXPECT_EQ(size, bits[channel]) << "channel " << channel;
            }
            // Dithering may shift a colour from pixel to pixel in a 16-bit buffer, which would
            // spoil the comparison with ReadBackOf.
            glDisable(GL_DITHER);
            glViewport(0, 0, 8, 4);
            glClearColor(clear[0], clear[1], clear[2], 0.5f);
            glClear(GL_COLOR_BUFFER_BIT);
            unsigned char pixel[4] = {};
            glReadPixels(7, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(pixel[channel], ReadBackOf(clear[channel], bits[channel]), 1) << "channel " << channel;
            // An alpha of 0.5 is 127.5 in 8 bits and may be stored as 127 or 128, hence the
            // tolerance.
            EXPECT_NEAR(pixel[3], deep ? 128 : 255, 1) << "a buffer without alpha reads opaque";
            EXPECT_TRUE(glIsTexture(texture)) << "the context keeps its objects";
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

namespace
{
    struct Point
    {
        double x, y;
    };

    // The area of the convex polygon, by the shoelace formula.
    double Area(const std::vector<Point>& polygon)
    {
        double twice = 0;
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            const Point& a = polygon[i];
            const Point& b = polygon[(i + 1) % polygon.size()];
            // Each term is twice the signed area of the triangle formed by one edge and the
            // origin. The sum's sign depends on the winding, so it is dropped at the end.
            twice += a.x * b.y - b.x * a.y;
        }
        return std::fabs(twice) / 2;
    }

    // The part of the convex polygon on the side of the line a → b where x-y cross products are
    // not negative (Sutherland and Hodgman's step).
    std::vector<Point> ClipBy(const std::vector<Point>& polygon, Point a, Point b)
    {
        // Positive to the left of a → b, which is the inside for the edges of a counter-clockwise
        // triangle, and zero on the line itself.
        auto side = [&](Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        std::vector<Point> kept;
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            const Point p = polygon[i], q = polygon[(i + 1) % polygon.size()];
            const double sp = side(p), sq = side(q);
            if (sp >= 0)
                kept.push_back(p);
            // The edge crosses the line, so a new corner goes where the side value reaches zero:
            // with sp = 1 and sq = -3 that is 1/4 of the way from p to q. The signs differ here,
            // so sp - sq cannot be zero. A corner exactly on the line may be added twice, which
            // adds nothing to the area.
            if ((sp >= 0) != (sq >= 0))
                kept.push_back({ p.x + (q.x - p.x) * sp / (sp - sq), p.y + (q.y - p.y) * sp / (sp - sq) });
        }
        return kept;
    }

    // The share of pixel (x, y) the counter-clockwise triangle covers.
    double Coverage(const Point (&triangle)[3], int x, int y)
    {
        std::vector<Point> pixel = {
            { double(x), double(y) }, { x + 1.0, double(y) }, { x + 1.0, y + 1.0 }, { double(x), y + 1.0 }
        };
        // The unit square is cut by the three edges in turn, and what is left is the part inside
        // the triangle. Its area runs from 0 to 1, the square's own area being 1. Fewer than three
        // corners enclose nothing.
        for (int i = 0; i < 3 && !pixel.empty(); ++i)
            pixel = ClipBy(pixel, triangle[i], triangle[(i + 1) % 3]);
        return pixel.size() < 3 ? 0.0 : Area(pixel);
    }

    // Whether the pixel's centre lies inside the counter-clockwise triangle (none lies on an edge).
    bool CentreInside(const Point (&triangle)[3], int x, int y)
    {
        const Point centre = { x + 0.5, y + 0.5 };
        for (int i = 0; i < 3; ++i)
        {
            const Point a = triangle[i], b = triangle[(i + 1) % 3];
            // The same side test as in ClipBy: a centre to the right of one edge is outside.
            if ((b.x - a.x) * (centre.y - a.y) - (b.y - a.y) * (centre.x - a.x) < 0)
                return false;
        }
        return true;
    }

    GLuint Compile(GLenum kind, const char* source)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    // Draws the triangle, given in pixels, in white over black into the bound framebuffer.
    void DrawWhiteTriangle(const Point (&triangle)[3], int width, int height)
    {
        const GLuint program = glCreateProgram();
        glAttachShader(program,
                       Compile(GL_VERTEX_SHADER, "attribute vec2 p; uniform vec2 size;"
                                                 "void main() { gl_Position = vec4(p / size * 2.0 - 1.0, 0, 1); }"));
        glAttachShader(program, Compile(GL_FRAGMENT_SHADER, "void main() { gl_FragColor = vec4(1); }"));
        // The attribute's place has to be fixed before linking, since a later binding has no
        // effect until the next link.
        glBindAttribLocation(program, 0, "p");
        glLinkProgram(program);
        glUseProgram(program);
        // Uniforms go to the program in use, so this must follow glUseProgram. The shader maps
        // pixels to clip space: with a width of 40, x = 0 becomes -1 and x = 40 becomes 1.
        glUniform2f(glGetUniformLocation(program, "size"), float(width), float(height));
        const float vertices[] = { float(triangle[0].x), float(triangle[0].y), float(triangle[1].x),
                                   float(triangle[1].y), float(triangle[2].x), float(triangle[2].y) };
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnableVertexAttribArray(0);
        // The pointer leads to the local array, which must live until the draw call. It is read as
        // an address only while no buffer is bound to GL_ARRAY_BUFFER.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, vertices);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisableVertexAttribArray(0);
        // A program in use is only marked for deletion, so it is released first.
        glUseProgram(0);
        glDeleteProgram(program);
    }
}

TEST(MultisampleBuffers, ResolvedEdgesShowTheGeometrysCoverageAndPlainSurfacesKeepHardEdges)
{
    struct Case
    {
        host::SurfaceMode mode;
        host::ColourFormat format;
        int samples; // 0 draws straight into the plain surface
    };
    // The corners below run counter-clockwise, as Coverage and CentreInside require; in the other
    // order the clipping would keep nothing of the inside.
    const int width = 40, height = 24;
    // Edges of three slopes, no pixel centre on any.
    const Point triangle[3] = { { 3.0, 2.5 }, { 36.75, 9.25 }, { 11.25, 21.75 } };
    std::vector<Case> cases;
    // Pbuffers, and windows too in the run under Xvfb that asks for them.
    const bool windows = getenv("ZIRUZ_TEST_WINDOWS") != nullptr;
    // A run that asks for windows but has no display fails here instead of quietly testing less.
    if (windows)
        ASSERT_TRUE(host::HasDisplay());
    for (host::SurfaceMode mode : { host::kHeadlessSurface, host::kWindowSurface })
        if (mode == host::kHeadlessSurface || windows)
            for (const Case& c : { Case { mode, host::kColourRGBA8, 0 }, Case { mode, host::kColourRGBA8, 4 },
                                   Case { mode, host::kColourRGBA8, 2 }, Case { mode, host::kColourRGB565, 4 } })
                cases.push_back(c);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", format " << c.format << ", samples " << c.samples);
        host::SurfaceRequest request;
        request.mode = c.mode;
        request.width = width;
        request.height = height;
        request.colourFormat = c.format;
        std::string error;
        std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
        ASSERT_NE(surface, nullptr) << error;
        ASSERT_EQ(surface->GetWidth(), width);
        ASSERT_EQ(surface->GetHeight(), height);
        // A window of a deeper display keeps its depth.
        const host::ColourFormat format = surface->GetColourFormat();
        const int most = host::QueryMaxSamples();
        ASSERT_GE(most, 4) << "llvmpipe's OpenGL ES 3 blits multisampled buffers";
        glDisable(GL_DITHER);

        host::MultisampleBuffers buffers;
        if (c.samples > 0)
        {
            // Create leaves its framebuffer bound, as the query below confirms, so
            // DrawWhiteTriangle draws into the samples without binding anything.
            ASSERT_TRUE(buffers.Create(c.samples, format, true, width, height));
            GLint bound = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            EXPECT_EQ(GLuint(bound), buffers.GetFramebuffer());
            EXPECT_GE(buffers.GetSamples(), c.samples) << "the driver rounds up to a count it has";
        }
        DrawWhiteTriangle(triangle, width, height);
        if (c.samples > 0)
        {
            // The samples are resolved first and dropped afterwards; the other order could lose
            // the picture before it was copied. The resolve also has to come before the read
            // below, because glReadPixels fails on a multisampled framebuffer.
            buffers.Resolve();
            buffers.Discard();
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        std::vector<uint8_t> pixels(width * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

        // A pixel of several samples shows the share of them inside, within a sample of the area;
        // a plain pixel is lit by its centre alone.
        const int samples = buffers.GetSamples();
        // RGB565 has 31 steps of red, about 8.2 apart, so its stored value may be that much
        // further off. With 4 samples the tolerance is 255 / 4 + 8.2, about 72, against about 65
        // for RGBA8.
        const double step = format == host::kColourRGB565 ? 255.0 / 31 : 1.0;
        int partial = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const double area = Coverage(triangle, x, y);
                // Red stands for the whole pixel, since white over black changes the three colours
                // alike.
                const int red = pixels[(y * width + x) * 4];
                if (samples == 0)
                    EXPECT_EQ(red, CentreInside(triangle, x, y) ? 255 : 0) << x << ", " << y;
                else
                {
                    EXPECT_NEAR(red, 255 * area, 255.0 / samples + step) << x << ", " << y;
                    // Counts pixels that are neither black nor full red; hard edges would leave
                    // this at 0.
                    partial += red > 0 && red < 255;
                }
            }
        if (samples > 0)
            EXPECT_GT(partial, 40) << "the edges are smoothed";
        // The buffers go while their context is still current, before the surface is destroyed at
        // the end of the round, and the error check after it covers their removal.
        buffers.Destroy();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST(MultisampleBuffers, ContextsWithoutTheBlitOfferNoSamples)
{
    host::SurfaceRequest request;
    request.width = request.height = 8;
    // Only version 1 is offered, so the context cannot be a later one that has the blit.
    request.apis = { 1 };
    std::string error;
    std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
    ASSERT_NE(surface, nullptr) << error;
    EXPECT_EQ(host::QueryMaxSamples(), 0) << "OpenGL ES 1.1";
}
