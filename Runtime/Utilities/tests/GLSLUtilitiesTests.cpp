/*
 * Checks the text patching that adds fog to a pair of GLSL shaders, along with the helpers that
 * find statements, recognise array uniforms and raise precision qualifiers. Most tests compare the
 * patched source text exactly, so spacing and line breaks matter. The last one compiles and links
 * patched programs with a real OpenGL ES 2 driver, which shows that the text is also valid GLSL;
 * it is skipped where no context can be made.
 */
#include "Runtime/Utilities/GLSLUtilities.h"
#include "Platform/Host/LibraryResidency.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

namespace
{
    const char kVertex[] = "attribute vec4 pos;\n"
                           "uniform mat4 mvp;\n"
                           "void main() {\n"
                           "  gl_Position = mvp * pos;\n"
                           "}\n";
    const char kFragment[] = "uniform lowp vec4 tint;\n"
                             "void main() {\n"
                             "  gl_FragColor = tint;\n"
                             "}\n";

    // Both sources after patching, and whether the patch reported success.
    struct Patched
    {
        std::string vertex, fragment;
        bool ok;
    };

    // The patch edits its strings in place, so each call works on fresh copies of the literals.
    Patched Patch(const char* vertex, const char* fragment, int mode)
    {
        Patched p { vertex, fragment, false };
        p.ok = PatchGLSLFog(p.vertex, p.fragment, mode);
        return p;
    }
}

TEST(GLSLFog, PatchesBothProgramsAroundTheFirstStatements)
{
    const Patched p = Patch(kVertex, kFragment, 1);
    ASSERT_TRUE(p.ok);
    // The declarations go to the very top, before the shader's own. The fog factor is computed
    // behind the assignment of gl_Position because it reads gl_Position.z. Mode 1 is linear in
    // depth: z scales it and w is the offset, clamped to 0..1.
    EXPECT_EQ("uniform highp vec4 _ziruz_FogParams;\nvarying lowp float _ziruz_FogVar;\n"
              "attribute vec4 pos;\nuniform mat4 mvp;\nvoid main() {\n  gl_Position = mvp * pos;\n"
              "  _ziruz_FogVar = clamp (_ziruz_FogParams.z * gl_Position.z + _ziruz_FogParams.w, 0.0, 1.0);\n"
              "}\n",
              p.vertex);
    // The declaration goes right after the brace and the whitespace behind it.
    EXPECT_EQ("uniform lowp vec4 _ziruz_FogColor;\nvarying lowp float _ziruz_FogVar;\n"
              "uniform lowp vec4 tint;\nvoid main() {\n  lowp vec4 _patchFragColor;\n_patchFragColor = tint;\n"
              "  _patchFragColor.rgb = mix (_ziruz_FogColor.rgb, _patchFragColor.rgb, _ziruz_FogVar); "
              "gl_FragColor = _patchFragColor;\n}\n",
              p.fragment);
}

TEST(GLSLFog, VertexFogByMode)
{
    struct Case
    {
        int mode;
        const char* code;
    };
    // Mode 2 falls off exponentially: with y = 0.5 and depth 2 the product is 1 and the factor
    // 2^-1 = 0.5. Mode 3 squares the product first: with x = 0.5 and depth 4 it is 2, squared 4,
    // and the factor 2^-4 = 0.0625. For mode 7 no fog statement is added, yet the patch still
    // succeeds.
    const Case cases[] = {
        { 2, "  float _patchFog = _ziruz_FogParams.y * gl_Position.z;\n"
             "  _ziruz_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n}" },
        { 3, "  float _patchFog = _ziruz_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n"
             "  _ziruz_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n}" },
        { 7, "  gl_Position = mvp * pos;\n}" },
    };
    for (const Case& c : cases)
    {
        const Patched p = Patch(kVertex, kFragment, c.mode);
        ASSERT_TRUE(p.ok);
        EXPECT_NE(std::string::npos, p.vertex.find(c.code)) << c.mode << "\n" << p.vertex;
    }
}

