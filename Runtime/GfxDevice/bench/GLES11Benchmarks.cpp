// The OpenGL ES 1.1 device against plain ES 1.1 calls doing the same work, in one loop so the
// machine's noise falls on both: draws of a lit, textured 24-vertex mesh in two alternating
// materials (and the 2.0 device drawing the same), immediate-mode quads against one prebuilt
// client array, and texture uploads against glTexImage2D per level.
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/TestSupport/FrameAgreement.h"
#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace
{
    typedef std::chrono::steady_clock Clock;
    const int kMeshDraws = 10000;
    // Surface, viewport and read-back share this size, so a read frame covers the whole picture.
    const int kSize = 64;

    double Seconds(Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration<double>(to - from).count();
    }

    // On failure the benchmark is already marked as skipped, so a caller that gets null just
    // returns.
    std::unique_ptr<host::GLSurface> MakeSurface(int api, benchmark::State& state)
    {
        host::SurfaceRequest request;
        request.width = request.height = kSize;
        request.apis = { api };
        std::string error;
        std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
        if (!surface)
            state.SkipWithError(error.c_str());
        return surface;
    }

    // The background the frames are cleared to, handed to FrameDisagreement along with the two
    // pictures.
    const uint8_t kBlack[3] = { 0, 0, 0 };

    // Reads what the current context last drew, so it must run before the next clear. A row is 64
    // * 4 = 256 bytes, a multiple of GL's default pack alignment of 4, and therefore has no
    // padding.
    std::vector<uint8_t> ReadFrame()
    {
        std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // A cube of 24 vertices (position, normal, UV) and 36 indices, its faces wound clockwise seen from
    // outside, as the engine's front faces are.
    struct MeshVertex
    {
        // The field order is a contract: tightly packed, the normal lies at byte 12 and the UV at
        // 24 of 32. The device derives this layout from the channel mask, and PlainMeshScene
        // spells the offsets out.
        float position[3], normal[3], uv[2];
    };
    // Both scenes hold a reference to the cube and draw from its index array, so it must outlive
    // them and stay unchanged meanwhile.
    struct Cube
    {
        std::vector<MeshVertex> vertices;
        std::vector<uint16_t> indices;
    };
    Cube MakeCube()
    {
        Cube cube;
        for (int face = 0; face < 6; ++face)
        {
            // Faces come in pairs per axis, the positive side first: face 3 gives axis 1 and sign
            // -1, the face towards -y.
            const int axis = face / 2;
            const float sign = face % 2 ? -1.0f : 1.0f;
            const uint16_t first = uint16_t(cube.vertices.size());
            for (int corner = 0; corner < 4; ++corner)
            {
                MeshVertex v = {};
                // Bit 0 of the corner picks the side along the first in-plane axis and bit 1 along
                // the second: corner 2 gives a = -0.1, b = 0.1 and UV (0, 1).
                const float a = corner & 1 ? 0.1f : -0.1f, b = corner & 2 ? 0.1f : -0.1f;
                v.position[axis] = 0.1f * sign;
                v.position[(axis + 1) % 3] = a;
                v.position[(axis + 2) % 3] = b;
                v.normal[axis] = sign;
                v.uv[0] = corner & 1 ? 1.0f : 0.0f;
                v.uv[1] = corner & 2 ? 1.0f : 0.0f;
                cube.vertices.push_back(v);
            }
            // Opposite faces mirror each other, so the negative one swaps two corners to keep its
            // winding. On the -z face, nearest the viewer under identity matrices, 0, 2, 1 runs
            // bottom left, top left, bottom right: clockwise on screen.
            static const uint16_t kPositiveFace[6] = { 0, 1, 2, 2, 1, 3 }, kNegativeFace[6] = { 0, 2, 1, 1, 2, 3 };
            for (uint16_t i : sign > 0 ? kPositiveFace : kNegativeFace)
                cube.indices.push_back(uint16_t(first + i));
        }
        return cube;
    }

    // Shared by both scenes, so that a changed colour, texel or blend state reaches the two
    // pictures together. PlainMeshScene does not read the blend field, though: it hard-codes
    // blending for material 1, and a change there must be repeated by hand.
    struct MaterialData
    {
        GfxBlendState blend;
        float diffuse[4];
        uint8_t texel[4];
    };
    const MaterialData kMaterials[2] = {
        { GfxBlendState(), { 0.8f, 0.6f, 0.4f, 1 }, { 200, 180, 90, 255 } },
        { [] {
             GfxBlendState b;
             // Colour and alpha get the same factors because the plain side's glBlendFunc sets one
             // pair for both.
             b.srcBlend = b.srcBlendAlpha = kBlendSrcAlpha;
             b.dstBlend = b.dstBlendAlpha = kBlendOneMinusSrcAlpha;
             return b;
         }(),
          { 0.3f, 0.7f, 0.9f, 0.5f },
          { 90, 160, 240, 200 } },
    };

    // The offsets repeat after 97 * 89 = 8,633 draws, as the two periods share no factor. Draw 100
    // lands at x = 0.003 - 0.05 = -0.047 and y = 0.011 - 0.04 = -0.029. The cubes stay near the
    // middle of the frame, and both scenes pay for building the matrix inside their timing.
    Matrix4x4f WorldOf(int draw)
    {
        Matrix4x4f world;
        world.SetTranslate(Vector3f(0.001f * float(draw % 97) - 0.05f, 0.001f * float(draw % 89) - 0.04f, 0.0f));
        return world;
    }

    // The mesh and two materials made on a device; Frame draws the mesh kMeshDraws times, the
    // materials alternating.
    class DeviceMeshScene
    {
    public:
        // Needs the device's context current. The device and the cube are kept by reference and
        // must outlive the scene, since Frame and the destructor go back to them.
        DeviceMeshScene(GfxDevice& device, const Cube& cube) : m_Device(device), m_Cube(cube)
        {
            m_VBO = device.CreateVBO();
            VertexBufferData data;
            data.buffer = reinterpret_cast<const uint8_t*>(cube.vertices.data());
            // The data is taken as tightly interleaved in channel order, which is how MeshVertex
            // is laid out.
            data.channelMask = kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskTexCoord0;
            data.vertexCount = uint32_t(cube.vertices.size());
            m_VBO->UpdateVertexData(data);
            // The buffer goes on pointing at these indices, one more reason why the cube may not
            // be changed or freed before DeleteVBO.
            m_VBO->UpdateIndexData({ cube.indices.data(), uint32_t(cube.indices.size()) });
            m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
            m_Channels.Bind(kShaderChannelNormal, kVertexCompNormal);
            m_Channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
            for (int i = 0; i < 2; ++i)
            {
                Material& m = m_Materials[i];
                m.blend = device.CreateBlendState(kMaterials[i].blend);
                m.texture = device.CreateTextureID();
                GetTextureDevice()->UploadTexture2D(m.texture, kTexDim2D, kMaterials[i].texel, 4, 1, 1,
                                                    kTexFormatRGBA32, 1, true, 0, 0, 0);
                device.SetTextureParams(m.texture, kTexDim2D, 0, 0, 1, false);
                GfxTextureStage stage;
                stage.texture = m.texture;
                // Texture times lit vertex colour, for colour and alpha alike: the same result as
                // GL_MODULATE in the plain scene.
                stage.combinerColor = stage.combinerAlpha =
                    PackCombiner(kCombModulate, kCombSrcTexture, kCombOperandColor, kCombSrcPrimaryColor,
                                 kCombOperandColor, 1);
                m.combiners = device.CreateTextureCombiners(1, &stage, nullptr);
            }
            m_Depth = device.CreateDepthState(GfxDepthState());
            m_Raster = device.CreateRasterState(GfxRasterState());
        }

        // The combiners refer to the texture, so they are deleted before it. This has to run while
        // the device still exists, which is why the benchmarks keep the scene in an inner block.
        ~DeviceMeshScene()
        {
            for (Material& m : m_Materials)
            {
                m_Device.DeleteTextureCombiners(m.combiners);
                m_Device.DeleteTexture(m.texture);
            }
            m_Device.DeleteVBO(m_VBO);
        }

        // Sets the matrices, light and ambient anew each time, because a plain frame or
        // InvalidateState may have come before it.
        void Frame()
        {
            GfxDevice& device = m_Device;
            device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
            device.SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
            GfxVertexLight light;
            light.position[2] = -1;
            light.color[0] = light.color[1] = light.color[2] = light.color[3] = 1;
            device.SetLight(0, light);
            device.DisableLights(1);
            const float ambient[4] = { 0.2f, 0.2f, 0.2f, 1 }, black[4] = { 0, 0, 0, 1 }, clear[4] = { 0, 0, 0, 1 };
            device.SetAmbient(ambient);
            device.SetFFLighting(true, false, 0);
            device.Clear(kGfxClearAll, clear, 1.0f, 0);
            // Depth and raster state stay the same throughout, yet are set for each draw along
            // with the rest. How the device copes with repeated state is thus part of what is
            // timed, whereas PlainMeshScene sets them once a frame.
            for (int d = 0; d < kMeshDraws; ++d)
            {
                const Material& m = m_Materials[d & 1];
                device.SetBlendState(m.blend, 0.0f);
                device.SetDepthState(m_Depth);
                device.SetRasterState(m_Raster);
                device.SetTextureCombiners(m.combiners, nullptr);
                // The same colour serves as ambient and diffuse, matching GL_AMBIENT_AND_DIFFUSE
                // on the plain side.
                device.SetMaterial(kMaterials[d & 1].diffuse, kMaterials[d & 1].diffuse, black, black, 0.0f);
                device.SetWorldMatrix(WorldOf(d).GetPtr());
                m_VBO->DrawVBO(m_Channels, 0, uint32_t(m_Cube.indices.size()), false, 0,
                               uint32_t(m_Cube.vertices.size()));
            }
            glFinish();
        }

    private:
        struct Material
        {
            const DeviceBlendState* blend;
            TextureID texture;
            TextureCombinersHandle combiners;
        };
        GfxDevice& m_Device;
        const Cube& m_Cube;
        VBO* m_VBO;
        ChannelAssigns m_Channels;
        Material m_Materials[2];
        const DeviceDepthState* m_Depth;
        const DeviceRasterState* m_Raster;
    };

    // Only the calls the frame needs, issued by a renderer that knows the two materials alternate.
    class PlainMeshScene
    {
    public:
        // Vertices go into a buffer object while the indices stay in the cube's memory. The
        // textures are a single texel, so each UV samples the same colour.
        explicit PlainMeshScene(const Cube& cube) : m_Cube(cube)
        {
            glGenBuffers(1, &m_Buffer);
            glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cube.vertices.size() * sizeof(MeshVertex)), cube.vertices.data(),
                         GL_STATIC_DRAW);
            glGenTextures(2, m_Textures);
            for (int i = 0; i < 2; ++i)
            {
                glBindTexture(GL_TEXTURE_2D, m_Textures[i]);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kMaterials[i].texel);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            }
        }

        ~PlainMeshScene()
        {
            glDeleteTextures(2, m_Textures);
            glDeleteBuffers(1, &m_Buffer);
        }

        void Frame()
        {
            // The pointer calls below capture the buffer bound at that moment, so this bind must
            // come first; their last arguments are then byte offsets into it.
            glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_NORMAL_ARRAY);
            glClientActiveTexture(GL_TEXTURE0);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), nullptr);
            glNormalPointer(GL_FLOAT, sizeof(MeshVertex), reinterpret_cast<void*>(12));
            glTexCoordPointer(2, GL_FLOAT, sizeof(MeshVertex), reinterpret_cast<void*>(24));
            glActiveTexture(GL_TEXTURE0);
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glEnable(GL_DEPTH_TEST);
            // The cubes share one z, so with GL_LESS an equal depth fails and a pixel keeps the
            // first cube that covered it. The order of the draws therefore shapes the picture and
            // must be the same on both sides.
            glDepthFunc(GL_LESS);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // The engine's front faces wind clockwise: the same faces are culled on both sides.
            glFrontFace(GL_CW);
            // The light's position and colours, the ambient, the projection and the clear colour
            // are not set in this frame: it uses what the context holds. In
            // BM_MeshDrawsInTwoMaterials a device frame has run before it and set them.
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glMatrixMode(GL_MODELVIEW);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            for (int d = 0; d < kMeshDraws; ++d)
            {
                const int i = d & 1;
                // The blend function was set once above; since just one material blends, switching
                // blending on and off is enough.
                i ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
                glBindTexture(GL_TEXTURE_2D, m_Textures[i]);
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, kMaterials[i].diffuse);
                glLoadMatrixf(WorldOf(d).GetPtr());
                // The indices are read from client memory, which holds as long as no element
                // buffer is bound; with one bound, GL would take this address as an offset.
                glDrawElements(GL_TRIANGLES, GLsizei(m_Cube.indices.size()), GL_UNSIGNED_SHORT, m_Cube.indices.data());
            }
            glFinish();
        }

    private:
        const Cube& m_Cube;
        GLuint m_Buffer = 0;
        GLuint m_Textures[2] = {};
    };

    // The plain frame of the last 1.1 mesh run, which the 2.0 device's frame must match too.
    std::vector<uint8_t> s_PlainMeshFrame;

    // The device's frames and the plain frames alternate on one 1.1 context; the device forgets
    // its cache after each plain frame, which changed GL behind it.
    void BM_MeshDrawsInTwoMaterials(benchmark::State& state)
    {
        std::unique_ptr<host::GLSurface> surface = MakeSurface(1, state);
        if (!surface)
            return;
        const Cube cube = MakeCube();
        std::unique_ptr<GfxDevice> device(CreateGfxDeviceGLES());
        device->SetViewport(0, 0, kSize, kSize);
        double deviceSeconds = 0, plainSeconds = 0;
        {
            // The scenes live in this inner block so that their destructors run before
            // device.reset() below, with the context still there.
            DeviceMeshScene ours(*device, cube);
            PlainMeshScene plain(cube);
            // One untimed frame of each takes first-use work out of the measurement.
            ours.Frame();
            plain.Frame();
            for (auto _ : state)
            {
                // Called before the clock starts, so forgetting the cache is not timed, but
                // setting the state again afterwards is part of the device's frame.
                device->InvalidateState();
                const Clock::time_point start = Clock::now();
                ours.Frame();
                const Clock::time_point middle = Clock::now();
                plain.Frame();
                plainSeconds += Seconds(middle, Clock::now());
                deviceSeconds += Seconds(start, middle);
            }
            // The pictures are compared after the loop, outside the timing. Each frame clears
            // first, so neither can pass on the other's pixels.
            device->InvalidateState();
            ours.Frame();
            const std::vector<uint8_t> ourFrame = ReadFrame();
            plain.Frame();
            s_PlainMeshFrame = ReadFrame();
            if (const char* wrong = FrameDisagreement(ourFrame, s_PlainMeshFrame, kBlack, 3))
                state.SkipWithError(wrong);
        }
        device.reset();
        const double n = double(state.iterations());
        state.counters["gles11_device_ms_per_frame"] = 1000 * deviceSeconds / n;
        state.counters["plain_gles11_ms_per_frame"] = 1000 * plainSeconds / n;
        // Device time over plain time: 60 ms against 50 ms gives 1.2, so above 1 the device is the
        // slower one.
        state.counters["gles11_device_vs_plain"] = deviceSeconds / plainSeconds;
    }

    // The same frames through the 2.0 device, beside the 1.1 ones.
    void BM_MeshDrawsInTwoMaterialsOnGLES20(benchmark::State& state)
    {
        std::unique_ptr<host::GLSurface> surface = MakeSurface(2, state);
        if (!surface)
            return;
        const Cube cube = MakeCube();
        std::unique_ptr<GfxDevice> device(CreateGfxDeviceGLES20());
        device->SetViewport(0, 0, kSize, kSize);
        double seconds = 0;
        {
            DeviceMeshScene ours(*device, cube);
            ours.Frame();
            // Run after the 1.1 benchmark, it must leave the plain frame's picture; run alone, it can
            // only show that it drew.
            const std::vector<uint8_t> frame = ReadFrame();
            if (const char* wrong =
                    FrameDisagreement(frame, s_PlainMeshFrame.empty() ? frame : s_PlainMeshFrame, kBlack, 3))
                state.SkipWithError(wrong);
            for (auto _ : state)
            {
                // Nothing else changes GL in this context, so the cache is not invalidated here.
                // These frames start with the state of the last one known to the device, unlike
                // those in the 1.1 loop.
                const Clock::time_point start = Clock::now();
                ours.Frame();
                seconds += Seconds(start, Clock::now());
            }
        }
        device.reset();
        state.counters["gles20_device_ms_per_frame"] = 1000 * seconds / double(state.iterations());
    }

    void BM_ImmediateQuads(benchmark::State& state)
    {
        std::unique_ptr<host::GLSurface> surface = MakeSurface(1, state);
        if (!surface)
            return;
        std::unique_ptr<GfxDevice> device(CreateGfxDeviceGLES());
        device->SetViewport(0, 0, kSize, kSize);
        device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
        device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
        const int quads = 100000;
        struct QuadVertex
        {
            float position[3];
            uint8_t color[4];
        };
        std::vector<QuadVertex> vertices;
        std::vector<uint16_t> indices;
        vertices.reserve(size_t(quads) * 4);
        for (int q = 0; q < quads; ++q)
        {
            // The quads tile a 100 x 100 grid of 0.02 steps over the whole frame, ten layers deep.
            // Quad 12,345 is in column 45 and row 23, at x = -0.1 and y = -0.54.
            const float x = float(q % 100) * 0.02f - 1, y = float(q / 100 % 100) * 0.02f - 1;
            // Wraps at 256, so quad 300 gets shade 44; neighbours differ, and a misplaced quad
            // shows in the comparison.
            const uint8_t shade = uint8_t(q);
            // Bit 0 is the x side and bit 1 the y side, so 0, 1, 3, 2 walks around the edge of the
            // quad. In the order 0, 1, 2, 3 the outline would cross itself.
            for (int corner : { 0, 1, 3, 2 })
                vertices.push_back(
                    { { x + (corner & 1) * 0.02f, y + (corner >> 1) * 0.02f, 0 }, { shade, 90, 200, 255 } });
        }
        // One draw of 16-bit indices reaches 16,384 quads: the reference draws in as few as that allows.
        const int quadsPerDraw = 16384;
        // The last quad uses indices up to 16,383 * 4 + 3 = 65,535, the largest a uint16_t holds.
        // Each quad is cut along the diagonal from its vertex 0 to its vertex 2.
        for (int q = 0; q < quadsPerDraw; ++q)
            for (int i : { 1, 2, 0, 2, 3, 0 })
                indices.push_back(uint16_t(q * 4 + i));
        // The colour is set before the vertex it belongs to. All 400,000 vertices go through one
        // Begin and End pair, so any splitting into draws is left to the device and counts in its
        // time.
        auto deviceQuads = [&] {
            device->ImmediateBegin(kPrimitiveQuads);
            for (const QuadVertex& v : vertices)
            {
                device->ImmediateColor(v.color[0] / 255.0f, v.color[1] / 255.0f, v.color[2] / 255.0f, 1.0f);
                device->ImmediateVertex(v.position[0], v.position[1], v.position[2]);
            }
            device->ImmediateEnd();
            glFinish();
        };
        auto plainQuads = [&] {
            // With a buffer bound, the client addresses given below would be taken as offsets into
            // it.
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            // Moving the base pointers lets one index list serve each draw. 100,000 quads take
            // seven draws, the last with 100,000 - 98,304 = 1,696 quads, or 10,176 indices.
            for (int first = 0; first < quads; first += quadsPerDraw)
            {
                const QuadVertex* base = vertices.data() + size_t(first) * 4;
                glVertexPointer(3, GL_FLOAT, sizeof(QuadVertex), base->position);
                glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(QuadVertex), base->color);
                glDrawElements(GL_TRIANGLES, GLsizei(std::min(quadsPerDraw, quads - first) * 6), GL_UNSIGNED_SHORT,
                               indices.data());
            }
            glFinish();
            // The arrays enabled above are switched off again before the device draws next in this
            // context.
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
        };
        // Each side from a black frame, so the later one cannot pass on the earlier one's quads; this
        // first pair also takes the driver's first-use compiles out of the timing.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        deviceQuads();
        const std::vector<uint8_t> deviceFrame = ReadFrame();
        glClear(GL_COLOR_BUFFER_BIT);
        plainQuads();
        if (const char* wrong = FrameDisagreement(deviceFrame, ReadFrame(), kBlack, 1))
        {
            state.SkipWithError(wrong);
            return;
        }
        double deviceSeconds = 0, plainSeconds = 0;
        // The timed rounds draw over the previous picture without clearing, so neither side's time
        // includes a clear.
        for (auto _ : state)
        {
            Clock::time_point start = Clock::now();
            deviceQuads();
            Clock::time_point middle = Clock::now();
            plainQuads();
            Clock::time_point end = Clock::now();
            deviceSeconds += Seconds(start, middle);
            plainSeconds += Seconds(middle, end);
        }
        const double n = double(state.iterations());
        state.counters["device_ms"] = 1000 * deviceSeconds / n;
        state.counters["client_array_ms"] = 1000 * plainSeconds / n;
        state.counters["device_vs_client_array"] = deviceSeconds / plainSeconds;
        device.reset();
    }

    // The texture over the whole 64 x 64 frame, texel for texel from its level 4: the frame shows whether
    // the mip chain arrived.
    std::vector<uint8_t> DrawLevel4(GLuint texture)
    {
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        // A 1024-texel side over 64 pixels is a reduction by 16 = 2^4, which selects level 4. With
        // a level missing from the chain the texture would be incomplete, and ES 1.1 would draw as
        // if texturing were off.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glEnable(GL_TEXTURE_2D);
        // Replace passes the texel through unmodified by vertex colour, and the states switched
        // off below could otherwise alter or drop pixels.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const float corners[8] = { -1, -1, 1, -1, -1, 1, 1, 1 }, uv[8] = { 0, 0, 1, 0, 0, 1, 1, 1 };
        // The corner and UV arrays are locals read straight from memory by glDrawArrays. The
        // client arrays are disabled before returning, so no later draw follows pointers to them.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, corners);
        glTexCoordPointer(2, GL_FLOAT, 0, uv);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        return ReadFrame();
    }

    void BM_UploadRGBA32WithMips(benchmark::State& state)
    {
        std::unique_ptr<host::GLSurface> surface = MakeSurface(1, state);
        if (!surface)
            return;
        std::unique_ptr<GfxDevice> device(CreateGfxDeviceGLES());
        // Halving 1024 down to 1 takes ten steps, hence 11 levels.
        const int size = 1024, mips = 11;
        std::vector<uint8_t> data;
        for (int level = 0; level < mips; ++level)
            for (int i = 0; i < std::max(size >> level, 1) * std::max(size >> level, 1); ++i)
                data.insert(data.end(), { uint8_t(i), uint8_t(i >> 8), uint8_t(level * 20), 255 });
        GLuint plainTexture = 0;
        glGenTextures(1, &plainTexture);
        double deviceSeconds = 0, argbSeconds = 0, plainSeconds = 0;
        const TextureID texture = device->CreateTextureID();
        auto uploadRGBA32 = [&] {
            GetTextureDevice()->UploadTexture2D(texture, kTexDim2D, data.data(), int(data.size()), size, size,
                                                kTexFormatRGBA32, mips, true, 0, 0, 0);
            glFinish();
        };
        auto uploadPlain = [&] {
            glBindTexture(GL_TEXTURE_2D, plainTexture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            size_t offset = 0;
            for (int level = 0; level < mips; ++level)
            {
                const int side = std::max(size >> level, 1);
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             data.data() + offset);
                // Steps to the next level in the packed data: level 1 starts at 4,194,304 and
                // level 2 at 5,242,880.
                offset += size_t(side) * side * 4;
            }
            glFinish();
        };
        // Both uploads once before the timing, which makes each texture's storage, and the same mip
        // level must come out of both.
        uploadRGBA32();
        // DrawLevel4 works with plain GL names, so the device's texture has to be looked up. The
        // cast holds because the device was made by CreateGfxDeviceGLES.
        const std::vector<uint8_t> ours =
            DrawLevel4(static_cast<GfxDeviceGLES*>(device.get())->GetGLTextureName(texture));
        uploadPlain();
        const char* wrong = FrameDisagreement(ours, DrawLevel4(plainTexture), kBlack, 0);
        // The plain upload and both test draws changed bindings and state unknown to the device.
        // With a stale cache it could skip a bind and upload into the wrong texture.
        device->InvalidateState();
        if (wrong != nullptr)
        {
            state.SkipWithError(wrong);
            return;
        }
        for (auto _ : state)
        {
            Clock::time_point t0 = Clock::now();
            uploadRGBA32();
            Clock::time_point t1 = Clock::now();
            // The same bytes are declared as ARGB32, so the texture ends up with other colours.
            // That does not matter here: this step is there for its time, and the pictures were
            // compared before the loop.
            GetTextureDevice()->UploadTexture2D(texture, kTexDim2D, data.data(), int(data.size()), size, size,
                                                kTexFormatARGB32, mips, true, 0, 0, 0);
            glFinish();
            Clock::time_point t2 = Clock::now();
            uploadPlain();
            Clock::time_point t3 = Clock::now();
            // The device binds through its cache; the plain upload bound behind it.
            device->InvalidateState();
            deviceSeconds += Seconds(t0, t1);
            argbSeconds += Seconds(t1, t2);
            plainSeconds += Seconds(t2, t3);
        }
        const double n = double(state.iterations());
        state.counters["device_rgba32_ms"] = 1000 * deviceSeconds / n;
        state.counters["device_argb32_converted_ms"] = 1000 * argbSeconds / n;
        state.counters["plain_teximage_ms"] = 1000 * plainSeconds / n;
        // Both ratios are taken against the same plain upload, so they can be compared with each
        // other.
        state.counters["rgba32_vs_plain"] = deviceSeconds / plainSeconds;
        state.counters["argb32_vs_plain"] = argbSeconds / plainSeconds;
        device->DeleteTexture(texture);
        glDeleteTextures(1, &plainTexture);
        device.reset();
    }
}

// Benchmarks run in the order they are registered, so this one must stay ahead of the 2.0 one to
// leave it the plain frame. The count is fixed because one iteration already draws 20,000 cubes.
BENCHMARK(BM_MeshDrawsInTwoMaterials)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_MeshDrawsInTwoMaterialsOnGLES20)->Unit(benchmark::kMillisecond)->Iterations(12);
// Without a fixed count the library may call the function several times while it looks for one,
// and the setup and picture check are repeated in each call, outside the summed times.
BENCHMARK(BM_ImmediateQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadRGBA32WithMips)->Unit(benchmark::kMillisecond);
