// The 1.1 device's texture combiners against the combiner arithmetic, read back from llvmpipe.
#include "Runtime/TestSupport/GLES20Device/GLES11DeviceFixture.h"
#include <algorithm>
#include <functional>

namespace
{
    typedef std::array<float, 4> Color;
    // In each channel the three colours hold three different values, so a combiner that takes the
    // wrong source shows up in the result.
    const Color kPrimary = { 0.8f, 0.4f, 0.2f, 0.6f };
    const Color kTexel = { 0.5f, 0.9f, 0.3f, 0.4f };
    const Color kConstant = { 0.1f, 0.6f, 0.7f, 0.25f };

    // A pair of packed combiner words and the arithmetic they should perform. The function runs
    // once per channel, 3 being alpha, and gets the inputs of that channel; a case that reads
    // alpha while computing a colour takes it from the constants above.
    struct CombinerCase
    {
        const char* name;
        uint32_t color, alpha;
        // Of the texel, primary and constant colours: the colour expected in each channel.
        std::function<float(float t, float p, float k, int channel)> expected;
        // False leaves alpha out of the comparison. Dot3 needs this because its function returns
        // the dot product for channel 3 as well, while its alpha word passes the texture's alpha
        // through.
        bool checkAlpha = true;
    };

    // GL clamps a combiner's result to 0..1 after scaling. AddDoubled in red is 2 * (0.5 + 0.8) =
    // 2.6, which must come out as 1.
    float Saturate(float v) { return std::clamp(v, 0.0f, 1.0f); }

    uint32_t Two(int op, int s1, int o1, int s2, int o2, int scale = 1)
    {
        return PackCombiner(op, s1, o1, s2, o2, scale);
    }

    // Each test has a single stage, where previous means the primary colour, so p serves for both
    // sources. Operand order matters in Subtract, which takes the texture from the previous
    // colour: red is 0.8 - 0.5 = 0.3, and green, 0.4 - 0.9, clamps to 0.
    const CombinerCase kCases[] = {
        { "Modulate", Two(kCombModulate, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor),
          Two(kCombModulate, kCombSrcTexture, kCombOperandAlpha, kCombSrcPrevious, kCombOperandAlpha),
          [](float t, float p, float, int) { return t * p; } },
        { "AddDoubled", Two(kCombAdd, kCombSrcTexture, kCombOperandColor, kCombSrcPrimaryColor, kCombOperandColor, 2),
          Two(kCombAdd, kCombSrcTexture, kCombOperandAlpha, kCombSrcPrimaryColor, kCombOperandAlpha, 2),
          [](float t, float p, float, int) { return Saturate(2 * (t + p)); } },
        { "Subtract", Two(kCombSubtract, kCombSrcPrevious, kCombOperandColor, kCombSrcTexture, kCombOperandColor),
          Two(kCombSubtract, kCombSrcPrevious, kCombOperandAlpha, kCombSrcTexture, kCombOperandAlpha),
          [](float t, float p, float, int) { return Saturate(p - t); } },
        { "AddSigned", Two(kCombAddSigned, kCombSrcTexture, kCombOperandColor, kCombSrcConstant, kCombOperandColor),
          Two(kCombAddSigned, kCombSrcTexture, kCombOperandAlpha, kCombSrcConstant, kCombOperandAlpha),
          [](float t, float, float k, int) { return Saturate(t + k - 0.5f); } },
        { "OneMinusTexture",
          Two(kCombModulate, kCombSrcTexture, kCombOperandOneMinusColor, kCombSrcPrevious, kCombOperandColor),
          Two(kCombReplace, kCombSrcTexture, kCombOperandOneMinusAlpha, kCombSrcTexture, kCombOperandAlpha),
          [](float t, float p, float, int channel) { return channel == 3 ? 1 - t : (1 - t) * p; } },
        { "TextureAlphaTimesConstant",
          Two(kCombModulate, kCombSrcTexture, kCombOperandAlpha, kCombSrcConstant, kCombOperandColor),
          Two(kCombReplace, kCombSrcConstant, kCombOperandAlpha, kCombSrcConstant, kCombOperandAlpha),
          [](float, float, float k, int channel) { return channel == 3 ? k : kTexel[3] * k; } },
        { "LerpByConstantAlpha",
          PackCombiner3(0, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor, kCombSrcConstant,
                        kCombOperandAlpha, 1),
          PackCombiner3(0, kCombSrcTexture, kCombOperandAlpha, kCombSrcPrevious, kCombOperandAlpha, kCombSrcConstant,
                        kCombOperandAlpha, 1),
          [](float t, float p, float, int) { return t * kConstant[3] + p * (1 - kConstant[3]); } },
        { "Dot3", Two(kCombDot3, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor),
          Two(kCombReplace, kCombSrcTexture, kCombOperandAlpha, kCombSrcTexture, kCombOperandAlpha),
          [](float, float, float, int) {
              // Subtracting 0.5 makes the inputs signed. Red adds 0 * 0.3 = 0, green 0.4 * -0.1 =
              // -0.04 and blue -0.2 * -0.3 = 0.06, so the sum is 0.02 and the result 0.08 in red,
              // green and blue alike.
              float dot = 0;
              for (int c = 0; c < 3; ++c)
                  dot += (kTexel[c] - 0.5f) * (kPrimary[c] - 0.5f);
              return Saturate(4 * dot);
          },
          false },
    };

