// The 1.1 device's state cache, counted over GLESv1_CM: what a call sends and what it skips.
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/TestSupport/GLES20Device/GLES11DeviceFixture.h"
#include "Runtime/TestSupport/GLCallCounter/GLCallCounter.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <GLES/gl.h>

namespace
{
    // Both helpers serve the comparison of the two sides of a cache: Blend makes state objects to
    // set through the device, and TexEnv asks GL itself, so an expectation sees what really
    // arrived there and not what the device remembers.
    class GLES11StateCache : public GLES11DeviceFixture
    {
    protected:
        // Colour and alpha get the same factors, because the 1.1 blend function has one pair for
        // both. The alpha test's reference is not part of the object; it goes to SetBlendState
        // with each call.
        const DeviceBlendState* Blend(int src, int dst, int alphaTest = kFuncDisabled)
        {
            GfxBlendState state;
            state.srcBlend = state.srcBlendAlpha = src;
            state.dstBlend = state.dstBlendAlpha = dst;
            state.alphaTest = alphaTest;
            return m_Device->CreateBlendState(state);
        }

        // GL answers for the active texture unit, so the result belongs to whichever unit the last
        // device call left active.
        GLint TexEnv(GLenum name)
        {
            GLint value = 0;
            glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
            return value;
        }
    };
}

TEST_F(GLES11StateCache, BindingTheBoundTextureAgainCostsNothingUntilItIsDeleted)
{
    const uint8_t white[4] = { 255, 255, 255, 255 };
    const TextureID texture = MakeNearestTexture(1, 1, white);
    m_Device->SetTexture(1, texture, kTexDim2D);
    // Counting starts after the first bind, so the total below belongs to the repeated call alone.
    ResetGLCallCounts();
    m_Device->SetTexture(1, texture, kTexDim2D);
    EXPECT_EQ(GLCallTotal(), 0);
    // GL puts texture 0 in place of a bound texture that is deleted. The remembered binding must
    // go with it, or setting the same id again would be skipped and the unit would stay empty.
    m_Device->DeleteTexture(texture);
    ResetGLCallCounts();
    m_Device->SetTexture(1, texture, kTexDim2D);
    EXPECT_EQ(GLCallCount("glBindTexture"), 1);
}

TEST_F(GLES11StateCache, FogIsSwitchedOffOnceAndOnAgainAfterwards)
{
    // Linear fog from 1 to 10 with a density of 0.1, which the linear mode does not use.
    GfxFogParams fog = { 1, { 0.5f, 0.5f, 0.5f, 1 }, 1.0f, 10.0f, 0.1f };
    m_Device->EnableFog(fog);
    ResetGLCallCounts();
    m_Device->EnableFog(fog);
    EXPECT_EQ(GLCallTotal(), 0);
    // The first call sends one glDisable and one glFogf; the second finds the fog off and adds
    // nothing to either count.
    m_Device->DisableFog();
    m_Device->DisableFog();
    EXPECT_EQ(GLCallCount("glDisable"), 1);
    EXPECT_EQ(GLCallCount("glFogf"), 1) << "the density goes to 0 once";
    ResetGLCallCounts();
    // These are the same parameters as before the switch-off. A cache that compared only them, and
    // not that fog is now off, would skip this call and leave the fog off.
    m_Device->EnableFog(fog);
    EXPECT_EQ(GLCallCount("glEnable"), 1);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
}

