// The demo's soft bloom (BlurBlendEffect) on a 1280 x 720 frame in the player over a headless OpenGL
// ES 2.0 device, against the same five passes (two downsampling copies, a vertical and a horizontal
// five-tap blur at a quarter size, the threshold composite) written in plain OpenGL ES 2.0, and
// against plain Graphics.Blit copies through the same temporaries. Each side ends its frame with a
// one-pixel read back; the figures are milliseconds a frame and the ratio of the bloom to plain GL.
// And QuadMeshBuilder.MeshesForGrid (320, 180) against the same arrays filled in a plain loop.
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/TestSupport/FrameAgreement.h"
#include "Runtime/TestSupport/PlayerBench/ManagedBench.h"
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
    constexpr int kWidth = 1280, kHeight = 720;
    constexpr float kSpread = 1.5F, kThreshold = 0.6F, kAmount = 0.35F;

    void HandTheShaders();

    bench::ManagedSide s_Side(
        "EffectsBenchManaged.dll", "Morvask.Effects.Bench.EffectsBench:",
        { .clock = bench::GameClock::Simulated, .width = 64, .height = 64, .afterStart = HandTheShaders });

    // The effects' shaders are read from the source folder.
    void HandTheShaders()
    {
        MonoString* shaders = mono_string_new(mono_domain_get(), ZIRUZ_EFFECT_SHADERS);
        void* args[] = { shaders };
        s_Side.Call("Setup(string)", args);
    }

    int64_t Managed(const char* method, void** args)
    {
        return *static_cast<int64_t*>(mono_object_unbox(s_Side.Call(method, args)));
    }

    const char kVertex[] = R"(attribute vec4 position;
attribute vec2 uv;
varying highp vec2 v;
void main() { gl_Position = position; v = uv; })";
    const char kCopy[] = R"(precision highp float;
uniform sampler2D tex;
varying highp vec2 v;
void main() { gl_FragColor = texture2D(tex, v); })";
    const char kBlur[] = R"(precision highp float;
uniform sampler2D tex;
uniform vec2 offsets;
varying highp vec2 v;
void main() {
    gl_FragColor = texture2D(tex, v) * 0.4 + (texture2D(tex, v + offsets) + texture2D(tex, v - offsets)) * 0.2 +
        (texture2D(tex, v + 2.0 * offsets) + texture2D(tex, v - 2.0 * offsets)) * 0.1;
})";
    const char kComposite[] = R"(precision highp float;
