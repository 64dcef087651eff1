// Per-frame batched geometry through the device's dynamic buffer against what a GL programmer would
// write by hand: glBufferData of the same vertex and index bytes into a stream buffer, then the same
// draw. Both sides copy the same prepared batch and wait for the draw, in the same run.
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Runtime/TestSupport/FrameAgreement.h"
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    // Position, normal and UV are 3 + 3 + 2 floats, which interleaved tightly in channel order
    // make the 32 bytes of kStride. MakeBatch writes its floats in that order, so one memcpy fills
    // a chunk. A change to the mask has to be carried into the stride, MakeBatch and the offsets
    // in plainFrame.
    const uint32_t kChannels = kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskTexCoord0;
    const int kStride = 32;
    // A batch of small props: 300 boxes of 24 vertices and 36 indices each.
    const int kMeshes = 300;
    const int kVerticesPerMesh = 24;
    // 300 x 24 makes 7,200 vertices, within reach of 16-bit indices, and 300 x 36 makes 10,800
    // indices: 230,400 and 21,600 bytes a frame.
    const int kIndicesPerMesh = 36;

    GLuint MakeProgram()
    {
        const char* vertex =
            "#version 100\nattribute vec4 a_Position;\nattribute vec3 a_Normal;\n"
            "attribute vec2 a_TexCoord;\nvarying vec4 v_Color;\n"
            "void main() { gl_Position = a_Position * 0.01; v_Color = vec4(a_Normal, a_TexCoord.x); }\n";
        const char* fragment = "#version 100\nprecision mediump float;\nvarying vec4 v_Color;\n"
                               "void main() { gl_FragColor = v_Color; }\n";
        GLuint program = glCreateProgram();
        for (auto [type, text] : { std::pair { GL_VERTEX_SHADER, vertex }, std::pair { GL_FRAGMENT_SHADER, fragment } })
        {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            // An attached shader is merely flagged here; GL frees it when the program is deleted.
            glDeleteShader(shader);
        }
        // Attribute bindings take effect at link time, so they have to come before glLinkProgram.
        // plainFrame feeds the same locations 0, 2 and 3.
        glBindAttribLocation(program, 0, "a_Position");
        glBindAttribLocation(program, 2, "a_Normal");
        glBindAttribLocation(program, 3, "a_TexCoord");
        glLinkProgram(program);
        return program;
    }

    // The vertices are a flat run of floats, eight to a vertex, so the vertex count is size * 4 /
    // kStride: 57,600 * 4 / 32 = 7,200.
    struct Batch
    {
        std::vector<float> vertices;
        std::vector<uint16_t> indices;
    };

    Batch MakeBatch()
    {
        Batch batch;
        for (int m = 0; m < kMeshes; ++m)
        {
            for (int v = 0; v < kVerticesPerMesh; ++v)
            {
                const float f = float(m * kVerticesPerMesh + v);
                // The normal is (0, 1, 0) throughout and the shader outputs it as the colour, so
                // covered pixels turn green and stand out from the magenta clear.
                batch.vertices.insert(batch.vertices.end(), { f * 0.001f, float(v & 1), float(v & 2), 0.0f, 1.0f, 0.0f,
                                                              float(v) / kVerticesPerMesh, 0.5f });
            }
            // Steps of 7 modulo 24 reach each vertex of the mesh once before repeating (0, 7, 14,
            // 21, 4, ...), since 7 and 24 share no factor. The highest index of the batch is 299 *
            // 24 + 23 = 7,199.
            for (int i = 0; i < kIndicesPerMesh; ++i)
                batch.indices.push_back(uint16_t(m * kVerticesPerMesh + (i * 7) % kVerticesPerMesh));
        }
        return batch;
    }

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void BM_BatchedGeometry_DynamicVBO_vs_glBufferData(benchmark::State& state)
    {
        host::SurfaceRequest request;
        request.width = 64;
        request.height = 64;
        request.apis = { 2 };
        std::string error;
        std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
        if (surface == nullptr)
        {
            state.SkipWithError(error.c_str());
            return;
        }
        std::unique_ptr<GfxDevice> device(CreateGfxDeviceGLES20());
        const GLuint program = MakeProgram();
        glUseProgram(program);
        const Batch batch = MakeBatch();
        const size_t vertexBytes = batch.vertices.size() * sizeof(float);
        const size_t indexBytes = batch.indices.size() * 2;
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        GLuint buffers[2];
        glGenBuffers(2, buffers);

        // The pointers from GetChunk are for writing until ReleaseChunk, so both copies sit
        // between the two calls and the draw comes last. The batch size is known beforehand, so
        // the counts reserved and released are the same.
        auto dynamicFrame = [&] {
            DynamicVBO& dynamic = device->GetDynamicVBO();
            void* vertices = nullptr;
            void* indices = nullptr;
            dynamic.GetChunk(kChannels, uint32_t(batch.vertices.size() * 4 / kStride), uint32_t(batch.indices.size()),
                             kDynamicTriangles, &vertices, &indices);
            std::memcpy(vertices, batch.vertices.data(), vertexBytes);
            std::memcpy(indices, batch.indices.data(), indexBytes);
            dynamic.ReleaseChunk(uint32_t(batch.vertices.size() * 4 / kStride), uint32_t(batch.indices.size()));
            dynamic.DrawChunk(channels);
            // Waiting here keeps this frame's GPU work inside its own timing; otherwise it would
            // spill into the other side's.
            glFinish();
        };
        // These raw calls share the context with the device, so the frame clears the array state
        // on entry and leaves with no buffer bound, ready for the next dynamicFrame.
        auto plainFrame = [&] {
            UnbindAllArrays();
            glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            // Respecifying the whole store lets the driver hand out fresh memory instead of
            // waiting for a draw that still reads the old one.
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), batch.vertices.data(), GL_STREAM_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexBytes), batch.indices.data(), GL_STREAM_DRAW);
            for (GLuint attribute : { 0u, 2u, 3u })
                glEnableVertexAttribArray(attribute);
            // With a buffer bound to GL_ARRAY_BUFFER the last argument is a byte offset: position
            // at 0, normal after 3 floats at 12, UV after 6 at 24.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(0));
            glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(12));
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(24));
            glDrawElements(GL_TRIANGLES, GLsizei(batch.indices.size()), GL_UNSIGNED_SHORT, nullptr);
            glFinish();
            UnbindAllArrays();
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        };
        // Each side once from a magenta frame, which neither draws, before the timing: the driver's
        // first-use compiles fall here, and the two must leave the same boxes.
        const uint8_t magenta[3] = { 255, 0, 255 };
        auto drawFromClear = [&](auto frame) {
            glClearColor(1, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            frame();
            std::vector<uint8_t> rgba(64 * 64 * 4);
            glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            return rgba;
        };
        // Both sides draw into the same framebuffer, so this picture is read back before the plain
        // side clears it. FrameDisagreement gives null when the two agree.
        const std::vector<uint8_t> dynamicImage = drawFromClear(dynamicFrame);
        if (const char* wrong = FrameDisagreement(dynamicImage, drawFromClear(plainFrame), magenta, 1))
        {
            state.SkipWithError(wrong);
            return;
        }
        double dynamicSeconds = 0.0, plainSeconds = 0.0;
        // The library's own time for an iteration covers both frames, so each side is summed
        // separately and reported through the counters.
        for (auto _ : state)
        {
            auto start = std::chrono::steady_clock::now();
            dynamicFrame();
            dynamicSeconds += Seconds(start);
            start = std::chrono::steady_clock::now();
            plainFrame();
            plainSeconds += Seconds(start);
        }
        // One frame moves 252,000 bytes, or 0.252 MB; 1,000 iterations in 0.5 s would give 504
        // MB/s.
        const double megabytes = double(vertexBytes + indexBytes) * double(state.iterations()) / 1e6;
        state.counters["dynamic_MB_per_s"] = megabytes / dynamicSeconds;
        state.counters["glBufferData_MB_per_s"] = megabytes / plainSeconds;
        // Both sides move the same bytes, so the inverse ratio of times is the ratio of speeds:
        // 0.6 s plain over 0.5 s dynamic gives 1.2, the dynamic buffer being faster.
        state.counters["dynamic_over_glBufferData"] = plainSeconds / dynamicSeconds;
        glDeleteBuffers(2, buffers);
        glDeleteProgram(program);
        // The device goes while the surface, and with it the GL context, still exists.
        device.reset();
    }
}

BENCHMARK(BM_BatchedGeometry_DynamicVBO_vs_glBufferData)->Unit(benchmark::kMicrosecond);