// Every write reaches the output and the fog is mixed in once, behind the last: a shader that writes
// the colour and then its alpha alone keeps its alpha.
TEST(GLSLFog, TheFogMixFollowsTheLastWrite)
{
    struct Case
    {
        const char* body;
        const char* patched;
    };
    // The shader works on a local copy of the colour because later statements may read it back, as
    // *= does. The copy is declared right before the first write, not at the top of main, so k
    // stays ahead of it. In the second case the braces of the if block must not be taken for the
    // end of main.
    const Case cases[] = {
        { "  lowp float k = 0.5;\n  gl_FragColor = a;\n  gl_FragColor *= k;\n",
          "  lowp float k = 0.5;\n  lowp vec4 _patchFragColor;\n_patchFragColor = a;\n  _patchFragColor *= k;\n"
          "  _patchFragColor.rgb = mix (_ziruz_FogColor.rgb, _patchFragColor.rgb, _ziruz_FogVar); "
          "gl_FragColor = _patchFragColor;\n}" },
        { "  gl_FragColor.rgb = a.rgb;\n  if (a.a > 0.5) { a.a = 1.0; }\n  gl_FragColor.a = a.a;\n",
          "  lowp vec4 _patchFragColor;\n_patchFragColor.rgb = a.rgb;\n  if (a.a > 0.5) { a.a = 1.0; }\n"
          "  _patchFragColor.a = a.a;\n  _patchFragColor.rgb = mix (_ziruz_FogColor.rgb, _patchFragColor.rgb, "
          "_ziruz_FogVar); gl_FragColor = _patchFragColor;\n}" },
    };
    for (const Case& c : cases)
    {
        const std::string fragment = std::string("uniform lowp vec4 a;\nvoid main() {\n") + c.body + "}\n";
        const Patched p = Patch(kVertex, fragment.c_str(), 1);
        ASSERT_TRUE(p.ok);
        EXPECT_NE(std::string::npos, p.fragment.find(std::string("void main() {\n") + c.patched)) << p.fragment;
        // The first hit is the final assignment that the patch adds; a second would mean that a
        // write of the shader's own was not redirected.
        const size_t write = p.fragment.find("gl_FragColor");
        EXPECT_EQ(std::string::npos, p.fragment.find("gl_FragColor", write + 1)) << "one write of the output";
    }
}

TEST(GLSLFog, FragDataZeroIsTheOutputWhenUsed)
{
    // The whole of gl_FragData[0], index included, is replaced by the local copy and also receives
    // the final colour. With main on a single line there is a space instead of a line break behind
    // the brace.
    const Patched p = Patch(kVertex, "void main() { gl_FragData[0] = vec4(1.0); }", 2);
    ASSERT_TRUE(p.ok);
    EXPECT_NE(std::string::npos, p.fragment.find("{ lowp vec4 _patchFragColor;\n_patchFragColor = vec4(1.0);  "
                                                 "_patchFragColor.rgb = mix"));
    EXPECT_NE(std::string::npos, p.fragment.find("gl_FragData[0] = _patchFragColor;\n }"));
}

TEST(GLSLFog, MissingAnchorsFail)
{
    // Each pair spoils one anchor: first no gl_Position, then an assignment of it without a
    // semicolon, so that no end of the statement is found. The other two do the same to the
    // fragment colour.
    EXPECT_FALSE(Patch("void main() { }", kFragment, 1).ok);
    EXPECT_FALSE(Patch("void main() { gl_Position = vec4(0.0) }", kFragment, 1).ok);
    EXPECT_FALSE(Patch(kVertex, "void main() { }", 1).ok);
    EXPECT_FALSE(Patch(kVertex, "void main() { gl_FragColor = vec4(1.0) }", 1).ok);
}

