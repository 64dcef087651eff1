// Draw calls with the state changes of a typical frame: the device with its state cache against
// the plain GL a renderer without a cache would issue for the same draws. Both sides bind the
// same GLSL program, upload the same two uniforms and draw the same triangle; the frames run
// alternately in one loop so the machine's noise falls on both.
#include "External/zudizider/Library/PropertySheet.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/TestSupport/FrameAgreement.h"
#include "Runtime/TestSupport/GLCallCounter/GLCallCounter.h"
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace
{
    // Draw d uses material d / 32, so a frame has 8 * 32 = 256 draws and the material changes only
    // at draws 32, 64 and so on. Within a run the state requests repeat, which is what a state
    // cache can save.
    const int kMaterials = 8;
    const int kDrawsPerMaterial = 32;

    // The names in both texts tie the two sides together: the plain renderer looks up the two
    // uniforms and the attribute by these strings, and the device's program is built from the same
    // strings. A rename has to reach the lookups in PlainRenderer and the property name in
    // MakeMaterials.
    const char* const kVertexText = "uniform highp mat4 glstate_matrix_mvp;\n"
                                    "attribute highp vec4 _glesVertex;\n"
                                    "varying mediump vec2 uv;\n"
                                    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = "
                                    "_glesVertex.xy; }\n";
    const char* const kFragmentText = "uniform lowp vec4 ziruz_LightColor0;\n"
                                      "uniform sampler2D _MainTex;\n"
                                      "varying mediump vec2 uv;\n"
                                      "void main() { gl_FragColor = ziruz_LightColor0 * texture2D(_MainTex, uv); }\n";

    // One material in the forms both sides need: the device gets state objects made from the three
    // descriptions and the sheet, while the plain renderer translates the descriptions to GL at
    // every draw and binds the GL name.
    struct Material
    {
        GfxBlendState blend;
        GfxDepthState depth;
        GfxRasterState raster;
        TextureID texture = 0;
        // The texture as the device's program binds it: by name from the material's sheet.
        std::unique_ptr<ZudiziDer::PropertySheet> sheet;
        // The texture's GL name, which the plain renderer binds.
        GLuint glName = 0;
        float color[4];
    };

    // Builds materials whose states differ from one to the next: 1 and 5 are alpha blended, 3 and
    // 7 additive, and 0, 2, 4 and 6 keep the default blending. So each material change is also a
    // blend change. The textures belong to the device and are deleted by the benchmark at its end.
    std::vector<Material> MakeMaterials(GfxDevice& device)
    {
        std::vector<Material> materials(kMaterials);
        ZudiziDer::FastPropertyName mainTex;
        mainTex.Init("_MainTex");
        for (int i = 0; i < kMaterials; ++i)
        {
            Material& m = materials[i];
            if (i % 4 == 1)
            {
                m.blend.srcBlend = m.blend.srcBlendAlpha = kBlendSrcAlpha;
                m.blend.dstBlend = m.blend.dstBlendAlpha = kBlendOneMinusSrcAlpha;
                m.depth.depthWrite = false;
            }
            else if (i % 4 == 3)
            {
                // Every draw lies at the same depth of 0.5, so the additive materials need
                // less-or-equal for overlapping triangles to add up on pixels whose stored depth
                // is already 0.5.
                m.blend.srcBlend = m.blend.dstBlend = m.blend.srcBlendAlpha = m.blend.dstBlendAlpha = kBlendOne;
                m.depth.depthWrite = false;
                m.depth.depthFunc = kFuncLEqual;
            }
            // Culling follows a period of 3 against the blending's 4, so the two combine
            // differently: materials 0, 3 and 6 are unculled, and of the two additive ones only 3
            // is.
            m.raster.cullMode = i % 3 == 0 ? kCullOff : kCullBack;
            // Each material gets its own texel, so binding the wrong texture shows in the image
            // comparison. The cast wraps red for material 7, where 280 becomes 24, still unlike
            // the other seven reds.
            const uint8_t texels[4] = { uint8_t(40 * i), 200, uint8_t(255 - 30 * i), 255 };
            m.texture = device.CreateTextureID();
            GetTextureDevice()->UploadTexture2D(m.texture, kTexDim2D, texels, 4, 1, 1, kTexFormatRGBA32, 1, true, 0, 0,
                                                0);
            device.SetTextureParams(m.texture, kTexDim2D, kTexFilterNearest, kTexWrapRepeat, 1, false);
            ZudiziDer::TexEnvTexture sheetTexture;
            sheetTexture.textureID = m.texture;
            m.sheet = std::make_unique<ZudiziDer::PropertySheet>();
            m.sheet->SetTexture(mainTex, &sheetTexture);
            // The cast relies on the GLES 2.0 device being the one whose textures GetTextureDevice
            // returns. The name is fetched after the upload and kept, so the plain renderer pays
            // no lookup in its timed draws.
            m.glName = static_cast<TexturesGLES20*>(GetTextureDevice())->GetGLName(m.texture);
            // The components run from 0.25 to 0.25 + 0.05 * 10 = 0.75 and differ between
            // neighbouring materials, so the colour uniform really changes with the material.
            for (int c = 0; c < 4; ++c)
                m.color[c] = 0.25f + 0.05f * float(i + c);
        }
        return materials;
    }

    // Gives each draw another offset than the one before, so the matrix has to be uploaded every
    // time. Draw 20 has remainders 3 and 7 and lands at (-0.05, 0.01). The pairs repeat only after
    // 17 * 13 = 221 draws.
    Matrix4x4f WorldOf(int draw)
    {
        Matrix4x4f world;
        world.SetTranslate(Vector3f(0.01f * float(draw % 17) - 0.08f, 0.01f * float(draw % 13) - 0.06f, 0.0f));
        return world;
    }

    // What a renderer without a cache sends for every draw.
    struct PlainRenderer
    {
        // There is no destructor: the benchmark deletes the program itself while the context is
        // still there.
        GLuint program = 0;
        GLint mvp = -1, color = -1;

        // Needs a current GL context, so it can be constructed only after the surface exists.
        PlainRenderer()
        {
            const GLuint vertex = glCreateShader(GL_VERTEX_SHADER), fragment = glCreateShader(GL_FRAGMENT_SHADER);
            const std::string fragmentText = std::string("precision mediump float;\n") + kFragmentText;
            CompileShader(vertex, kVertexText);
            CompileShader(fragment, fragmentText);
            program = glCreateProgram();
            // An attribute binding takes effect at the next link, so it must come before
            // glLinkProgram. Location 0 is where the benchmark puts its vertex array.
            glBindAttribLocation(program, 0, "_glesVertex");
            glAttachShader(program, vertex);
            glAttachShader(program, fragment);
            glLinkProgram(program);
            // Locations exist only once the program is linked. The sampler is not set: GL starts
            // it at 0, which is the unit Draw binds the texture to.
            mvp = glGetUniformLocation(program, "glstate_matrix_mvp");
            color = glGetUniformLocation(program, "ziruz_LightColor0");
        }

        // Compares nothing with the previous draw. An unculled material costs 12 GL calls, the
        // draw included, and a back-culled one 13, as glCullFace is added.
        void Draw(const Material& m, const Matrix4x4f& viewProjection, const Matrix4x4f& world)
        {
            // Indexed by the engine's blend mode. The plain zeros hold the places of modes that no
            // material here uses; a material with a new factor needs its entry filled in, or it
            // would silently blend with GL_ZERO.
            static const GLenum factors[kBlendModeCount] = {
                GL_ZERO, GL_ONE, 0, 0, 0, GL_SRC_ALPHA, 0, 0, 0, 0, GL_ONE_MINUS_SRC_ALPHA
            };
            // One and zero simply overwrite the target, so blending can be off. Only the colour
            // factors are tested, which is enough while MakeMaterials sets the alpha factors to
            // the same values.
            const bool blending = m.blend.srcBlend != kBlendOne || m.blend.dstBlend != kBlendZero;
            blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            glBlendFuncSeparate(factors[m.blend.srcBlend], factors[m.blend.dstBlend], factors[m.blend.srcBlendAlpha],
                                factors[m.blend.dstBlendAlpha]);
            glEnable(GL_DEPTH_TEST);
            // Knows two depth functions only: whatever is not kFuncLEqual goes out as GL_LESS.
            glDepthFunc(m.depth.depthFunc == kFuncLEqual ? GL_LEQUAL : GL_LESS);
            glDepthMask(m.depth.depthWrite ? GL_TRUE : GL_FALSE);
            if (m.raster.cullMode == kCullOff)
                glDisable(GL_CULL_FACE);
            else
            {
                glEnable(GL_CULL_FACE);
                // The winding that counts as front is not sent here, so it stays as it was last
                // set in the context.
                glCullFace(GL_BACK);
            }
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m.glName);
            glUseProgram(program);
            glUniform4fv(color, 1, m.color);
            // The world matrix is multiplied on the right, so it acts on the vertex first. ES 2.0
            // accepts only GL_FALSE for the transpose argument.
            Matrix4x4f matrix = viewProjection;
            matrix *= world;
            glUniformMatrix4fv(mvp, 1, GL_FALSE, matrix.GetPtr());
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    };

    // Sets up a 64 by 64 surface, the device, the materials and both programs, checks one frame of
    // each side against the other, then times the two in turn. The setup order matters, since
    // everything after the surface needs its GL context.
    void BM_DrawsWithTypicalStateChanges(benchmark::State& state)
    {
        host::SurfaceRequest request;
        request.width = request.height = 64;
        request.apis = { 2 };
        std::string error;
        // Declared before the device and the programs, so it is destroyed after them and their GL
        // objects can still be released in a live context.
        std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
        if (!surface)
        {
            state.SkipWithError(error.c_str());
            return;
        }
        std::unique_ptr<GfxDeviceGLES20> device(static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20()));
        device->SetViewport(0, 0, 64, 64);
        const std::vector<Material> materials = MakeMaterials(*device);
        struct DeviceMaterial
        {
            const DeviceBlendState* blend;
            const DeviceDepthState* depth;
            const DeviceRasterState* raster;
        };
        // The state objects are made once, ahead of the frames, so the timed draws only set them.
        // Each entry has the index of its material.
        std::vector<DeviceMaterial> deviceMaterials;
        for (const Material& m : materials)
            deviceMaterials.push_back({ device->CreateBlendState(m.blend), device->CreateDepthState(m.depth),
                                        device->CreateRasterState(m.raster) });
        ShaderErrors errors;
        // One source holds both stages, each in its own #ifdef section, whereas the plain renderer
        // compiles the two texts as separate shaders.
        std::unique_ptr<GpuProgram> program(device->CreateGpuProgram(std::string("!!GLES\n#ifdef VERTEX\n") +
                                                                         kVertexText + "#endif\n#ifdef FRAGMENT\n" +
                                                                         kFragmentText + "#endif\n",
                                                                     errors));
        PlainRenderer plain;

        // Wound clockwise, the engine's front faces, so the back-culling materials draw it too.
        const float triangle[9] = { -0.2f, -0.2f, 0.5f, 0.0f, 0.2f, 0.5f, 0.2f, -0.2f, 0.5f };
        GLuint buffer = 0;
        // The vertex array is set up with plain GL and shared by both sides, as neither frame
        // function sets a vertex pointer. The stride of 12 is three floats, and with a buffer
        // bound the null pointer means offset 0.
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        glEnableVertexAttribArray(0);
        // With identity matrices the coordinates are already clip space. The triangle is 0.4 wide,
        // about 13 of the 64 pixels, so little time goes into filling and most offsets still
        // overlap.
        device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
        device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
        const Matrix4x4f viewProjection = Matrix4x4f::identity;

        const int draws = kMaterials * kDrawsPerMaterial;
        // Requests the full state at every draw, as a renderer would, and leaves it to the device
        // to skip what is unchanged. BeforeDrawCall must come after all the setters, because the
        // draw itself is raw GL and gives the device no later chance to send anything.
        auto deviceFrame = [&] {
            for (int d = 0; d < draws; ++d)
            {
                const int i = d / kDrawsPerMaterial;
                device->SetBlendState(deviceMaterials[i].blend, 0.0f);
                device->SetDepthState(deviceMaterials[i].depth);
                device->SetRasterState(deviceMaterials[i].raster);
                device->GetBuiltinParamValues().SetVector(kShaderVecLightColor0, materials[i].color);
                device->SetShaders(program.get(), nullptr, materials[i].sheet.get());
                device->SetWorldMatrix(WorldOf(d).GetPtr());
                device->BeforeDrawCall(false);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
            // Waits until GL has completed the frame, so the time covers finished work and nothing
            // spills into the other side's measurement.
            glFinish();
        };
        auto plainFrame = [&] {
            for (int d = 0; d < draws; ++d)
                plain.Draw(materials[d / kDrawsPerMaterial], viewProjection, WorldOf(d));
            glFinish();
        };
        // The plain renderer leaves GL as the device does not know it.
        auto afterPlain = [&] {
            device->InvalidateState();
            glEnableVertexAttribArray(0);
        };
        const float clearColor[4] = { 0, 0, 0, 1 };
        const uint8_t black[3] = { 0, 0, 0 };
        // Four bytes a pixel keep each row a multiple of GL's default pack alignment of 4, so the
        // rows arrive without padding.
        auto readFrame = [] {
            std::vector<uint8_t> rgba(64 * 64 * 4);
            glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            return rgba;
        };
        // One frame of each before the timing takes the driver's first-use compiles, and shows that
        // both sides leave the same triangles. As in every timed pair, the device starts from the state
        // it forgot.
        afterPlain();
        device->Clear(kGfxClearAll, clearColor, 1.0f, 0);
        deviceFrame();
        const std::vector<uint8_t> deviceImage = readFrame();
        // The device may clear here because the plain frame has not yet changed GL behind its
        // back. After plainFrame, afterPlain has to run before the device is used again.
        device->Clear(kGfxClearAll, clearColor, 1.0f, 0);
        plainFrame();
        const char* wrong = FrameDisagreement(deviceImage, readFrame(), black, 1);
        afterPlain();
        if (wrong != nullptr)
        {
            state.SkipWithError(wrong);
            return;
        }

        double deviceSeconds = 0, plainSeconds = 0;
        int64_t deviceCalls = 0, plainCalls = 0;
        for (auto _ : state)
        {
            // The clear stays outside both the call count and the clock, which start after it, and
            // the total is read only once the clock has stopped.
            device->Clear(kGfxClearAll, clearColor, 1.0f, 0);
            ResetGLCallCounts();
            auto start = std::chrono::steady_clock::now();
            deviceFrame();
            auto middle = std::chrono::steady_clock::now();
            deviceCalls += GLCallTotal();

            device->Clear(kGfxClearAll, clearColor, 1.0f, 0);
            ResetGLCallCounts();
            auto plainStart = std::chrono::steady_clock::now();
            plainFrame();
            auto end = std::chrono::steady_clock::now();
            plainCalls += GLCallTotal();
            afterPlain();
            // Forgetting the state is not timed, but its effect is: the next device frame has to
            // send its first material's state afresh.
            deviceSeconds += std::chrono::duration<double>(middle - start).count();
            plainSeconds += std::chrono::duration<double>(end - plainStart).count();
        }
        const double frames = double(state.iterations());
        // The rates use the sums kept above, since the benchmark's own time covers both frames and
        // the clears together. With 10 iterations and 0.5 s on one side, that side made 10 * 256 /
        // 0.5 = 5120 draws per second.
        state.counters["device_draws_per_s"] = frames * draws / deviceSeconds;
        state.counters["plain_draws_per_s"] = frames * draws / plainSeconds;
        // Above 1 means that the device took less time than the plain renderer.
        state.counters["device_speedup"] = plainSeconds / deviceSeconds;
        state.counters["device_gl_calls_per_draw"] = double(deviceCalls) / (frames * draws);
        state.counters["plain_gl_calls_per_draw"] = double(plainCalls) / (frames * draws);

        glDeleteBuffers(1, &buffer);
        // The textures go through the device and so must be deleted before it is reset; the
        // device's program is released before the device as well.
        for (const Material& m : materials)
            device->DeleteTexture(m.texture);
        glDeleteProgram(plain.program);
        program.reset();
        device.reset();
    }
}

BENCHMARK(BM_DrawsWithTypicalStateChanges)->Unit(benchmark::kMillisecond);
