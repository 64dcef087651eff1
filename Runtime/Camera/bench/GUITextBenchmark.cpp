// A frame of 200 screen-space texts of 32 characters each, laid out and drawn by the camera's GUI
// layer, against plain GL drawing the same quads from one client array with a program of the same
// formula. Milliseconds per frame on one headless 2.0 context (llvmpipe).
#include "Platform/Host/GLSurface.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "External/zudizider/Library/PropertySheet.h"
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    // At four vertices per character the texts need up to 200 * 32 * 4 = 25,600 vertices, which
    // the 16-bit indices can address. The limit of 65,536 would be reached at 512 texts.
    const int kTexts = 200;
    const int kCharacters = 32;
    const int kWidth = 480, kHeight = 320;

    const char* const kVertexText = "uniform highp mat4 u_mvp;\n"
                                    "attribute highp vec4 a_position;\n"
                                    "attribute highp vec2 a_uv;\n"
                                    "varying highp vec2 v_uv;\n"
                                    "void main() { gl_Position = u_mvp * a_position; v_uv = a_uv; }\n";
    // Takes only the alpha from the texture and the colour from the uniform, which suits the
    // alpha-only atlas.
    const char* const kFragmentText =
        "precision mediump float;\n"
        "uniform sampler2D u_texture;\n"
        "uniform lowp vec4 u_color;\n"
        "varying highp vec2 v_uv;\n"
        "void main() { gl_FragColor = vec4(u_color.rgb, u_color.a * texture2D(u_texture, v_uv).a); }\n";

    // Does not look at the compile status: a shader that failed to compile makes the link fail,
    // and PreparePlain tests that.
    GLuint Compile(GLenum type, const char* text)
    {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    }

    // Words of 2 to 7 letters from a fixed linear congruential stream, cut to the length.
    std::string MakeCaption(uint32_t& state)
    {
        // The state wraps at 32 bits and the upper 16 are returned, because the low bits of such a
        // generator repeat after short periods.
        auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 16; };
        std::string text;
        while (int(text.size()) < kCharacters)
        {
            // The remainder is 0 to 5, so the word has 2 to 7 letters.
            const int letters = 2 + int(next() % 6);
            // About one word in four starts with a capital. Later letters skip that draw, because
            // the test on i ends the condition first.
            for (int i = 0; i < letters; ++i)
                text += char((i == 0 && next() % 4 == 0 ? 'A' : 'a') + next() % 26);
            text += ' ';
        }
        // The loop can overshoot: from 31 characters a word of 7 and its space make 39. The cut
        // brings every caption to exactly kCharacters, which the buffers in AppendPlainQuads count
        // on.
        text.resize(kCharacters);
        return text;
    }

    struct Level
    {
        // Declared before the device, so it is destroyed after it and the context outlives the
        // device that uses it.
        std::unique_ptr<host::GLSurface> surface;
        std::unique_ptr<GfxDevice> device;
        std::string error;
        // Null until MakeFont has run. Both the labels and AppendPlainQuads need it.
        Font* font = nullptr;
        GLuint texture = 0, program = 0;
        // GL ignores uniform calls to location -1, so these stay harmless until PreparePlain fills
        // them.
        GLint mvp = -1, color = -1;
        // Five floats per vertex: x, y and z in pixels, then u and v.
        std::vector<float> vertices;
        std::vector<uint16_t> indices;

        // The order matters: the GL context before the device, the managers before the objects,
        // the font before the labels. It returns at the first failure with the error set, which
        // both benchmarks test before drawing.
        Level()
        {
            host::SurfaceRequest request;
            request.width = kWidth;
            request.height = kHeight;
            request.apis = { 2 };
            surface = host::CreateGLSurface(request, error);
            if (!surface)
                return;
            device.reset(CreateGfxDeviceGLES20());
            SetGfxDevice(device.get());
            StartObjectModelOnce([] {});
            SetManagerInContext(ManagerContext::kTimeManager, ProduceTyped<TimeManager>());
            RenderManager* manager = ProduceTyped<RenderManager>();
            // The same size as the plain frame's viewport and as AppendPlainQuads uses to turn
            // positions into pixels.
            manager->SetWindowRect(Rectf(0, 0, kWidth, kHeight));
            SetManagerInContext(ManagerContext::kRenderManager, manager);
            SetManagerInContext(ManagerContext::kScene, ProduceTyped<Scene>());
            RenderSettings* settings = ProduceTyped<RenderSettings>();
            settings->Reset();
            SetManagerInContext(ManagerContext::kRenderSettings, settings);

            std::ifstream file(ZIRUZ_BUILTIN_SHADERS_DIR "/Font.shader");
            std::stringstream text;
            text << file.rdbuf();
            Shader* shader = ProduceTyped<Shader>();
            shader->Reset();
            if (!shader->SetScript(text.str()))
            {
                error = "the built-in Font shader did not convert";
                return;
            }
            MakeFont(*shader);
            // A fixed start value, so every run lays out the same captions.
            uint32_t state = 4242;
            std::vector<std::string> captions;
            for (int i = 0; i < kTexts; ++i)
            {
                captions.push_back(MakeCaption(state));
                // Four columns of fifty lines, overlapping as a busy HUD's labels may.
                const Vector3f position(0.01F + 0.25F * float(i % 4), 0.02F + 0.019F * float(i / 4), 0);
                GameObject& g = CreateGameObject("label", { "Transform", "GUIText" });
                g.QueryComponent<Transform>()->SetPosition(position);
                GUIText& label = *g.QueryComponent<GUIText>();
                label.SetFont(font);
                label.SetText(captions.back());
                label.SetPixelCorrect(true);
                // Takes the same caption and position as the label, so the plain frame gets
                // matching quads.
                AppendPlainQuads(captions.back(), position);
            }
            // The GUILayer beside the Camera is what draws the labels.
            GameObject& eye = CreateGameObject("camera", { "Transform", "Camera", "GUILayer" });
            Camera& camera = *eye.QueryComponent<Camera>();
            camera.SetClearFlags(Camera::kSolidColor);
            PreparePlain();
        }

        // Printable ASCII in 8 x 16 cells of a 128 x 128 alpha texture, advances of 5 to 12 pixels.
        void MakeFont(Shader& shader)
        {
            Texture2D* atlas = ProduceTyped<Texture2D>();
            atlas->Reset();
            atlas->InitTexture(128, 128, kTexFormatAlpha8, 0, 1);
            std::vector<ColorRGBA32> texels(128 * 128);
            // A repeating spread of alphas from 0 to 250, for example 7 * 37 = 259 and so 8 for
            // texel 7, so most texels are partly transparent and need real blending.
            for (size_t i = 0; i < texels.size(); ++i)
                texels[i] = ColorRGBA32(255, 255, 255, uint8_t((i * 37) % 251));
            atlas->SetPixels32(0, texels.data(), int(texels.size()));
            atlas->UpdateImageData();
            texture = GLuint(atlas->GetTextureID());
            Material* material = Material::CreateMaterial(shader, 0);
            ZudiziDer::FastPropertyName mainTexture;
            mainTexture.Init("_MainTex");
            material->SetTexture(mainTexture, atlas);
            font = ProduceTyped<Font>();
            font->Reset();
            font->SetGridFont(false);
            // Equal to the height of a cell.
            font->SetLineSpacing(16);
            for (int c = 32; c < 127; ++c)
            {
                CharacterInfo info;
                info.index = uint32_t(c);
                // For 'A', which is 65, the advance is 5 + 1 = 6. Advances below 8 make
                // neighbouring cells overlap.
                info.width = float(5 + c % 8);
                // The negative height makes the cell reach 16 pixels down from its top edge, with
                // y pointing up.
                info.vert = Rectf(0, 0, 8, -16);
                // A cell is 1/16 of the atlas wide and 1/8 high. 'A' is in column 65 % 16 = 1 and
                // row (65 - 32) / 16 = 2, so its corner is at (0.0625, 0.25). The column needs no
                // offset because 32 is a multiple of 16.
                info.uv = Rectf(float(c % 16) / 16, float((c - 32) / 16) / 8, 1.0F / 16, 1.0F / 8);
                font->GetCharacterRects().push_back(info);
            }
            font->SetTexture(atlas);
            font->SetMaterial(material);
            // Called once the character table, the texture and the material are all in place.
            font->AwakeAfterLoad(kAwakeDefault);
        }

        // The caption's quads in pixels, where the GUI layer puts a pixel-correct text at that position.
        void AppendPlainQuads(const std::string& caption, const Vector3f& position)
        {
            // The plain quads come from the engine's own text generator, so both frames have the
            // same glyph layout and differ only in how it is drawn.
            TextMeshGenerator generator;
            generator.SetFont(font);
            generator.SetText(caption);
            generator.SetLineSpacing(1);
            generator.SetPixelSnapping(true);
            // Room for four vertices and six indices for each character of a caption of the full
            // length. A longer caption would need larger buffers.
            std::vector<uint8_t> bytes(size_t(kCharacters) * 4 * TextMeshGenerator::kVertexStride);
            std::vector<uint16_t> quads(size_t(kCharacters) * 6);
            int vertexCount = 0, indexCount = 0;
            generator.Generate(bytes.data(), quads.data(), vertexCount, indexCount);
            // Rounds the origin to the nearest whole pixel. Label 5 at (0.26, 0.039) gives 124.8
            // and 12.48, so it starts at pixel (125, 12).
            const float ox = std::floor(kWidth * position.x + 0.5F), oy = std::floor(kHeight * position.y + 0.5F);
            // The number of vertices already stored, taken before this caption's are added. After
            // one caption of 32 quads it is 640 / 5 = 128.
            const uint16_t base = uint16_t(vertices.size() / 5);
            for (int v = 0; v < vertexCount; ++v)
            {
                float p[5];
                // Copies the leading five floats, position and uv, out of the raw bytes. What
                // follows them within the stride is left out.
                std::memcpy(p, &bytes[size_t(v) * TextMeshGenerator::kVertexStride], sizeof(p));
                // Moves the quad to its place on the screen and flattens z to 0.
                vertices.insert(vertices.end(), { p[0] + ox, p[1] + oy, 0, p[3], p[4] });
            }
            // The generator numbers each caption's vertices from 0, so they are shifted by the
            // base to work in the shared array: index 3 of the second caption becomes 131 after 32
            // quads.
            for (int k = 0; k < indexCount; ++k)
                indices.push_back(uint16_t(base + quads[size_t(k)]));
        }

        void PreparePlain()
        {
            program = glCreateProgram();
            glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexText));
            glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentText));
            // Attribute locations take effect at the next link, so both are bound before it. The
            // plain frame enables and fills exactly 0 and 1.
            glBindAttribLocation(program, 0, "a_position");
            glBindAttribLocation(program, 1, "a_uv");
            glLinkProgram(program);
            GLint linked = 0;
            glGetProgramiv(program, GL_LINK_STATUS, &linked);
            if (!linked)
                error = "the plain program did not link";
            // Uniform locations exist only after the link, hence this late lookup.
            mvp = glGetUniformLocation(program, "u_mvp");
            color = glGetUniformLocation(program, "u_color");
        }
    };

    Level& GetLevel()
    {
        static Level level;
        return level;
    }
}

