// A frame of 10,000 quads, each with its own material (a property sheet of a colour and one of 16
// textures) on one of two shaders: applying the shader's pass with the material's sheet and drawing,
// against plain GL doing glUseProgram, glUniform4fv, glBindTexture and the matrix upload per quad.
// Both draw the same buffer on the same headless 2.0 context (llvmpipe).
#include "External/zudizider/Library/Runtime/ConvertParsedShader.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "math/Matrix4x4.h"
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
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
               "SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n" +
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
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(12));
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(3);
            device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
            device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
        }
    };

    // The last quad's colour at the centre, so a run shows that both sides drew what they should.
    void CountCentre(benchmark::State& state)
    {
        uint8_t rgba[4] = {};
        glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        state.counters["centre"] = rgba[0] * 65536.0 + rgba[1] * 256.0 + rgba[2];
    }

    Scene& GetScene()
    {
        static Scene scene;
        return scene;
    }

    void SetPassAndDraw(benchmark::State& state)
    {
        Scene& scene = GetScene();
        if (!scene.error.empty())
        {
            state.SkipWithError(scene.error.c_str());
            return;
        }
        auto frame = [&scene] {
            for (int q = 0; q < kQuads; ++q)
            {
                scene.shaders[q % 2]->GetSubShader(0).GetPass(0).ApplyPass(scene.materials[q]);
                scene.device->BeforeDrawCall(false);
                glDrawArrays(GL_TRIANGLES, 0, 6);
            }
            glFinish();
        };
        // The driver finishes its programs on their first draws: one frame before the timing.
        frame();
        for (auto _ : state)
            frame();
        CountCentre(state);
    }

    void PlainGL(benchmark::State& state)
    {
        Scene& scene = GetScene();
        if (!scene.error.empty())
        {
            state.SkipWithError(scene.error.c_str());
            return;
        }
        ZudiziDer::FastPropertyName colorName;
        colorName.Init("_Color");
        std::vector<ZudiziDer::Vector4> colors;
        for (ZudiziDer::PropertySheet* sheet : scene.materials)
            colors.push_back(sheet->GetVector(colorName));
        GLuint names[kTextures];
        for (int t = 0; t < kTextures; ++t)
        {
            scene.device->SetTexture(0, scene.textures[t], kTexDim2D);
            GLint bound = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            names[t] = GLuint(bound);
        }
        auto frame = [&] {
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
        };
        frame();
        for (auto _ : state)
            frame();
        CountCentre(state);
        scene.device->InvalidateState();
    }
}

BENCHMARK(PlainGL)->Name("Quads/PlainGL")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SetPassAndDraw)->Name("Quads/SetPassAndDraw")->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkRatioReporter reporter("Quads/SetPassAndDraw", "Quads/PlainGL", "per frame of 10,000 quads");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
