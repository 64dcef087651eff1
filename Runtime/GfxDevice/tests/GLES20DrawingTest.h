#pragma once
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include <GLES2/gl2.h>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A headless 2.0 context of kSurfaceSize x kSurfaceSize pixels with the device made on it, and a
// small program that draws clip-space positions (attribute 0) in their vertex colour (attribute 1)
// or, with textured set, in the texture of unit 0 at coordinates 0 (attribute 3). The capabilities
// are put back after each test, so a test may take one away to reach a fall-back path.
class GLES20DrawingTest : public testing::Test
{
public:
    static constexpr int kSurfaceSize = 32;
    typedef std::array<int, 4> RGBA;

protected:
    void SetUp() override
    {
        ASSERT_NE(GetSurface(), nullptr);
        testing::internal::CaptureStdout();
        m_Device.reset(CreateGfxDeviceGLES20());
        testing::internal::GetCapturedStdout();
        ASSERT_NE(m_Device, nullptr);
        m_SavedCaps = gGraphicsCaps;
        m_Program = MakeProgram();
        ASSERT_NE(m_Program, 0u);
        glUseProgram(m_Program);
        UseTexture(false);
        glViewport(0, 0, kSurfaceSize, kSurfaceSize);
    }

    void TearDown() override
    {
        gGraphicsCaps = m_SavedCaps;
        glDeleteProgram(m_Program);
        m_Device.reset();
    }

    void UseTexture(bool textured)
    {
        glUniform1f(glGetUniformLocation(m_Program, "u_Textured"), textured ? 1.0f : 0.0f);
    }

    void ClearTo(float r, float g, float b, float a)
    {
        const float color[4] = { r, g, b, a };
        m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
    }

    static RGBA ReadPixel(int x, int y)
    {
        uint8_t pixel[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return { pixel[0], pixel[1], pixel[2], pixel[3] };
    }

    // Within tolerance in every channel, as llvmpipe rounds.
    static testing::AssertionResult Near(const RGBA& actual, const RGBA& expected, int tolerance = 2)
    {
        for (int i = 0; i < 4; ++i)
            if (std::abs(actual[i] - expected[i]) > tolerance)
                return testing::AssertionFailure() << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                   << ", " << actual[3] << "), expected (" << expected[0] << ", "
                                                   << expected[1] << ", " << expected[2] << ", " << expected[3] << ")";
        return testing::AssertionSuccess();
    }

    std::unique_ptr<GfxDevice> m_Device;
    GraphicsCaps m_SavedCaps;
    GLuint m_Program = 0;

private:
    // One context for the program, never destroyed: making one costs most of a second on
    // llvmpipe, and unloading the driver would hide its own caches' owners from the leak check.
    static host::GLSurface* GetSurface()
    {
        static host::GLSurface* s_Surface = [] {
            host::SurfaceRequest request;
            request.width = kSurfaceSize;
            request.height = kSurfaceSize;
            request.apis = { 2 };
            std::string error;
            std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
            EXPECT_NE(surface, nullptr) << error;
            return surface.release();
        }();
        return s_Surface;
    }

    static GLuint Compile(GLenum type, const char* text)
    {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        EXPECT_TRUE(compiled);
        return shader;
    }

    static GLuint MakeProgram()
    {
        const char* vertex = "#version 100\n"
                             "attribute vec4 a_Position;\n"
                             "attribute vec4 a_Color;\n"
                             "attribute vec2 a_TexCoord;\n"
                             "varying vec4 v_Color;\n"
                             "varying vec2 v_TexCoord;\n"
                             "void main() { gl_Position = a_Position; v_Color = a_Color; v_TexCoord = a_TexCoord; }\n";
        const char* fragment = "#version 100\n"
                               "precision mediump float;\n"
                               "uniform sampler2D u_Texture;\n"
                               "uniform float u_Textured;\n"
                               "varying vec4 v_Color;\n"
                               "varying vec2 v_TexCoord;\n"
                               "void main() { gl_FragColor = mix(v_Color, texture2D(u_Texture, v_TexCoord), "
                               "u_Textured); }\n";
        GLuint program = glCreateProgram();
        GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
        GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "a_Position");
        glBindAttribLocation(program, 1, "a_Color");
        glBindAttribLocation(program, 3, "a_TexCoord");
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        return linked ? program : 0;
    }
};