    class CombinersGLES : public GLES11DeviceFixture, public testing::WithParamInterface<CombinerCase>
    {
    };
}

TEST_P(CombinersGLES, OneStageComputesItsWordsArithmetic)
{
    const CombinerCase& c = GetParam();
    uint8_t texel[4];
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 and then 128, where the cast alone
    // would give 127.
    for (int i = 0; i < 4; ++i)
        texel[i] = uint8_t(kTexel[i] * 255.0f + 0.5f);
    GfxTextureStage stage;
    // With a single texel the sampled colour is the same over the whole quad, so its texture
    // coordinates don't affect the result.
    stage.texture = MakeNearestTexture(1, 1, texel);
    std::copy(kConstant.begin(), kConstant.end(), stage.constantColor);
    stage.combinerColor = c.color;
    stage.combinerAlpha = c.alpha;
    TextureCombinersHandle combiners = m_Device->CreateTextureCombiners(1, &stage, nullptr);
    ASSERT_NE(combiners, nullptr);
    m_Device->SetTextureCombiners(combiners, nullptr);
    ClearTo(0, 0, 0, 0);
    DrawRect(0, 0, kWidth, kHeight, 0, kPrimary);

    // Each input as the 8-bit value GL holds.
    auto byte = [](float v) { return std::round(v * 255.0f) / 255.0f; };
    Color expected;
    for (int i = 0; i < 4; ++i)
        expected[i] = c.expected(byte(kTexel[i]), byte(kPrimary[i]), byte(kConstant[i]), i);
    RGBA pixel = Pixel(kWidth / 2, kHeight / 2);
    // Taking the expected alpha from the pixel itself makes that channel agree, so the same
    // four-channel comparison serves every case.
    if (!c.checkAlpha)
        expected[3] = pixel[3] / 255.0f;
    EXPECT_TRUE(PixelIs(kWidth / 2, kHeight / 2, expected, 3));
    m_Device->DeleteTextureCombiners(combiners);
}

// The case names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Words, CombinersGLES, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CombinerCase>& info) { return info.param.name; });

// The first stage replaces the colour with the texel and the second multiplies that by its
// constant: red 1 * 0.5 = 0.5, green 128/255 * 1, blue 0. The vertex colour is white, so a second
// stage reading it in place of the first stage's result would give green 1, and a second stage
// that is skipped would leave red at 1.
TEST_F(GLES11DeviceFixture, TwoStagesChainThroughPrevious)
{
    const uint8_t texel[4] = { 255, 128, 0, 255 };
    GfxTextureStage stages[2];
    stages[0].texture = stages[1].texture = MakeNearestTexture(1, 1, texel);
    stages[0].combinerColor = stages[0].combinerAlpha =
        PackCombiner(kCombReplace, kCombSrcTexture, kCombOperandColor, kCombSrcTexture, kCombOperandColor, 1);
    const float constant[4] = { 0.5f, 1.0f, 1.0f, 1.0f };
    std::copy_n(constant, 4, stages[1].constantColor);
    stages[1].combinerColor = stages[1].combinerAlpha =
        PackCombiner(kCombModulate, kCombSrcPrevious, kCombOperandColor, kCombSrcConstant, kCombOperandColor, 1);
    TextureCombinersHandle combiners = m_Device->CreateTextureCombiners(2, stages, nullptr);
    ASSERT_NE(combiners, nullptr);
    m_Device->SetTextureCombiners(combiners, nullptr);
    ClearTo(0, 0, 0);
    DrawRect(0, 0, kWidth, kHeight, 0, { 1, 1, 1, 1 });
    EXPECT_TRUE(PixelIs(5, 5, { 0.5f, 128 / 255.0f, 0.0f, 1.0f }, 3));
    m_Device->DeleteTextureCombiners(combiners);
}
