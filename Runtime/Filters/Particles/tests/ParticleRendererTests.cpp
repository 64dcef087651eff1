#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/TestSupport/ParticleRender/ParticleRenderFixture.h"

namespace
{
    const int kSize = kParticleViewSize;

    class ParticleRendererTests : public ParticleRenderFixture
    {
    protected:
        // An emitter holding exactly the given particles, drawn in the mode; world space unless a
        // transform is given for its local space.
        ParticleRenderer& MakeLegacy(const std::vector<ScriptParticle>& particles, int mode,
                                     const Vector3f& localPosition = Vector3f(0, 0, 0), float localScale = 0.0F)
        {
            GameObject& gameObject =
                Make("particles", { "EllipsoidParticleEmitter", "ParticleRenderer" }, localPosition);
            EllipsoidParticleEmitter& emitter = *gameObject.QueryComponent<EllipsoidParticleEmitter>();
            emitter.SetEmit(false);
            emitter.useWorldSpace = localScale == 0.0F;
            if (localScale != 0.0F)
                gameObject.QueryComponent<Transform>()->SetLocalScale(Vector3f(localScale, localScale, localScale));
            emitter.minSize = emitter.maxSize = 3.0F;
            emitter.WriteParticles(particles.data(), int(particles.size()));
            emitter.UpdateParticleEmitter(0.001F);
            ParticleRenderer& renderer = *gameObject.QueryComponent<ParticleRenderer>();
            renderer.renderMode = mode;
            renderer.maxParticleSize = 1.0F;
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(m_Material, 0);
            return renderer;
        }

        static ScriptParticle Record(const Vector3f& position, float size, const ColorRGBAf& color,
                                     const Vector3f& velocity = Vector3f(0, 0, 0), float energy = 100.0F)
        {
            ScriptParticle p {};
            p.position = position;
            p.velocity = velocity;
            p.size = size;
            p.color = color;
            p.energy = energy;
            p.startEnergy = 100.0F;
            return p;
        }

        void Drop()
        {
            DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
            m_Objects.pop_back();
        }

        static std::pair<int, int> LitColumn(int x)
        {
            int bottom = -1, top = -1;
            for (int y = 0; y < kSize; ++y)
                if (Pixel(x, y)[0] > 128)
                {
                    bottom = bottom < 0 ? y : bottom;
                    top = y;
                }
            return { bottom, top };
        }
    };

    const ColorRGBAf kWhite(1, 1, 1, 1);
}

// A facing, sorted or vertical billboard of size s at depth z covers its projected square, and a
// local-space emitter under a scaled transform draws its particles unscaled.
TEST_F(ParticleRendererTests, BillboardsCoverTheirProjectedSquare)
{
    const struct
    {
        int mode;
        Vector3f position;
        float scale;
    } cases[] = { { ParticleRenderer::kBillboard, Vector3f(0, 0, 5), 0.0F },
                  { ParticleRenderer::kSortedBillboard, Vector3f(0, 0, 5), 0.0F },
                  { ParticleRenderer::kVerticalBillboard, Vector3f(0, 0, 5), 0.0F },
                  { ParticleRenderer::kBillboard, Vector3f(0, 0, 0), 3.0F } };
    for (const auto& c : cases)
    {
        const Vector3f local = c.scale != 0.0F ? Vector3f(0, 0, 5) : Vector3f(0, 0, 0);
        MakeLegacy({ Record(c.position, 2.0F, kWhite) }, c.mode, local, c.scale);
        RenderFrame();
        const float h = HalfPixels(2.0F, 5.0F);
        ExpectSpan(LitSpan(kSize / 2), kSize / 2, h, "row");
        ExpectSpan(LitColumn(kSize / 2), kSize / 2, h, "column");
        EXPECT_EQ(Pixel(1, 1), (std::array<int, 4> { 0, 0, 0, 255 })) << "mode " << c.mode;
        Drop();
    }
}

// Larger than maxParticleSize of the view's width at its depth, a particle is drawn at that limit.
TEST_F(ParticleRendererTests, SizeIsLimitedToAShareOfTheView)
{
    ParticleRenderer& renderer = MakeLegacy({ Record(Vector3f(0, 0, 4), 50.0F, kWhite) }, ParticleRenderer::kBillboard);
    renderer.maxParticleSize = 0.25F;
    RenderFrame();
    ExpectSpan(LitSpan(kSize / 2), kSize / 2, kSize * 0.25F * 0.5F, "a quarter of the view");
}