TEST(GLSLFog, SkipToNextStatement)
{
    const std::string text = "a = 1;\r\n\nb = 2; c";
    size_t pos = 0;
    ASSERT_TRUE(SkipToNextStatement(text, pos));
    // The first semicolon is at 5 and the line breaks \r\n\n fill 6 to 8, so the next statement
    // starts at 9.
    EXPECT_EQ(9u, pos);
    ASSERT_TRUE(SkipToNextStatement(text, pos));
    // The semicolon is at 14. Only line breaks are skipped, so the position stays on the space at
    // 15, not on the c at 16.
    EXPECT_EQ(15u, pos);
    EXPECT_FALSE(SkipToNextStatement(text, pos));
    // No semicolon follows, so the call fails and must leave the position as it was.
    EXPECT_EQ(15u, pos);
}

TEST(GLSLFog, IsArrayUniformName)
{
    struct Case
    {
        const char* name;
        int size;
        bool result, flag;
    };
    // A name counts as an array if it ends in [0] or its size is above 1; the flag tells only of
    // the suffix, so bones with size 4 is an array without it. A bare [0] has no name in front and
    // is neither.
    const Case cases[] = { { "light[0]", 1, true, true },
                           { "color", 1, false, false },
                           { "bones", 4, true, false },
                           { "[0]", 1, false, false },
                           { "m[0]", 1, true, true } };
    for (const Case& c : cases)
    {
        // Starts as the opposite of what is expected, so a call that never writes the flag fails.
        bool flag = !c.flag;
        EXPECT_EQ(c.result, IsArrayUniformName(c.name, static_cast<int>(strlen(c.name)), c.size, &flag)) << c.name;
        EXPECT_EQ(c.flag, flag) << c.name;
    }
}

namespace
{
    // A GLES2 context on Mesa's surfaceless platform, or none when this machine cannot give one.
    class GLES2Context
    {
    public:
        // Builds the context step by step and returns at the first step that fails. m_Current
        // stays false then, and the destructor releases whatever had been made up to that point.
        GLES2Context()
        {
            auto getPlatformDisplay =
                reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
            // The function belongs to an EGL extension and is looked up at run time, so it may be
            // absent.
            if (getPlatformDisplay == nullptr)
                return;
            m_Display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (m_Display == EGL_NO_DISPLAY || !eglInitialize(m_Display, nullptr, nullptr))
            {
                // Marks the display as unusable, so the destructor does not terminate one that was
                // never initialised.
                m_Display = EGL_NO_DISPLAY;
                return;
            }
            host::KeepLoadedLibrariesResident();
            const EGLint configAttributes[] = { EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                                EGL_OPENGL_ES2_BIT, EGL_NONE };
            EGLConfig config;
            EGLint count = 0;
            // eglChooseConfig also succeeds when nothing matches; without the test of count,
            // config would be used uninitialised.
            if (!eglChooseConfig(m_Display, configAttributes, &config, 1, &count) || count == 0 ||
                !eglBindAPI(EGL_OPENGL_ES_API))
                return;
            const EGLint contextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE };
            m_Context = eglCreateContext(m_Display, config, EGL_NO_CONTEXT, contextAttributes);
            // One pixel is enough: the surface only serves to make the context current, and
            // nothing is drawn.
            const EGLint surfaceAttributes[] = { EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE };
            m_Surface = eglCreatePbufferSurface(m_Display, config, surfaceAttributes);
            m_Current = m_Context != EGL_NO_CONTEXT && m_Surface != EGL_NO_SURFACE &&
                        eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context);
        }
        ~GLES2Context()
        {
            if (m_Display == EGL_NO_DISPLAY)
                return;
            // Unbinds first, because EGL puts off destroying a surface or context while it is
            // current.
            eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (m_Surface != EGL_NO_SURFACE)
                eglDestroySurface(m_Display, m_Surface);
            if (m_Context != EGL_NO_CONTEXT)
                eglDestroyContext(m_Display, m_Context);
            eglTerminate(m_Display);
            eglReleaseThread();
        }
        bool IsCurrent() const { return m_Current; }

    private:
        EGLDisplay m_Display = EGL_NO_DISPLAY;
        EGLContext m_Context = EGL_NO_CONTEXT;
        EGLSurface m_Surface = EGL_NO_SURFACE;
        bool m_Current = false;
    };

    // Returns 0 if compiling fails. The driver's messages are appended to log, so one string
    // gathers those of both shaders for the failure output.
    GLuint Compile(GLenum type, const std::string& source, std::string& log)
    {
        const GLuint shader = glCreateShader(type);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        // Zeroed, so that an empty string is appended if the driver writes nothing; longer
        // messages are cut to fit.
        char buffer[1024] = {};
        glGetShaderInfoLog(shader, sizeof(buffer), nullptr, buffer);
        log += buffer;
        return ok ? shader : 0;
    }
}

