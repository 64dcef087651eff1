// A frame of 10,000 quads, each with its own material (a property sheet of a colour and one of 16
// textures) on one of two shaders: applying the shader's pass with the material's sheet and drawing,
// against plain GL doing glUseProgram, glUniform4fv, glBindTexture and the matrix upload per quad.
// Both draw the same buffer on the same headless 2.0 context (llvmpipe), in alternating frames.
#include "External/zudizider/Library/Runtime/ConvertParsedShader.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "math/Matrix4x4.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
    const int kQuads = 10000;
    const int kTextures = 16;
    const int kSize = 64;

    const char* const kVertexText = "uniform highp mat4 glstate_matrix_mvp;\n"
                                    "attribute highp vec4 _glesVertex;\n"
                                    "attribute highp vec4 _glesMultiTexCoord0;\n"
                                    "varying highp vec2 uv;\n"
                                    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; "
                                    "uv = _glesMultiTexCoord0.xy; }\n";
    const char* const kFragments[2] = {
        "precision mediump float;\nuniform sampler2D _MainTex;\nuniform lowp vec4 _Color;\nvarying highp vec2 uv;\n"
        "void main() { gl_FragColor = texture2D(_MainTex, uv) * _Color; }\n",
        "precision mediump float;\nuniform sampler2D _MainTex;\nuniform lowp vec4 _Color;\nvarying highp vec2 uv;\n"
        "void main() { gl_FragColor = texture2D(_MainTex, uv) + _Color; }\n",
    };

    std::string ShaderText(int which)
    {
        return std::string("Shader \"Bench/") + (which == 0 ? "Tinted" : "Added") +
               "\" { Properties { _Color (\"C\", Color) = (1, 1, 1, 1) _MainTex (\"T\", 2D) = \"white\" {} }\n"
               "SubShader { Pass { ZTest Always ZWrite Off Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef "
               "VERTEX\n" +
               kVertexText + "#endif\n#ifdef FRAGMENT\n" + kFragments[which] + "#endif\n\" } } } } }";
    }

    GLuint Compile(GLenum type, const std::string& text)
    {
        const GLuint shader = glCreateShader(type);
        const char* source = text.c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    struct Scene
    {
        std::unique_ptr<host::GLSurface> surface;
        std::unique_ptr<GfxDeviceGLES20> device;
        std::unique_ptr<ZudiziDer::IntShader> shaders[2];
        std::vector<ZudiziDer::PropertySheet*> materials;
        TextureID textures[kTextures];
        GLuint buffer = 0;
        // The plain side's own programs and their uniform locations.
        GLuint programs[2] = {};
        GLint color[2] = {}, mvp[2] = {};
        std::string error;

        Scene()
        {
            host::SurfaceRequest request;
            request.width = request.height = kSize;
            request.apis = { 2 };
            surface = host::CreateGLSurface(request, error);
            if (!surface)
                return;
            device.reset(static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20()));
            SetGfxDevice(device.get());
            device->SetViewport(0, 0, kSize, kSize);
            ZudiziDer::InitializeZudiziDer();
            for (int i = 0; i < 2; ++i)
            {
                const std::string text = ShaderText(i);
                std::unique_ptr<ZudiziDer::ParserShader> parsed;
                ShaderErrors errors;
                shaders[i].reset(
                    ZudiziDer::ParseShader(text.c_str(), text.size(), parsed, errors, kGfxRendererOpenGLES20));
                if (!shaders[i])
                {
                    error = "a benchmark shader did not convert";
                    return;
                }
                shaders[i]->BuildPrograms();
            }
            for (int t = 0; t < kTextures; ++t)
            {
                const uint8_t shade = uint8_t(t * 16);
                const uint8_t texels[16] = { shade, 80, 160,   255, 20, shade, 40, 255,
                                             60,    70, shade, 255, 10, 20,    30, 255 };
                textures[t] = device->CreateTextureID();
                GetTextureDevice()->UploadTexture2D(textures[t], kTexDim2D, texels, 16, 2, 2, kTexFormatRGBA32, 1, true,
                                                    0, 0, 0);
            }
            ZudiziDer::FastPropertyName colorName, textureName;
            colorName.Init("_Color");
            textureName.Init("_MainTex");
            for (int q = 0; q < kQuads; ++q)
            {
                ZudiziDer::PropertySheet* sheet = shaders[q % 2]->CreatePropertySheet();
                sheet->SetVector(colorName, { (q % 7) / 7.0f, (q % 5) / 5.0f, (q % 3) / 3.0f, 1 });
                ZudiziDer::TexEnvTexture texture;
                texture.textureID = textures[q % kTextures];
                sheet->SetTexture(textureName, &texture);
                materials.push_back(sheet);
            }
            for (int i = 0; i < 2; ++i)
            {
                programs[i] = glCreateProgram();
                glAttachShader(programs[i], Compile(GL_VERTEX_SHADER, kVertexText));
                glAttachShader(programs[i], Compile(GL_FRAGMENT_SHADER, kFragments[i]));
                glBindAttribLocation(programs[i], 0, "_glesVertex");
                glBindAttribLocation(programs[i], 3, "_glesMultiTexCoord0");
                glLinkProgram(programs[i]);
                color[i] = glGetUniformLocation(programs[i], "_Color");
                mvp[i] = glGetUniformLocation(programs[i], "glstate_matrix_mvp");
            }
            const float quad[] = { -0.1f, -0.1f, 0, 0, 0, -0.1f, 0.1f, 0, 0, 1, 0.1f, 0.1f,  0, 1, 1,
                                   -0.1f, -0.1f, 0, 0, 0, 0.1f,  0.1f, 0, 1, 1, 0.1f, -0.1f, 0, 1, 0 };
            glGenBuffers(1, &buffer);
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
            device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
            device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
        }

        // The device unbinds every array when its state is invalidated, so each frame, on either side,
        // points the two attributes at the quad first, as a renderer does for each mesh it draws.
        void BindQuad() const
        {
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(12));
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(3);
        }
    };

    // Magenta is no quad's colour: a centre still magenta after a frame means nothing was drawn.
    const uint8_t kClear[4] = { 255, 0, 255, 255 };

    void ClearFrame()
    {
        glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The last quad's colour at the centre: every quad covers it and none tests depth, so both sides
    // must leave the same colour there.
    struct Centre
    {
        uint8_t rgba[4] = {};

        static Centre Read()
        {
            Centre c;
            glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, c.rgba);
            return c;
        }
        bool IsClear() const { return std::equal(rgba, rgba + 3, kClear); }
        bool Near(const Centre& other) const
        {
            for (int i = 0; i < 3; ++i)
                if (std::abs(int(rgba[i]) - int(other.rgba[i])) > 2)
                    return false;
            return true;
        }
        double Packed() const { return rgba[0] * 65536.0 + rgba[1] * 256.0 + rgba[2]; }
    };

    Scene& GetScene()
    {
        static Scene scene;
        return scene;
    }

    // One frame through the runtime shader's passes with the materials' sheets.
    void SetPassFrame(Scene& scene)
    {
        scene.BindQuad();
        for (int q = 0; q < kQuads; ++q)
        {
            scene.shaders[q % 2]->GetSubShader(0).GetPass(0).ApplyPass(scene.materials[q]);
            scene.device->BeforeDrawCall(false);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        glFinish();
    }

    // The same frame as plain GL draws it with its own programs; the device forgets its cached state after.
    struct PlainFrame
    {
        std::vector<ZudiziDer::Vector4> colors;
        GLuint names[kTextures] = {};

        explicit PlainFrame(Scene& scene)
        {
            ZudiziDer::FastPropertyName colorName;
            colorName.Init("_Color");
            for (ZudiziDer::PropertySheet* sheet : scene.materials)
                colors.push_back(sheet->GetVector(colorName));
            for (int t = 0; t < kTextures; ++t)
            {
                scene.device->SetTexture(0, scene.textures[t], kTexDim2D);
                GLint bound = 0;
                glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
                names[t] = GLuint(bound);
            }
        }

        void Draw(Scene& scene) const
        {
            scene.BindQuad();
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            for (int q = 0; q < kQuads; ++q)
            {
                const int which = q % 2;
                glUseProgram(scene.programs[which]);
                glUniform4fv(scene.color[which], 1, &colors[q].x);
                glUniformMatrix4fv(scene.mvp[which], 1, GL_FALSE, Matrix4x4f::identity.GetPtr());
                glBindTexture(GL_TEXTURE_2D, names[q % kTextures]);
                glDrawArrays(GL_TRIANGLES, 0, 6);
            }
            glFinish();
        }
    };

    double Median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    }

    // The figures main prints last.
    double s_SetPassMs = 0, s_PlainMs = 0, s_Ratio = 0;

    // The two frames alternate, each going first every other time, so that whatever else the machine
    // does (llvmpipe's threads share the cores) weighs on both alike: the time is the runtime shader's
    // frame, plain_ms the plain frame's median, ratio the median of the pairs' ratios.
    void SetPassBesidePlainGL(benchmark::State& state)
    {
        using Clock = std::chrono::steady_clock;
        Scene& scene = GetScene();
        if (!scene.error.empty())
        {
            state.SkipWithError(scene.error.c_str());
            return;
        }
        const PlainFrame plain(scene);
        // The driver finishes its programs on their first draws: one frame of each before the timing.
        SetPassFrame(scene);
        plain.Draw(scene);
        scene.device->InvalidateState();
        std::vector<double> ours, theirs, ratios;
        Centre ourCentre, plainCentre;
        for (auto _ : state)
        {
            double seconds[2] = {};
            const bool plainFirst = ratios.size() % 2 == 1;
            for (int turn = 0; turn < 2; ++turn)
            {
                const bool plainTurn = (turn == 0) == plainFirst;
                ClearFrame();
                const Clock::time_point start = Clock::now();
                if (plainTurn)
                    plain.Draw(scene);
                else
                    SetPassFrame(scene);
                seconds[plainTurn ? 1 : 0] = std::chrono::duration<double>(Clock::now() - start).count();
                if (plainTurn)
                {
                    plainCentre = Centre::Read();
                    scene.device->InvalidateState();
                }
                else
                    ourCentre = Centre::Read();
            }
            ours.push_back(seconds[0] * 1000.0);
            theirs.push_back(seconds[1] * 1000.0);
            ratios.push_back(seconds[0] / seconds[1]);
            state.SetIterationTime(seconds[0]);
        }
        s_SetPassMs = Median(ours);
        s_PlainMs = Median(theirs);
        s_Ratio = Median(ratios);
        state.counters["plain_ms"] = s_PlainMs;
        state.counters["ratio"] = s_Ratio;
        state.counters["centre"] = ourCentre.Packed();
        state.counters["plain_centre"] = plainCentre.Packed();
        if (ourCentre.IsClear() || !ourCentre.Near(plainCentre))
            state.SkipWithError("the two sides did not leave the same last quad at the centre");
    }
}

BENCHMARK(SetPassBesidePlainGL)
    ->Name("Quads/SetPassBesidePlainGL")
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (s_Ratio > 0)
        std::printf("\nQuads/SetPassAndDraw %.3f ms, Quads/PlainGL %.3f ms per frame of 10,000 quads (medians of "
                    "alternating frames): ratio %.2f (lower is better)\n",
                    s_SetPassMs, s_PlainMs, s_Ratio);
    return 0;
}