// Stretched backwards along the velocity by velocityScale plus lengthScale sizes per unit of speed;
// forwards in the forward-stretched mode.
TEST_F(ParticleRendererTests, StretchedParticlesRunAlongTheirVelocity)
{
    for (const int mode : { int(ParticleRenderer::kStretched), int(ParticleRenderer::kForwardStretched) })
    {
        ParticleRenderer& renderer = MakeLegacy({ Record(Vector3f(0, 0, 6), 0.4F, kWhite, Vector3f(2, 0, 0)) }, mode);
        renderer.velocityScale = 0.5F;
        renderer.lengthScale = 2.0F;
        RenderFrame();
        // 0.5 * 2 + 0.4 * 2 = 1.8 units from the particle, at depth 6.
        const float pixelsPerUnit = HalfPixels(2.0F, 6.0F);
        const std::pair<int, int> span = LitSpan(kSize / 2);
        const float from = mode == ParticleRenderer::kStretched ? -1.8F : 0.0F;
        EXPECT_NEAR(span.first + 0.5F, kSize / 2 + from * pixelsPerUnit, 1.0F) << "mode " << mode;
        EXPECT_NEAR(span.second + 0.5F, kSize / 2 + (from + 1.8F) * pixelsPerUnit, 1.0F) << "mode " << mode;
        const std::pair<int, int> across = LitColumn(kSize / 2 + (mode == ParticleRenderer::kStretched ? -4 : 4));
        EXPECT_NEAR(across.second - across.first + 1, 2.0F * HalfPixels(0.4F, 6.0F), 1.5F) << "its width is its size";
        Drop();
    }
}

// Two half-transparent particles, green in front stored first: sorted, the far red one is drawn
// first, so green lies over red (0.5 green + 0.25 red), and the emitter keeps the sorted order.
TEST_F(ParticleRendererTests, SortedBillboardsBlendBackToFront)
{
    const std::vector<ScriptParticle> particles = { Record(Vector3f(0, 0, 4), 1.0F, ColorRGBAf(0, 1, 0, 0.5F)),
                                                    Record(Vector3f(0, 0, 8), 3.0F, ColorRGBAf(1, 0, 0, 0.5F)) };
    const struct
    {
        int mode;
        int red, green;
    } cases[] = { { ParticleRenderer::kSortedBillboard, 64, 128 }, { ParticleRenderer::kBillboard, 128, 64 } };
    for (const auto& c : cases)
    {
        ParticleRenderer& renderer = MakeLegacy(particles, c.mode);
        RenderFrame();
        const std::array<int, 4> centre = Pixel(kSize / 2, kSize / 2);
        EXPECT_NEAR(centre[0], c.red, 3) << "mode " << c.mode;
        EXPECT_NEAR(centre[1], c.green, 3) << "mode " << c.mode;
        const ParticleArray& kept = renderer.QueryComponent<ParticleEmitter>()->GetParticles();
        EXPECT_EQ(kept[0].position.z, c.mode == ParticleRenderer::kSortedBillboard ? 8.0F : 4.0F);
        Drop();
    }
}

// On a 2 x 2 sheet of coloured cells a new particle shows the top-left cell (frame 0) and one at
// half its energy the bottom-left one (frame 2).
TEST_F(ParticleRendererTests, SheetFramesAdvanceAsEnergyRunsOut)
{
    // A 4 x 4 texture of 2 x 2 cells, so bilinear samples inside a cell are pure; row 0 is the bottom.
    const ColorRGBA32 cells[4] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                   ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 255, 0, 255) };
    ColorRGBA32 texels[16];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texels[y * 4 + x] = cells[(y < 2 ? 2 : 0) + (x < 2 ? 0 : 1)];
    ASSERT_TRUE(m_Texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    ASSERT_TRUE(m_Texture->SetPixels32(0, texels, 16));
    m_Texture->UpdateImageData();
    const struct
    {
        float energy;
        std::array<int, 3> colour;
    } cases[] = { { 100.0F, { 255, 0, 0 } }, { 50.0F, { 0, 0, 255 } }, { 20.0F, { 255, 255, 0 } } };
    for (const auto& c : cases)
    {
        ParticleRenderer& renderer =
            MakeLegacy({ Record(Vector3f(0, 0, 5), 2.0F, kWhite, Vector3f(0, 0, 0), c.energy) },
                       ParticleRenderer::kBillboard);
        renderer.SetUVAnimationXTile(2);
        renderer.SetUVAnimationYTile(2);
        RenderFrame();
        const std::array<int, 4> centre = Pixel(kSize / 2, kSize / 2);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(centre[size_t(k)], c.colour[size_t(k)], 8) << "energy " << c.energy << " channel " << k;
        Drop();
    }
}