TEST_F(GLES11StateCache, Dot3LeavesTheAlphaCombinerAsItWas)
{
    const uint8_t white[4] = { 255, 255, 255, 255 };
    const TextureID texture = MakeNearestTexture(1, 1, white);
    GfxTextureStage stage;
    stage.texture = texture;
    // The first combiner puts GL_ADD into the alpha combiner. It has to differ from the replace of
    // the next one, since otherwise nobody could tell whether the second alpha word was sent.
    stage.combinerColor =
        PackCombiner(kCombModulate, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor, 1);
    stage.combinerAlpha =
        PackCombiner(kCombAdd, kCombSrcTexture, kCombOperandAlpha, kCombSrcPrevious, kCombOperandAlpha, 1);
    TextureCombinersHandle first = m_Device->CreateTextureCombiners(1, &stage, nullptr);
    m_Device->SetTextureCombiners(first, nullptr);
    EXPECT_EQ(TexEnv(GL_COMBINE_ALPHA), GL_ADD);

    stage.combinerColor =
        PackCombiner(kCombDot3, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor, 1);
    stage.combinerAlpha =
        PackCombiner(kCombReplace, kCombSrcTexture, kCombOperandAlpha, kCombSrcTexture, kCombOperandAlpha, 1);
    TextureCombinersHandle dot3 = m_Device->CreateTextureCombiners(1, &stage, nullptr);
    // With dot3 as the colour function the colour half goes to GL, while GL_COMBINE_ALPHA still
    // reads GL_ADD although the stage asks for replace.
    m_Device->SetTextureCombiners(dot3, nullptr);
    EXPECT_EQ(TexEnv(GL_COMBINE_RGB), GL_DOT3_RGB);
    EXPECT_EQ(TexEnv(GL_COMBINE_ALPHA), GL_ADD) << "the alpha word was remembered, not sent";

    // The same alpha word in a later stage is already "sent": nothing goes to GL for alpha.
    stage.combinerColor =
        PackCombiner(kCombReplace, kCombSrcTexture, kCombOperandColor, kCombSrcTexture, kCombOperandColor, 1);
    TextureCombinersHandle replace = m_Device->CreateTextureCombiners(1, &stage, nullptr);
    m_Device->SetTextureCombiners(replace, nullptr);
    EXPECT_EQ(TexEnv(GL_COMBINE_ALPHA), GL_ADD);
    // The list holds addresses so that each delete gets the handle variable itself and not a copy
    // of it.
    for (TextureCombinersHandle* h : { &first, &dot3, &replace })
        m_Device->DeleteTextureCombiners(*h);
}

TEST_F(GLES11StateCache, TheCombinerWordOfModulateSendsThePartsOfItsLayout)
{
    GfxTextureStage stage;
    const uint8_t white[4] = { 255, 255, 255, 255 };
    stage.texture = MakeNearestTexture(1, 1, white);
    // The words are written as numbers and not built with PackCombiner. If the packing and the
    // unpacking changed together, tests that use PackCombiner would still pass, and this one would
    // not.
    stage.combinerColor = 0x01000101u;
    stage.combinerAlpha = 0x01000101u;
    TextureCombinersHandle combiners = m_Device->CreateTextureCombiners(1, &stage, nullptr);
    m_Device->SetTextureCombiners(combiners, nullptr);
    EXPECT_EQ(TexEnv(GL_TEXTURE_ENV_MODE), GL_COMBINE);
    EXPECT_EQ(TexEnv(GL_COMBINE_RGB), GL_MODULATE);
    EXPECT_EQ(TexEnv(GL_SRC0_RGB), GL_PREVIOUS);
    EXPECT_EQ(TexEnv(GL_SRC1_RGB), GL_TEXTURE);
    EXPECT_EQ(TexEnv(GL_OPERAND0_RGB), GL_SRC_COLOR);
    EXPECT_EQ(TexEnv(GL_OPERAND1_RGB), GL_SRC_COLOR);
    // Colour and alpha are given the same word, yet the operand comes out as GL_SRC_COLOR for one
    // and GL_SRC_ALPHA for the other.
    EXPECT_EQ(TexEnv(GL_OPERAND0_ALPHA), GL_SRC_ALPHA) << "alpha operands always take alpha";
    EXPECT_EQ(TexEnv(GL_RGB_SCALE), 1);
    m_Device->DeleteTextureCombiners(combiners);
}

