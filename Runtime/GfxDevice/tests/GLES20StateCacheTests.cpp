/*
 * Checks that the device drops GL calls that would change nothing, yet still issues them when its
 * record of the GL state no longer holds. Most tests bring the device to a known state, zero the
 * call counters, make a request and count what got through, so the reset has to come right before
 * the request being measured. Others read the state back with glGet or look at a drawn pixel,
 * because a count alone cannot show that the right state is in force. InvalidateState makes the
 * device forget its record, which gives a test a fresh start.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/TestSupport/GLCallCounter/GLCallCounter.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <functional>

namespace
{
    // The helpers turn a few arguments into state objects and leave the remaining fields at their
    // defaults. Equal arguments give the same pointer, so a lambda can call a helper again on each
    // run and still ask for the same object.
    class GLES20StateCache : public GLES20DeviceFixture
    {
    protected:
        const DeviceBlendState* Blend(int src, int dst, int alphaTest = kFuncDisabled, int mask = kColorWriteAll)
        {
            GfxBlendState state;
            state.srcBlend = state.srcBlendAlpha = src;
            state.dstBlend = state.dstBlendAlpha = dst;
            state.alphaTest = alphaTest;
            state.renderTargetWriteMask = mask;
            return m_Device->CreateBlendState(state);
        }
        const DeviceRasterState* Raster(int cull, int bias)
        {
            GfxRasterState state;
            state.cullMode = cull;
            state.depthBias = bias;
            return m_Device->CreateRasterState(state);
        }
        const DeviceStencilState* Stencil(bool enable)
        {
            GfxStencilState state;
            state.stencilEnable = enable;
            state.stencilPassOpFront = kStencilOpReplace;
            return m_Device->CreateStencilState(state);
        }
    };

    // Copies the global capabilities when made and puts them back at the end of the scope, also
    // when a failed ASSERT leaves the test early. Without it, changed flags would reach the tests
    // that run later.
    class CapsOverride
    {
    public:
        CapsOverride() : m_Saved(gGraphicsCaps) {}
        ~CapsOverride() { gGraphicsCaps = m_Saved; }

    private:
        GraphicsCaps m_Saved;
    };
}

TEST_F(GLES20StateCache, EqualDescriptionsShareOneStateObject)
{
    EXPECT_EQ(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha), Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha));
    EXPECT_NE(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha), Blend(kBlendOne, kBlendOne));
    GfxDepthState depth;
    const DeviceDepthState* first = m_Device->CreateDepthState(depth);
    EXPECT_EQ(first, m_Device->CreateDepthState(depth));
    // One changed field is enough for a separate object; the earlier pointer stays valid to
    // compare against.
    depth.depthWrite = false;
    EXPECT_NE(first, m_Device->CreateDepthState(depth));
    EXPECT_EQ(Raster(kCullFront, 2), Raster(kCullFront, 2));
    EXPECT_EQ(Stencil(true), Stencil(true));
}

TEST_F(GLES20StateCache, AStateAlreadySetIssuesNoGLCall)
{
    const TextureID texture = m_Device->CreateTextureID();
    GfxDepthState depthDescription;
    depthDescription.depthWrite = false;
    const DeviceDepthState* depth = m_Device->CreateDepthState(depthDescription);
    struct Case
    {
        const char* what;
        // Runs twice per case, so it has to make the same request both times.
        std::function<void()> set;
    };
    const Case cases[] = {
        { "blend state", [&] { m_Device->SetBlendState(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha), 0.5f); } },
        // Another object whose GL state is the same: only the alpha test differs, which is no GL state.
        { "blend values",
          [&] {
              // The counter outlives each call, so two runs in a row take kFuncLess and then
              // kFuncGreater. The pointers differ, and the second request can only be dropped by
              // comparing the blend values themselves.
              static int round = 0;
              m_Device->SetBlendState(Blend(kBlendOne, kBlendOne, round++ % 2 ? kFuncGreater : kFuncLess), 0.5f);
          } },
        { "depth state", [&] { m_Device->SetDepthState(depth); } },
        { "stencil state", [&] { m_Device->SetStencilState(Stencil(true), 3); } },
        { "raster state", [&] { m_Device->SetRasterState(Raster(kCullFront, 2)); } },
        { "user backface mode", [&] { m_Device->SetUserBackfaceMode(true); } },
        { "mirrored world", [&] { m_Device->SetNormalizationBackface(2, true); } },
        { "scissor off", [&] { m_Device->DisableScissor(); } },
        { "texture binding", [&] { m_Device->SetTexture(2, texture, kTexDim2D); } },
        { "fixed-function program",
          [&] {
              m_Device->ImmediateBegin(kPrimitiveTriangles);
              m_Device->BeforeDrawCall(false);
          } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Forgetting the state first makes the opening request reach GL. That non-zero count is
        // the control: without it, a zero on the second run could just mean that the request never
        // issues calls.
        m_Device->InvalidateState();
        ResetGLCallCounts();
        c.set();
        EXPECT_GT(GLCallTotal(), 0) << "the first request after InvalidateState reaches GL";
        ResetGLCallCounts();
        c.set();
        if (std::string(c.what) == "fixed-function program")
            EXPECT_EQ(GLCallCount("glUseProgram"), 0) << "the values go up every draw, the program once";
        else
            EXPECT_EQ(GLCallTotal(), 0);
    }
    m_Device->DeleteTexture(texture);
}

// GL code outside the device (a plug-in, a movie) may change any state before it invalidates the
// device's, so setting the same state object again must reach GL.
TEST_F(GLES20StateCache, AResetForgetsTheStateObjectsSoTheyReachGLAgain)
{
    GfxDepthState depthDescription;
    depthDescription.depthFunc = kFuncGreater;
    const DeviceDepthState* depth = m_Device->CreateDepthState(depthDescription);
    struct Case
    {
        const char* what;
        std::function<void()> set;
        // Calls GL directly, so the device's record no longer matches the real state.
        std::function<void()> changeBehind;
        GLenum query;
        GLint expected;
    };
    const Case cases[] = {
        { "depth", [&] { m_Device->SetDepthState(depth); }, [] { glDepthFunc(GL_LESS); }, GL_DEPTH_FUNC, GL_GREATER },
        { "blend", [&] { m_Device->SetBlendState(Blend(kBlendOne, kBlendOne), 0.0f); }, [] { glDisable(GL_BLEND); },
          GL_BLEND, GL_TRUE },
        { "stencil", [&] { m_Device->SetStencilState(Stencil(true), 3); }, [] { glDisable(GL_STENCIL_TEST); },
          GL_STENCIL_TEST, GL_TRUE },
        { "raster", [&] { m_Device->SetRasterState(Raster(kCullFront, 0)); }, [] { glDisable(GL_CULL_FACE); },
          GL_CULL_FACE, GL_TRUE },
    };
    // In the depth case GL goes from GL_GREATER to GL_LESS behind the device's back. Were the
    // state object still remembered after InvalidateState, the second set() would be skipped as
    // unchanged and the query would read GL_LESS.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.set();
        c.changeBehind();
        m_Device->InvalidateState();
        c.set();
        // Capabilities such as GL_BLEND read back as 0 or 1 through glGetIntegerv, so the same
        // query serves them and the depth function.
        GLint value = -1;
        glGetIntegerv(c.query, &value);
        EXPECT_EQ(value, c.expected);
    }
}

TEST_F(GLES20StateCache, AChangeIssuesOnlyTheCallsThatDiffer)
{
    // This first state turns blending on with the full colour mask. The next one differs in its
    // factors alone, so one call is expected.
    m_Device->SetBlendState(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha), 0.0f);
    ResetGLCallCounts();
    m_Device->SetBlendState(Blend(kBlendOne, kBlendOne), 0.0f);
    EXPECT_EQ(GLCallCount("glBlendFuncSeparate"), 1);
    EXPECT_EQ(GLCallCount("glEnable"), 0) << "blending was on already";
    EXPECT_EQ(GLCallCount("glColorMask"), 0);

    m_Device->SetRasterState(Raster(kCullBack, 0));
    ResetGLCallCounts();
    // Only the bias changes. Going from 0 to 4 needs the offset values and one glEnable, while the
    // cull mode stays as it is.
    m_Device->SetRasterState(Raster(kCullBack, 4));
    EXPECT_EQ(GLCallCount("glCullFace"), 0);
    EXPECT_EQ(GLCallCount("glPolygonOffset"), 1);
    EXPECT_EQ(GLCallCount("glEnable"), 1) << "polygon offset fill";

    // A stencil object set again with another reference applies the whole stencil state.
    m_Device->SetStencilState(Stencil(true), 1);
    ResetGLCallCounts();
    // The reference is passed beside the object and is not part of it. Comparing pointers alone
    // would skip this request and leave 1 in force.
    m_Device->SetStencilState(Stencil(true), 2);
    EXPECT_EQ(GLCallCount("glStencilMask"), 1);
    // Which of the two functions is used depends on the two-sided stencil capability, so their
    // counts are added.
    EXPECT_GE(GLCallCount("glStencilFuncSeparate") + GLCallCount("glStencilFunc"), 1);
}

TEST_F(GLES20StateCache, AColourClearForgetsAPartialMaskSoTheBlendStateReturns)
{
    // glClear obeys the colour mask. With only green writable, a colour clear would leave the
    // other channels as they were, so the device has to open the mask first.
    const DeviceBlendState* greenOnly = Blend(kBlendOne, kBlendZero, kFuncDisabled, kColorWriteG);
    m_Device->SetBlendState(greenOnly, 0.0f);
    const float black[4] = { 0, 0, 0, 1 };
    m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
    ResetGLCallCounts();
    // The same object as before the clear. Had the device still remembered it, this call would be
    // skipped and later draws would write to all channels.
    m_Device->SetBlendState(greenOnly, 0.0f);
    EXPECT_EQ(GLCallCount("glColorMask"), 1);
    ResetGLCallCounts();
    // The first of these clears has to open the green-only mask again, which is the one call
    // counted; the second has nothing left to change.
    m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
    m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
    EXPECT_EQ(GLCallCount("glColorMask"), 1) << "the second clear finds the full mask set";
}

TEST_F(GLES20StateCache, InjectedCapabilitiesChooseTheGLCalls)
{
    CapsOverride caps;
    struct Case
    {
        bool minMax;
        bool twoSided;
        int equations;
        int separateStencil;
        int plainStencil;
    };
    // With two-sided stencil, function and operation are each set for front and back, which makes
    // 4 calls; without it, one call of each kind makes 2. The blend equation is set once with
    // min/max support and not at all without.
    const Case cases[] = {
        { true, true, 1, 4, 0 },
        { false, false, 0, 0, 2 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.minMax << " " << c.twoSided);
        gGraphicsCaps.hasBlendMinMax = c.minMax;
        gGraphicsCaps.hasTwoSidedStencil = c.twoSided;
        // The flags change while the device is running, so the recorded state is dropped and the
        // null states are set as a common start. Both happen before the counters are reset, so
        // their calls are not counted.
        m_Device->InvalidateState();
        m_Device->SetBlendState(nullptr, 0.0f);
        m_Device->SetStencilState(nullptr, 0);
        ResetGLCallCounts();
        m_Device->SetBlendState(Blend(kBlendOne, kBlendOne), 0.0f);
        m_Device->SetStencilState(Stencil(true), 1);
        EXPECT_EQ(GLCallCount("glBlendEquationSeparate"), c.equations);
        EXPECT_EQ(GLCallCount("glStencilFuncSeparate") + GLCallCount("glStencilOpSeparate"), c.separateStencil);
        EXPECT_EQ(GLCallCount("glStencilFunc") + GLCallCount("glStencilOp"), c.plainStencil);
    }
}

TEST_F(GLES20StateCache, TheActiveUnitAndBindingsAreSkippedWhenUnchanged)
{
    const TextureID textures[2] = { m_Device->CreateTextureID(), m_Device->CreateTextureID() };
    m_Device->SetTexture(0, textures[0], kTexDim2D);
    m_Device->SetTexture(1, textures[1], kTexDim2D);
    ResetGLCallCounts();
    // Unit 1 is already active and holds this texture, so neither the unit nor the binding needs a
    // call.
    m_Device->SetTexture(1, textures[1], kTexDim2D);
    EXPECT_EQ(GLCallTotal(), 0);
    // Unit 3 is beyond the units in use: it is bound even though it may hold the texture.
    m_Device->SetTexture(3, textures[0], kTexDim2D);
    EXPECT_EQ(GLCallCount("glBindTexture"), 1);
    EXPECT_EQ(GLCallCount("glActiveTexture"), 1);
    // A deleted texture leaves no binding behind: binding its name again reaches GL.
    m_Device->DeleteTexture(textures[1]);
    ResetGLCallCounts();
    // Deleting a texture makes GL reset its bindings to 0. If the cache still listed it on unit 1,
    // this request would be dropped and the unit would stay empty.
    m_Device->SetTexture(1, textures[1], kTexDim2D);
    EXPECT_EQ(GLCallCount("glBindTexture"), 1);
    m_Device->DeleteTexture(textures[0]);
    // Deleted a second time because it has been bound again since the first deletion.
    m_Device->DeleteTexture(textures[1]);
}

TEST_F(GLES20StateCache, UploadsBindThroughTheCacheSoLaterBindingsReachGL)
{
    // Three plain colours, so the pixel drawn at the end tells which texture was sampled.
    const uint8_t red[4] = { 255, 0, 0, 255 }, green[4] = { 0, 255, 0, 255 }, blue[4] = { 0, 0, 255, 255 };
    const TextureID first = MakeTexture(1, 1, red);
    const TextureID second = MakeTexture(1, 1, green);
    UseTexture(first);
    m_Device->SetTexture(1, second, kTexDim2D);
    // The upload binds its texture on unit 0, making that unit active.
    const TextureID third = MakeTexture(1, 1, blue);

    // Repeats the request made before the upload. Unit 1 still holds the texture, but unit 0 is
    // active now; if the upload had switched units without the cache knowing, this would be
    // skipped and unit 0 would stay active.
    m_Device->SetTexture(1, second, kTexDim2D);
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // This query answers for the active unit only, so it means what the test needs only together
    // with the check of the active unit.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE1);
    EXPECT_EQ(GLuint(bound), static_cast<TexturesGLES20*>(GetTextureDevice())->GetGLName(second));

    // The upload left its own texture on unit 0, so this binding has to reach GL again. A blue
    // pixel would show that it was dropped.
    UseTexture(first);
    DrawRect(0, 0, kWidth, kHeight, 0, { 1, 1, 1, 1 });
    EXPECT_TRUE(PixelIs(kWidth / 2, kHeight / 2, { 1, 0, 0, 1 })) << "the first texture, not the uploaded one";
    for (TextureID texture : { first, second, third })
        m_Device->DeleteTexture(texture);
}

TEST_F(GLES20StateCache, ADescriptionOutsideItsEnumerationsIsRefusedForTheDefault)
{
    // Each description has a single field out of range: too large, negative, or, with
    // kStencilOpCount, just past the last valid value.
    GfxBlendState blend;
    blend.srcBlend = 42;
    GfxDepthState depth;
    depth.depthFunc = -3;
    GfxStencilState stencil;
    stencil.stencilPassOpBack = kStencilOpCount;
    GfxRasterState raster;
    raster.cullMode = 7;
    LogCapture log;
    // A refused description gives the very object that the default one gives, so the caller gets a
    // usable state and not null.
    EXPECT_EQ(m_Device->CreateBlendState(blend), m_Device->CreateBlendState(GfxBlendState()));
    EXPECT_EQ(m_Device->CreateDepthState(depth), m_Device->CreateDepthState(GfxDepthState()));
    EXPECT_EQ(m_Device->CreateStencilState(stencil), m_Device->CreateStencilState(GfxStencilState()));
    EXPECT_EQ(m_Device->CreateRasterState(raster), m_Device->CreateRasterState(GfxRasterState()));
    // Four refusals make four entries, so the default descriptions on the right-hand sides log
    // nothing. ASSERT stops the test before entries 0 and 3 are read from a shorter list.
    ASSERT_EQ(log.Count(), 4u);
    EXPECT_EQ(log.Entries()[0].message, "Invalid blend state description; using the default one");
    EXPECT_EQ(log.Entries()[3].message, "Invalid raster state description; using the default one");
}

TEST_F(GLES20StateCache, TheQuadIndexBufferOutlivesInvalidateState)
{
    // GLES2 has no quad primitive, so the quad is drawn through an index buffer. Round 0 creates
    // it; round 1 runs after InvalidateState and must find it again, with no glGenBuffers call.
    for (int round = 0; round < 2; ++round)
    {
        ResetGLCallCounts();
        m_Device->ImmediateBegin(kPrimitiveQuads);
        // Gives the corners (0,0), (1,0), (0,1) and (1,1). Only the calls are counted, so the
        // shape on screen does not matter.
        for (int i = 0; i < 4; ++i)
            m_Device->ImmediateVertex(static_cast<float>(i % 2), static_cast<float>(i / 2), 0);
        m_Device->ImmediateEnd();
        EXPECT_EQ(GLCallCount("glGenBuffers"), round == 0 ? 1 : 0) << round;
        EXPECT_EQ(GLCallCount("glDrawElements"), 1);
        m_Device->InvalidateState();
    }
}
