#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/TestSupport/ParticleRender/ParticleRenderFixture.h"

namespace
{
    constexpr int kSize = kParticleViewSize;

    // Strips on the particles' scene: the camera at the origin looking along +z, the built-in
    // "Particle Alpha Blend" shader on a white texture over a black clear.
    class LineRenderTests : public ParticleRenderFixture
    {
    protected:
        GameObject& Make(const char* name, const char* component, const Vector3f& position)
        {
            GameObject& gameObject = ParticleRenderFixture::Make(name, { component }, position);
            if (Renderer* renderer = gameObject.QueryComponent<Renderer>())
            {
                renderer->SetMaterialCount(1);
                renderer->SetMaterial(m_Material, 0);
            }
            return gameObject;
        }

        TimeManager& Time() const { return *static_cast<TimeManager*>(m_Managers.front()); }

        static bool Lit(int x, int y)
        {
            const std::array<int, 4> p = Pixel(x, y);
            return p[0] + p[1] + p[2] > 128;
        }

        // Where a point at (x, y, z) in front of the camera lands, in pixels from the bottom left.
        static float ScreenX(float x, float z) { return kSize * 0.5F * (1.0F + x / (z * std::tan(30.0F * kDeg2Rad))); }

        // Every pixel whose centre lies more than a pixel inside the rectangle is lit, every one more
        // than a pixel outside it is not.
        static void ExpectCoversRect(float x0, float x1, float y0, float y1)
        {
            int wrong = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    const float cx = x + 0.5F, cy = y + 0.5F;
                    const bool inside = cx > x0 + 1 && cx < x1 - 1 && cy > y0 + 1 && cy < y1 - 1;
                    const bool outside = cx < x0 - 1 || cx > x1 + 1 || cy < y0 - 1 || cy > y1 + 1;
                    if ((inside && !Lit(x, y)) || (outside && Lit(x, y)))
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0) << "[" << x0 << ", " << x1 << "] x [" << y0 << ", " << y1 << "]";
        }
    };
}

// A line across the view at depth 5 covers its projected rectangle, red at the start blending to
// blue at the end.
TEST_F(LineRenderTests, LineCoversItsRectangleWithBlendedColours)
{
    LineRenderer& line = *Make("line", "LineRenderer", Vector3f(0, 0, 0)).QueryComponent<LineRenderer>();
    line.SetPosition(0, Vector3f(-1, 0, 5));
    line.SetPosition(1, Vector3f(1, 0, 5));
    line.SetWidth(1.5F, 1.5F);
    line.SetColors(ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1));
    RenderFrame();
    const float half = ScreenX(0.75F, 5.0F) - kSize * 0.5F;
    ExpectCoversRect(ScreenX(-1, 5), ScreenX(1, 5), kSize * 0.5F - half, kSize * 0.5F + half);
    const float x0 = ScreenX(-1, 5), x1 = ScreenX(1, 5);
    for (const float f : { 0.1F, 0.5F, 0.9F })
    {
        const int x = int(x0 + f * (x1 - x0));
        const float u = (x + 0.5F - x0) / (x1 - x0);
        const std::array<int, 4> p = Pixel(x, kSize / 2);
        EXPECT_NEAR(p[0], 255.0F * (1.0F - u), 6.0F) << f;
        EXPECT_NEAR(p[2], 255.0F * u, 6.0F) << f;
    }
}

// A trail whose object moved along x every 0.1 s for a second, with points living 0.35 s, reaches
// from the object back to the oldest living point.
TEST_F(LineRenderTests, TrailReachesBackToItsOldestLivingPoint)
{
    GameObject& gameObject = Make("trail", "TrailRenderer", Vector3f(-1.5F, 0, 5));
    TrailRenderer& trail = *gameObject.QueryComponent<TrailRenderer>();
    trail.SetTime(0.35F);
    trail.SetStartWidth(1.0F);
    trail.SetEndWidth(1.0F);
    for (ColorRGBA32* c = trail.GetColors(); c != trail.GetColors() + TrailColors::kCount; ++c)
        *c = ColorRGBA32(255, 255, 255, 255);
    Transform& transform = *gameObject.QueryComponent<Transform>();
    for (int i = 0; i <= 10; ++i)
    {
        Time().AdvanceTo(i * 0.1);
        transform.SetPosition(Vector3f(-1.5F + i * 0.2F, 0, 5));
        Renderer::UpdateAllRenderers();
    }
    // At 1.0 s the points of 0.7 s to 1.0 s live: x from -0.1 to 0.5.
    ASSERT_EQ(trail.GetPoints().size(), 4u);
    RenderFrame();
    const float half = ScreenX(0.5F, 5.0F) - kSize * 0.5F;
    ExpectCoversRect(ScreenX(-0.1F, 5), ScreenX(0.5F, 5), kSize * 0.5F - half, kSize * 0.5F + half);
    // Drawing redoes the bounds from the drawn points, widened by the larger width.
    const AABB& bounds = trail.GetBounds();
    EXPECT_NEAR(bounds.GetMin().x, -1.1F, 1e-5F);
    EXPECT_NEAR(bounds.GetMax().x, 1.5F, 1e-5F);
    EXPECT_NEAR(bounds.GetMax().y, 1.0F, 1e-5F);
    EXPECT_NEAR(bounds.GetMin().z, 4.0F, 1e-5F);
}