TEST_F(GLES11StateCache, CombinersTheDeviceCannotRunAreRefused)
{
    // Nine entries are enough for maxTexUnits + 1 stages as long as the context reports at most 8
    // units.
    GfxTextureStage stages[9];
    EXPECT_EQ(m_Device->CreateTextureCombiners(gGraphicsCaps.maxTexUnits + 1, stages, nullptr), nullptr);
    stages[0].dimension = kTexDimCUBE;
    EXPECT_EQ(m_Device->CreateTextureCombiners(1, stages, nullptr), nullptr) << "no cube maps on 1.1";
    // The dimension goes back to 2D first, so that only the combiner word can be the reason for
    // the next refusal.
    stages[0].dimension = kTexDim2D;
    stages[0].combinerColor = 0x8000u | 0x2000u;
    EXPECT_EQ(m_Device->CreateTextureCombiners(1, stages, nullptr), nullptr) << "multiply-add has no GL form";
}

TEST_F(GLES11StateCache, UnsupportedBlendFactorsAreNamedAndDrawWithoutBlending)
{
    struct Case
    {
        int src, dst;
        const char* message;
    };
    // In the third case both factors are unsupported, yet a single message is expected, the one
    // for the destination.
    const Case cases[] = {
        { kBlendSrcColor, kBlendZero, "Blend mode not supported by OpenGLES! Check source factor" },
        { kBlendOne, kBlendDstColor, "Blend mode not supported by OpenGLES! Check destination factor" },
        { kBlendSrcColor, kBlendDstColor, "Blend mode not supported by OpenGLES! Check destination factor" },
    };
    for (const Case& c : cases)
    {
        // Each case starts from a blend state that GL accepts, so that GL_BLEND is on and its
        // switching off can be seen. The log capture begins after it and holds only what the
        // unsupported state reports.
        m_Device->SetBlendState(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha), 0.0f);
        ASSERT_TRUE(glIsEnabled(GL_BLEND));
        LogCapture log;
        m_Device->SetBlendState(Blend(c.src, c.dst), 0.0f);
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Entries()[0].message, c.message);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
    // The refusals must not stick: the next supported pair has to send its factors again, and GL
    // must hold its destination factor.
    ResetGLCallCounts();
    m_Device->SetBlendState(Blend(kBlendSrcAlpha, kBlendOne), 0.0f);
    EXPECT_EQ(GLCallCount("glBlendFunc"), 1);
    GLint dst = 0;
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(dst, GL_ONE);
}

TEST_F(GLES11StateCache, APowerVRDropsATinyGreaterAlphaTest)
{
    gGraphicsCaps.glesIsPowerVR = true;
    // The reference decides: at 0.005 the greater test is dropped and GL_ALPHA_TEST stays off, at
    // 0.02 it is sent and switched on. The limit lies between the two.
    m_Device->SetBlendState(Blend(kBlendOne, kBlendZero, kFuncGreater), 0.005f);
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    ResetGLCallCounts();
    m_Device->SetBlendState(Blend(kBlendOne, kBlendZero, kFuncGreater), 0.02f);
    EXPECT_EQ(GLCallCount("glAlphaFunc"), 1);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    GLint func = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
    EXPECT_EQ(func, GL_GREATER);
}

TEST_F(GLES11StateCache, AResetForgetsTheStateObjectsSoTheyReachGLAgain)
{
    GfxDepthState depth;
    depth.depthFunc = kFuncGreater;
    const DeviceDepthState* state = m_Device->CreateDepthState(depth);
    m_Device->SetDepthState(state);
    // This call goes past the device, so GL now holds GL_LESS while the device still remembers its
    // own state object. Only InvalidateState makes it send the same pointer again.
    glDepthFunc(GL_LESS);
    m_Device->InvalidateState();
    ResetGLCallCounts();
    m_Device->SetDepthState(state);
    EXPECT_EQ(GLCallCount("glDepthFunc"), 1);
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_GREATER);
}