TEST(GLSLPrecision, RaisesWholeQualifiersOnly)
{
    // A qualifier is replaced only as a whole word: lowpass, mediump_uv and lowp2 stay, while lowp
    // behind a bracket and mediump at the very end of the text are raised.
    const struct
    {
        const char* source;
        const char* raised;
    } cases[] = {
        { "precision mediump float;\nvarying lowp vec4 c;", "precision highp float;\nvarying highp vec4 c;" },
        { "uniform highp mat4 m;", "uniform highp mat4 m;" },
        { "float lowpass; vec2 mediump_uv; lowp2 x;", "float lowpass; vec2 mediump_uv; lowp2 x;" },
        { "c=(lowp vec4)(1.0);mediump", "c=(highp vec4)(1.0);highp" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.raised, RaisePrecisionQualifiers(c.source)) << c.source;
}

TEST(GLSLFog, PatchedProgramsCompileAndLinkOnThisMachine)
{
    // Must live through all GL calls below, which work on the context current in this thread.
    GLES2Context context;
    if (!context.IsCurrent())
        GTEST_SKIP() << "no EGL display with an OpenGL ES 2 context here (Mesa's surfaceless platform is needed)";

    const char* fragmentData = "precision mediump float;\nvarying vec2 uv;\nvoid main()\n{\n"
                               "    gl_FragData[0] = vec4(uv, 0.0, 1.0);\n}\n";
    const char* vertexUV = "attribute vec4 pos;\nvarying vec2 uv;\nuniform mat4 mvp;\nvoid main()\n{\n"
                           "    gl_Position = mvp * pos;\n    uv = pos.xy;\n}\n";
    // kFragment sets no default float precision, and GLSL ES has none for fragment shaders, so it
    // compiles only if the inserted declarations carry their own qualifiers. The second pair has a
    // precision statement, a varying of its own and writes gl_FragData[0].
    const struct
    {
        const char* vertex;
        const char* fragment;
    } programs[] = { { kVertex, kFragment }, { vertexUV, fragmentData } };
    // Modes 1 to 3 each read _ziruz_FogParams; a linker may drop a uniform that is not used, and
    // its location would then be -1.
    for (const auto& program : programs)
        for (int mode = 1; mode <= 3; ++mode)
        {
            const Patched p = Patch(program.vertex, program.fragment, mode);
            ASSERT_TRUE(p.ok);
            std::string log;
            const GLuint vs = Compile(GL_VERTEX_SHADER, p.vertex, log);
            const GLuint fs = Compile(GL_FRAGMENT_SHADER, p.fragment, log);
            ASSERT_NE(0u, vs) << log << p.vertex;
            ASSERT_NE(0u, fs) << log << p.fragment;
            const GLuint linked = glCreateProgram();
            glAttachShader(linked, vs);
            glAttachShader(linked, fs);
            // Linking shows what compiling each shader alone cannot: the fog varying must be
            // declared alike on both sides.
            glLinkProgram(linked);
            GLint ok = GL_FALSE;
            glGetProgramiv(linked, GL_LINK_STATUS, &ok);
            EXPECT_EQ(GL_TRUE, ok) << "mode " << mode;
            // The uniforms the graphics device fills are there under their names.
            EXPECT_GE(glGetUniformLocation(linked, "_ziruz_FogColor"), 0);
            EXPECT_GE(glGetUniformLocation(linked, "_ziruz_FogParams"), 0);
            glDeleteProgram(linked);
            glDeleteShader(vs);
            glDeleteShader(fs);
        }
}