static void BM_GUILayerFrame(benchmark::State& state)
{
    Level& level = GetLevel();
    // The level is built once and shared, so a failed setup makes both benchmarks report it here
    // instead of drawing.
    if (!level.error.empty())
    {
        state.SkipWithError(level.error.c_str());
        return;
    }
    auto frame = [] {
        GetRenderManager().RenderCameras();
        // Makes each iteration wait for the rendering itself, as the plain frame does.
        glFinish();
    };
    // The driver finishes its programs on their first draws: one frame before the timing.
    frame();
    for (auto _ : state)
        frame();
}
// Registered under the function's name, which main repeats for the reporter.
BENCHMARK(BM_GUILayerFrame)->Unit(benchmark::kMillisecond);

static void BM_PlainGLFrame(benchmark::State& state)
{
    Level& level = GetLevel();
    if (!level.error.empty())
    {
        state.SkipWithError(level.error.c_str());
        return;
    }
    // Pixels to clip space, y up as the GUI layer's pixel matrix.
    const float projection[16] = { 2.0F / kWidth, 0, 0, 0, 0, 2.0F / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1 };
    // Sets all the state it depends on in every frame, since the engine may have left other
    // buffers, tests or blending behind on the shared context.
    auto frame = [&] {
        // With no buffer bound, the pointers given below are read as client memory. With one
        // bound, GL would take them as offsets into it.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // The labels overlap, so the result depends on the drawing order, which here is the order
        // in which the captions were appended.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(level.program);
        // The matrix is in column order, with the -1 offsets in its last column: x = 0 gives -1,
        // 240 gives 0 and 480 gives 1. GL ES 2.0 accepts only GL_FALSE for the transpose argument.
        glUniformMatrix4fv(level.mvp, 1, GL_FALSE, projection);
        glUniform4f(level.color, 1, 1, 1, 1);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, level.texture);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        // The stride of 20 bytes is the five floats of a vertex. The uv starts after the first
        // three.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, level.vertices.data());
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, level.vertices.data() + 3);
        // One call for all the texts, up to 200 * 32 * 6 = 38,400 indices.
        glDrawElements(GL_TRIANGLES, GLsizei(level.indices.size()), GL_UNSIGNED_SHORT, level.indices.data());
        glDisable(GL_BLEND);
        glFinish();
    };
    // Untimed, so that the driver's work on a first draw does not count, just as for the engine's
    // frame.
    frame();
    for (auto _ : state)
        frame();
}
BENCHMARK(BM_PlainGLFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The engine's frame is named first and the plain frame it is compared with second.
    BenchmarkRatioReporter reporter("BM_GUILayerFrame", "BM_PlainGLFrame", "per frame of 200 texts");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