TEST_F(GLES11StateCache, AnIdentityTextureMatrixIsLoadedOnce)
{
    const uint8_t white[4] = { 255, 255, 255, 255 };
    m_Device->SetTexture(0, MakeNearestTexture(1, 1, white), kTexDim2D);
    m_Device->SetTextureTransform(0, kTexDim2D, kTexGenDisabled, true, Matrix4x4f::identity.GetPtr());
    ResetGLCallCounts();
    // The count was reset after SetTextureTransform, so the one load belongs to BeforeDrawCall,
    // which is where the matrix reaches GL. The second draw finds it loaded and the count stays at
    // 1.
    m_Device->BeforeDrawCall(false);
    EXPECT_EQ(GLCallCount("glLoadIdentity"), 1);
    m_Device->BeforeDrawCall(false);
    EXPECT_EQ(GLCallCount("glLoadIdentity"), 1);
    EXPECT_EQ(GLCallCount("glLoadMatrixf"), 0);

    LogCapture log;
    m_Device->SetTextureTransform(0, kTexDim2D, kTexGenCubeReflect, true, Matrix4x4f::identity.GetPtr());
    m_Device->BeforeDrawCall(false);
    m_Device->BeforeDrawCall(false);
    ASSERT_EQ(log.Count(), 2u) << "the cube mode is named at every draw";
    EXPECT_EQ(log.Entries()[0].message, "TexGen cube modes are not supported by OpenGLES!");
}

TEST_F(GLES11StateCache, LightsAndMaterialReachGLAsTheFixedFunctionWantsThem)
{
    GfxVertexLight light;
    light.type = kLightDirectional;
    light.position[0] = 0;
    light.position[1] = 1;
    light.position[2] = 0;
    m_Device->DisableLights(0);
    // GL transforms a light's position by the model-view matrix at the moment it is set. With an
    // identity view the value read back can be compared with the one given.
    m_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
    m_Device->SetLight(0, light);
    float position[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_FLOAT_EQ(position[1], -1.0f) << "GL points towards the light";
    EXPECT_FLOAT_EQ(position[3], 0.0f);

    light.type = kLightSpot;
    // The angle is that of the whole cone and GL wants half of it: 30 degrees give a cutoff of 15.
    // An angle of -1 gives 180, GL's value for a light without a cone, and leaves the exponent
    // alone.
    light.spotAngle = 30.0f;
    m_Device->SetLight(1, light);
    float cutoff = 0, exponent = 0;
    glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
    glGetLightfv(GL_LIGHT1, GL_SPOT_EXPONENT, &exponent);
    EXPECT_FLOAT_EQ(cutoff, 15.0f);
    EXPECT_FLOAT_EQ(exponent, 15.0f);
    light.spotAngle = -1.0f;
    m_Device->SetLight(1, light);
    glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
    glGetLightfv(GL_LIGHT1, GL_SPOT_EXPONENT, &exponent);
    EXPECT_FLOAT_EQ(cutoff, 180.0f);
    EXPECT_FLOAT_EQ(exponent, 15.0f) << "the exponent stays";

    const float none[4] = { 0, 0, 0, 1 };
    // Values outside the device's range end at the limits of GL's range, 0 and 128. The variable
    // starts at -1, which GL can't hold, so a query that wrote nothing would show.
    for (const auto& [given, sent] : { std::pair { 2.0f, 128.0f }, std::pair { -0.5f, 0.0f } })
    {
        m_Device->SetMaterial(none, none, none, none, given);
        float shininess = -1;
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
        EXPECT_FLOAT_EQ(shininess, sent);
    }
    ResetGLCallCounts();
    m_Device->DisableLights(0);
    m_Device->DisableLights(0);
    EXPECT_EQ(GLCallCount("glDisable"), 2) << "only the two enabled lights, once";
}

TEST_F(GLES11StateCache, AStencilStateWithoutObjectKeepsItsReference)
{
    GfxStencilState desc;
    desc.stencilEnable = true;
    const DeviceStencilState* stencil = m_Device->CreateStencilState(desc);
    m_Device->SetStencilState(stencil, 3);
    // The null state comes between two identical calls. The third call must therefore send again,
    // although its object and its reference of 3 are those of the first; repeated once more it
    // costs nothing.
    m_Device->SetStencilState(nullptr, 5);
    ResetGLCallCounts();
    m_Device->SetStencilState(stencil, 3);
    EXPECT_EQ(GLCallCount("glStencilFunc"), 1) << "the state object changed back";
    ResetGLCallCounts();
    m_Device->SetStencilState(stencil, 3);
    EXPECT_EQ(GLCallTotal(), 0);
}