uniform sampler2D tex;
uniform sampler2D blurred;
uniform float threshold;
uniform float amount;
varying highp vec2 v;
void main() {
    vec4 c = texture2D(tex, v);
    gl_FragColor = vec4(c.rgb + max(texture2D(blurred, v).rgb - threshold, 0.0) * amount, c.a);
})";

    GLuint Program(const char* fragment)
    {
        auto compile = [](GLenum kind, const char* text) {
            GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (!ok)
                bench::Fail("a plain GL shader does not compile");
            return shader;
        };
        GLuint program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment));
        glBindAttribLocation(program, 0, "position");
        glBindAttribLocation(program, 1, "uv");
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok)
            bench::Fail("a plain GL program does not link");
        return program;
    }

    struct Target
    {
        GLuint texture = 0, framebuffer = 0;
        int width = 0, height = 0;
    };

    Target MakeTarget(int width, int height, const void* pixels)
    {
        Target target;
        target.width = width;
        target.height = height;
        glGenTextures(1, &target.texture);
        glBindTexture(GL_TEXTURE_2D, target.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glGenFramebuffers(1, &target.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            bench::Fail("a plain GL target is incomplete");
        return target;
    }

    // The bloom's passes in plain OpenGL ES 2.0, over a copy of the same frame.
    class PlainBloom
    {
    public:
        PlainBloom()
        {
            MonoArray* pixels = reinterpret_cast<MonoArray*>(s_Side.Call("SourcePixels()"));
            m_Source = MakeTarget(kWidth, kHeight, mono_array_addr_with_size(pixels, 4, 0));
            m_Destination = MakeTarget(kWidth, kHeight, nullptr);
            m_Half = MakeTarget(kWidth / 2, kHeight / 2, nullptr);
            m_A = MakeTarget(kWidth / 4, kHeight / 4, nullptr);
            m_B = MakeTarget(kWidth / 4, kHeight / 4, nullptr);
            m_Copy = Program(kCopy);
            m_Blur = Program(kBlur);
            m_Composite = Program(kComposite);
            const float quad[] = { -1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1 };
            glGenBuffers(1, &m_Quad);
            glBindBuffer(GL_ARRAY_BUFFER, m_Quad);
            glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
            GetGfxDevice().InvalidateState();
        }

        void Frame()
        {
            glDisable(GL_BLEND);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glDisable(GL_SCISSOR_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glBindBuffer(GL_ARRAY_BUFFER, m_Quad);
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
            Pass(m_Copy, m_Half, m_Source);
            Pass(m_Copy, m_A, m_Half);
            glUseProgram(m_Blur);
            glUniform2f(glGetUniformLocation(m_Blur, "offsets"), 0, kSpread / float(m_A.height));
            Pass(m_Blur, m_B, m_A);
            glUniform2f(glGetUniformLocation(m_Blur, "offsets"), kSpread / float(m_A.width), 0);
            Pass(m_Blur, m_A, m_B);
            glUseProgram(m_Composite);
            glUniform1i(glGetUniformLocation(m_Composite, "blurred"), 1);
            glUniform1f(glGetUniformLocation(m_Composite, "threshold"), kThreshold);
            glUniform1f(glGetUniformLocation(m_Composite, "amount"), kAmount);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, m_A.texture);
            glActiveTexture(GL_TEXTURE0);
            Pass(m_Composite, m_Destination, m_Source);
            uint8_t pixel[4];
            glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            benchmark::DoNotOptimize(pixel);
        }

        ~PlainBloom() { GetGfxDevice().InvalidateState(); }

        // The last frame's composite, RGBA rows from the bottom.
        std::vector<uint8_t> Destination() const
        {
            std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
            glBindFramebuffer(GL_FRAMEBUFFER, m_Destination.framebuffer);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            return rgba;
        }

    private:
        void Pass(GLuint program, const Target& to, const Target& from)
        {
            glUseProgram(program);
            glBindFramebuffer(GL_FRAMEBUFFER, to.framebuffer);
            glViewport(0, 0, to.width, to.height);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, from.texture);
            glUniform1i(glGetUniformLocation(program, "tex"), 0);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }

        Target m_Source, m_Destination, m_Half, m_A, m_B;
        GLuint m_Copy = 0, m_Blur = 0, m_Composite = 0, m_Quad = 0;
    };

    void BM_BloomAt1280x720(benchmark::State& state)
    {
        int frames = 5;
        int none = 0, bloom = 1, copies = 2;
        void* bloomArgs[] = { &frames, &bloom };
        void* copyArgs[] = { &frames, &copies };
        void* bareArgs[] = { &frames, &none };
        s_Side.Image();
        PlainBloom plain;
        // One frame of each before the timing, which takes the driver's first-use compiles and must
        // leave the same picture on both sides.
        int one = 1;
        void* oneBloom[] = { &one, &bloom };
        Managed("Frames(int,int)", oneBloom);
        MonoArray* ourPixels = reinterpret_cast<MonoArray*>(s_Side.Call("DestinationPixels()"));
        const uint8_t* ourBytes = reinterpret_cast<const uint8_t*>(mono_array_addr_with_size(ourPixels, 4, 0));
        const std::vector<uint8_t> ourFrame(ourBytes, ourBytes + size_t(kWidth) * kHeight * 4);
        plain.Frame();
        const uint8_t black[3] = { 0, 0, 0 };
        const char* wrong = FrameDisagreement(ourFrame, plain.Destination(), black, 2);
        GetGfxDevice().InvalidateState();
        if (wrong != nullptr)
        {
            state.SkipWithError(wrong);
            return;
        }
        double ours = 0, blits = 0, bare = 0, gl = 0;
        for (auto _ : state)
        {
            ours += double(Managed("Frames(int,int)", bloomArgs));
            blits += double(Managed("Frames(int,int)", copyArgs));
            bare += double(Managed("Frames(int,int)", bareArgs));
            const auto start = std::chrono::steady_clock::now();
            for (int f = 0; f < frames; ++f)
                plain.Frame();
            gl += double(
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
            GetGfxDevice().InvalidateState();
        }
        const double count = double(state.iterations()) * frames;
        state.counters["ms_bloom"] = ours / count / 1e6;
        state.counters["ms_plain_gl"] = gl / count / 1e6;
        state.counters["ms_blit_copies"] = blits / count / 1e6;
        state.counters["ms_read_back_alone"] = bare / count / 1e6;
        state.counters["ratio"] = ours / gl;
        int allocationFrames = 50;
        void* allocationArgs[] = { &allocationFrames, &bloom };
        state.counters["bytes_managed_per_frame"] =
            double(Managed("BloomAllocation(int,int)", allocationArgs)) / double(allocationFrames);
    }
    BENCHMARK(BM_BloomAt1280x720)->Unit(benchmark::kMillisecond);

    // The multi-pass bloom on half-float targets against plain blits through the same targets and sizes
    // (the fill-rate floor).
    void BM_HdrBloomAt1280x720(benchmark::State& state)
    {
        int frames = 5;
        int bloom = 5, copies = 6;
        void* bloomArgs[] = { &frames, &bloom };
        void* copyArgs[] = { &frames, &copies };
        s_Side.Image();
        // A frame of the copies before the timing takes the driver's first-use compiles, as the setup
        // does for the bloom.
        int one = 1;
        void* warmCopies[] = { &one, &copies };
        Managed("Frames(int,int)", warmCopies);
        double ours = 0, blits = 0;
        for (auto _ : state)
        {
            ours += double(Managed("Frames(int,int)", bloomArgs));
            blits += double(Managed("Frames(int,int)", copyArgs));
        }
        const double count = double(state.iterations()) * frames;
        state.counters["ms_hdr_bloom"] = ours / count / 1e6;
        state.counters["ms_blit_copies"] = blits / count / 1e6;
        state.counters["ratio"] = ours / blits;
        int allocationFrames = 50;
        void* allocationArgs[] = { &allocationFrames, &bloom };
        state.counters["bytes_managed_per_frame"] =
            double(Managed("BloomAllocation(int,int)", allocationArgs)) / double(allocationFrames);
    }
    BENCHMARK(BM_HdrBloomAt1280x720)->Unit(benchmark::kMillisecond);

    // The layered focus blur with bokeh against the unprocessed frame copied to the same destination.
    void BM_FocusBlurWithBokehAt1280x720(benchmark::State& state)
    {
        int frames = 3;
        int focus = 3, copy = 4;
        void* focusArgs[] = { &frames, &focus };
        void* copyArgs[] = { &frames, &copy };
        s_Side.Image();
        // A frame of each before the timing takes the driver's first-use compiles.
        int one = 1;
        void* warmFocus[] = { &one, &focus };
        void* warmCopy[] = { &one, &copy };
        Managed("Frames(int,int)", warmFocus);
        Managed("Frames(int,int)", warmCopy);
        double ours = 0, unprocessed = 0;
        for (auto _ : state)
        {
            ours += double(Managed("Frames(int,int)", focusArgs));
            unprocessed += double(Managed("Frames(int,int)", copyArgs));
        }
        const double count = double(state.iterations()) * frames;
        state.counters["ms_focus_blur"] = ours / count / 1e6;
        state.counters["ms_unprocessed"] = unprocessed / count / 1e6;
        state.counters["ratio"] = ours / unprocessed;
    }
    BENCHMARK(BM_FocusBlurWithBokehAt1280x720)->Unit(benchmark::kMillisecond);

    void BM_QuadMeshesFor320x180(benchmark::State& state)
    {
        int builds = 2;
        void* args[] = { &builds };
        s_Side.Image();
        double ours = 0, reference = 0;
        for (auto _ : state)
        {
            ours += double(Managed("GridMeshes(int)", args));
            reference += double(Managed("GridArrays(int)", args));
        }
        const double count = double(state.iterations()) * builds;
        state.counters["ms_meshes"] = ours / count / 1e6;
        state.counters["ms_plain_loop"] = reference / count / 1e6;
        state.counters["ratio"] = ours / reference;
    }
    BENCHMARK(BM_QuadMeshesFor320x180)->Unit(benchmark::kMillisecond);
}
