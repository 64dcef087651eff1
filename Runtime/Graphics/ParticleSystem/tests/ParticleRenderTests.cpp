#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuads.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSorting.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ParticleRender/ParticleRenderFixture.h"

namespace
{
    const int kSize = kParticleViewSize;

    class ParticleRenderTests : public ParticleRenderFixture
    {
    protected:
        void TearDown() override
        {
            ParticleRenderFixture::TearDown();
            for (Mesh* mesh : m_Meshes)
                Object::DestroyAndUnregister(mesh);
        }

        Mesh& MakeMesh(const std::vector<Vector3f>& vertices, const std::vector<uint16_t>& indices, bool strip,
                       const std::vector<ColorRGBA32>& colors = {})
        {
            Mesh* mesh = ProduceTyped<Mesh>();
            mesh->Reset();
            mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
            if (!colors.empty())
                mesh->SetColors32(colors.data(), uint32_t(colors.size()));
            mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0,
                             kIndicesSource16Bit | (strip ? kIndicesStrip : 0));
            m_Meshes.push_back(mesh);
            return *mesh;
        }

        // The unit square in the xy plane about the origin.
        static std::vector<Vector3f> Square()
        {
            return { Vector3f(-0.5F, -0.5F, 0), Vector3f(0.5F, -0.5F, 0), Vector3f(0.5F, 0.5F, 0),
                     Vector3f(-0.5F, 0.5F, 0) };
        }

        static bool AllBlack()
        {
            std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
            glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            for (size_t i = 0; i < rgba.size(); i += 4)
                if (rgba[i] != 0 || rgba[i + 1] != 0 || rgba[i + 2] != 0)
                    return false;
            return true;
        }

        // A root system drawing the given particles with a world-space sub-emitter in the given slots,
        // holding its own particles; the sub-emitter keeps the renderer it was made with only when
        // asked.
        ParticleSystemRenderer& MakeWithSubEmitter(const std::vector<ParticleSystemParticle>& own,
                                                   const std::vector<ParticleSystemParticle>& subParticles,
                                                   std::initializer_list<int> slots, bool subHasRenderer)
        {
            GameObject& subObject = Make("sub-emitter", { "ParticleSystem" }, Vector3f(0, 0, 0));
            ParticleSystem& sub = *subObject.QueryComponent<ParticleSystem>();
            sub.GetSettings().moveWithTransform = false;
            sub.m_Emission.enabled = false;
            ParticleSystemRenderer* subRenderer = subObject.QueryComponent<ParticleSystemRenderer>();
            if (subHasRenderer)
            {
                subRenderer->SetMaterialCount(1);
                subRenderer->SetMaterial(m_Material, 0);
            }
            else
                DestroyObjectImmediately(subRenderer);
            sub.Play();
            sub.SetParticles(subParticles.data(), int(subParticles.size()));
            ParticleSystemRenderer& renderer = MakeSystem({});
            ParticleSystem& root = *renderer.QueryComponent<ParticleSystem>();
            root.m_Sub.enabled = true;
            for (int slot : slots)
                root.m_Sub.subEmitters[slot] = &sub;
            root.SetParticles(own.data(), int(own.size()));
            ParticleSystem::UpdateAll(ParticleSystem::GetActiveSystems(), 0.001F, false);
            return renderer;
        }

        // Destroys the objects made after the first `keep` (the camera).
        void DestroyObjectsAfter(size_t keep)
        {
            for (size_t k = keep; k < m_Objects.size(); ++k)
                DestroyObjectImmediately(PPtr<GameObject>(m_Objects[k]));
            m_Objects.resize(keep);
        }

        std::vector<Mesh*> m_Meshes;
        // A world-space system holding exactly the given particles, updated once so its renderer
        // has its bounds.
        ParticleSystemRenderer& MakeSystem(const std::vector<ParticleSystemParticle>& particles)
        {
            // World-space particles draw where they are, wherever their game object stands.
            GameObject& gameObject = Make("particles", { "ParticleSystem" }, Vector3f(3, -2, 1));
            gameObject.QueryComponent<Transform>()->SetRotation(Quaternionf(-0.70710678F, 0, 0, 0.70710678F));
            ParticleSystem& system = *gameObject.QueryComponent<ParticleSystem>();
            system.GetSettings().moveWithTransform = false;
            system.m_Emission.enabled = false;
            system.Play();
            system.SetParticles(particles.data(), int(particles.size()));
            ParticleSystem::UpdateAll(ParticleSystem::GetActiveSystems(), 0.001F, false);
            ParticleSystemRenderer& renderer = *gameObject.QueryComponent<ParticleSystemRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(m_Material, 0);
            return renderer;
        }

        static ParticleSystemParticle Particle(const Vector3f& position, float size, const ColorRGBA32& color,
                                               const Vector3f& velocity = Vector3f(0, 0, 0))
        {
            ParticleSystemParticle p {};
            p.position = position;
            p.velocity = velocity;
            p.size = size;
            p.color = color;
            p.lifetime = p.startLifetime = 100.0F;
            return p;
        }
    };
}

// A billboard of size s at depth z covers the square of half side s / 2 projected to the screen.
TEST_F(ParticleRenderTests, BillboardCoversItsProjectedSquare)
{
    const struct
    {
        float size, depth;
    } cases[] = { { 2.0F, 5.0F }, { 1.0F, 8.0F } };
    for (const auto& c : cases)
    {
        MakeSystem({ Particle(Vector3f(0, 0, c.depth), c.size, ColorRGBA32(255, 255, 255, 255)) });
        RenderFrame();
        const float h = HalfPixels(c.size, c.depth);
        ExpectSpan(LitSpan(kSize / 2), kSize / 2, h, "row through the centre");
        int top = -1, bottom = -1;
        for (int y = 0; y < kSize; ++y)
            if (Pixel(kSize / 2, y)[0] > 128)
            {
                bottom = bottom < 0 ? y : bottom;
                top = y;
            }
        ExpectSpan({ bottom, top }, kSize / 2, h, "column through the centre");
        EXPECT_EQ(Pixel(1, 1), (std::array<int, 4> { 0, 0, 0, 255 }));
        DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
        m_Objects.pop_back();
    }
}

// Larger than maxParticleSize of the view's width at its depth, a particle is drawn at that limit.
TEST_F(ParticleRenderTests, SizeIsLimitedToAShareOfTheView)
{
    ParticleSystemRenderer& renderer =
        MakeSystem({ Particle(Vector3f(0, 0, 4), 50.0F, ColorRGBA32(255, 255, 255, 255)) });
    renderer.SetMaxParticleSize(0.25F);
    RenderFrame();
    ExpectSpan(LitSpan(kSize / 2), kSize / 2, kSize * 0.25F * 0.5F, "a quarter of the view");
}

// Stretched along its velocity: velocityScale per unit of speed plus lengthScale times its size.
TEST_F(ParticleRenderTests, StretchedParticleRunsBackAlongItsVelocity)
{
    ParticleSystemRenderer& renderer =
        MakeSystem({ Particle(Vector3f(1, 0, 6), 0.4F, ColorRGBA32(255, 255, 255, 255), Vector3f(2, 0, 0)) });
    renderer.SetRenderMode(kRenderStretched);
    renderer.SetVelocityScale(0.5F);
    renderer.SetLengthScale(2.0F);
    RenderFrame();
    // From x = 1 back to 1 - (0.5 * 2 + 0.4 * 2) = -0.8, at depth 6.
    const float pixelsPerUnit = HalfPixels(2.0F, 6.0F);
    const std::pair<int, int> span = LitSpan(kSize / 2);
    EXPECT_NEAR(span.second + 0.5F, kSize / 2 + 1.0F * pixelsPerUnit, 1.0F);
    EXPECT_NEAR(span.first + 0.5F, kSize / 2 - 0.8F * pixelsPerUnit, 1.0F);
    int lit = 0;
    for (int y = 0; y < kSize; ++y)
        lit += Pixel(kSize / 2, y)[0] > 128;
    EXPECT_NEAR(lit, 2.0F * HalfPixels(0.4F, 6.0F), 1.5F) << "its width is its size";
}

// Two half-transparent particles, red behind green: sorted by distance the far one is drawn first,
// so green lies over red (0.5 green + 0.25 red); in storage order red would lie over green.
TEST_F(ParticleRenderTests, DistanceSortingBlendsBackToFront)
{
    const std::vector<ParticleSystemParticle> particles = {
        Particle(Vector3f(0, 0, 4), 1.0F, ColorRGBA32(0, 255, 0, 128)),
        Particle(Vector3f(0, 0, 8), 3.0F, ColorRGBA32(255, 0, 0, 128)),
    };
    const struct
    {
        int mode;
        int red, green;
    } cases[] = { { kSortByDistance, 64, 128 }, { kSortNone, 128, 64 } };
    for (const auto& c : cases)
    {
        ParticleSystemRenderer& renderer = MakeSystem(particles);
        renderer.SetSortMode(c.mode);
        RenderFrame();
        const std::array<int, 4> centre = Pixel(kSize / 2, kSize / 2);
        EXPECT_NEAR(centre[0], c.red, 3) << "sort mode " << c.mode;
        EXPECT_NEAR(centre[1], c.green, 3) << "sort mode " << c.mode;
        DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
        m_Objects.pop_back();
    }
}

// The built-in "Default-Particle.mat" draws a soft disc: opaque white at the centre, nothing at the
// square's corners, and half way out about the smoothstep of one half.
TEST_F(ParticleRenderTests, DefaultParticleMaterialDrawsASoftDisc)
{
    Material* material = static_cast<Material*>(m_Table.GetResource(Material::kClassID, "Default-Particle.mat"));
    ASSERT_NE(material, nullptr);
    ParticleSystemRenderer& renderer =
        MakeSystem({ Particle(Vector3f(0, 0, 5), 2.5F, ColorRGBA32(255, 255, 255, 255)) });
    renderer.SetMaterial(material, 0);
    RenderFrame();
    const float h = HalfPixels(2.5F, 5.0F);
    EXPECT_GT(Pixel(kSize / 2, kSize / 2)[0], 240);
    EXPECT_LT(Pixel(int(kSize / 2 - h * 0.9F), int(kSize / 2 - h * 0.9F))[0], 8);
    EXPECT_NEAR(Pixel(int(kSize / 2 + h * 0.5F), kSize / 2)[0], 128, 24);
}

// Each particle draws the mesh at its position, turned about its axis by its rotation and scaled by
// its size, in the particle's colour times the vertex colours; a strip draws as its triangle list.
TEST_F(ParticleRenderTests, MeshParticlesPlaceTheMeshAtEachParticle)
{
    const ColorRGBA32 vertexColor(255, 128, 255, 255);
    const std::vector<ColorRGBA32> colors(4, vertexColor);
    const struct
    {
        const char* name;
        std::vector<uint16_t> indices;
        bool strip;
    } cases[] = { { "list", { 0, 1, 2, 0, 2, 3 }, false }, { "strip", { 0, 1, 3, 2 }, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystemParticle square = Particle(Vector3f(-1.5F, 0, 6), 1.0F, ColorRGBA32(255, 255, 0, 255));
        ParticleSystemParticle diamond = Particle(Vector3f(1.5F, 0, 6), 2.0F, ColorRGBA32(255, 255, 255, 255));
        diamond.axisOfRotation = Vector3f(0, 0, 1);
        diamond.rotation = kPI / 4.0F;
        ParticleSystemRenderer& renderer = MakeSystem({ square, diamond });
        renderer.SetRenderMode(kRenderMesh);
        renderer.SetMesh(&MakeMesh(Square(), c.indices, c.strip, colors));
        RenderFrame();

        const float perUnit = HalfPixels(2.0F, 6.0F);
        const float left = kSize / 2 - 1.5F * perUnit, right = kSize / 2 + 1.5F * perUnit;
        ExpectSpan(LitSpan(kSize / 2, 0, kSize / 2), left, HalfPixels(1.0F, 6.0F), "the square, across");
        const std::array<int, 4> centre = Pixel(int(left), kSize / 2);
        EXPECT_NEAR(centre[0], 255, 2);
        EXPECT_NEAR(centre[1], 128, 2) << "particle colour times vertex colour";
        EXPECT_NEAR(centre[2], 0, 2);
        // Turned by 45 degrees the square of side 2 reaches its half diagonal, sqrt(2), on both axes.
        const float halfDiagonal = HalfPixels(2.0F * std::sqrt(2.0F), 6.0F);
        ExpectSpan(LitSpan(kSize / 2, kSize / 2, kSize), right, halfDiagonal - 0.5F, "the diamond, across");
        int bottom = -1, top = -1;
        for (int y = 0; y < kSize; ++y)
            if (Pixel(int(right), y)[0] > 128)
            {
                bottom = bottom < 0 ? y : bottom;
                top = y;
            }
        ExpectSpan({ bottom, top }, kSize / 2, halfDiagonal, "the diamond, up");
        EXPECT_EQ(Pixel(int(right + halfDiagonal * 0.6F), int(kSize / 2 + halfDiagonal * 0.6F))[0], 0)
            << "a turned square leaves its old corners dark";
        DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
        m_Objects.pop_back();
    }
}

// A system that moves with its transform draws its meshes through the transform.
TEST_F(ParticleRenderTests, LocalSpaceMeshParticlesFollowTheirTransform)
{
    ParticleSystemRenderer& renderer =
        MakeSystem({ Particle(Vector3f(0, 0, 0), 1.0F, ColorRGBA32(255, 255, 255, 255)) });
    ParticleSystem& system = *renderer.QueryComponent<ParticleSystem>();
    system.GetSettings().moveWithTransform = true;
    Transform& transform = *renderer.QueryComponent<Transform>();
    transform.SetPosition(Vector3f(1, 0, 5));
    transform.SetRotation(Quaternionf::identity);
    ParticleSystem::UpdateAll(ParticleSystem::GetActiveSystems(), 0.001F, false);
    renderer.SetRenderMode(kRenderMesh);
    renderer.SetMesh(&MakeMesh(Square(), { 0, 1, 2, 0, 2, 3 }, false));
    RenderFrame();
    ExpectSpan(LitSpan(kSize / 2), kSize / 2 + HalfPixels(2.0F, 5.0F), HalfPixels(1.0F, 5.0F),
               "moved by 1 to the right");
}

// Meshes mesh particles cannot draw: nothing is drawn, and only a mesh too large for a chunk of
// 16-bit indices is reported (once).
TEST_F(ParticleRenderTests, UndrawableMeshesDrawNothing)
{
    std::vector<Vector3f> many(32769, Vector3f(0, 0, 0));
    many[1] = Vector3f(1, 0, 0);
    many[32768] = Vector3f(0, 1, 0);
    std::vector<uint16_t> longList;
    for (int t = 0; t < 5334; ++t)
        longList.insert(longList.end(), { 0, 1, 2 });
    Mesh& twoSubMeshes = MakeMesh(Square(), { 0, 1, 2 }, false);
    twoSubMeshes.SetSubMeshCount(2);
    const uint16_t second[] = { 0, 2, 3 };
    twoSubMeshes.SetIndices(second, 3, 1, kIndicesSource16Bit);
    const struct
    {
        const char* name;
        Mesh* mesh;
        bool warns;
    } cases[] = {
        { "no mesh", nullptr, false },
        { "no vertices", &MakeMesh({}, {}, false), false },
        { "no indices", &MakeMesh(Square(), {}, false), false },
        { "two sub-meshes", &twoSubMeshes, false },
        { "32769 vertices", &MakeMesh(many, { 0, 1, 32768 }, false), true },
        { "16002 indices", &MakeMesh(Square(), longList, false), true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystemRenderer& renderer =
            MakeSystem({ Particle(Vector3f(0, 0, 4), 2.0F, ColorRGBA32(255, 255, 255, 255)) });
        renderer.SetRenderMode(kRenderMesh);
        renderer.SetMesh(c.mesh);
        LogCapture log;
        RenderFrame();
        RenderFrame();
        EXPECT_TRUE(AllBlack());
        int warnings = 0;
        for (const LogCapture::Entry& entry : log.Entries())
            warnings += entry.message.find("cannot draw a mesh of more than 32768 vertices") != std::string::npos;
        EXPECT_EQ(warnings, c.warns ? 1 : 0);
        DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
        m_Objects.pop_back();
    }
}

// Sub-emitters without a renderer of their own are drawn by their root, once however many slots
// name them; one with a renderer draws itself alone; a root without particles draws nothing.
TEST_F(ParticleRenderTests, RootsDrawTheirRendererlessSubEmitters)
{
    const ParticleSystemParticle own = Particle(Vector3f(-1.5F, 0, 6), 1.0F, ColorRGBA32(0, 255, 0, 255));
    const ParticleSystemParticle sub = Particle(Vector3f(1.5F, 0, 6), 1.0F, ColorRGBA32(255, 0, 0, 128));
    const struct
    {
        const char* name;
        bool rootHasParticles;
        std::initializer_list<int> slots;
        bool subHasRenderer;
        int green, red;
    } cases[] = {
        { "death slot", true, { SubModule::kDeath }, false, 255, 128 },
        { "birth and death slots", true, { SubModule::kBirth, SubModule::kDeath }, false, 255, 128 },
        { "own renderer", true, { SubModule::kDeath }, true, 255, 128 },
        { "root without particles", false, { SubModule::kDeath }, false, 0, 0 },
    };
    const size_t keep = m_Objects.size();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeWithSubEmitter(c.rootHasParticles ? std::vector<ParticleSystemParticle> { own }
                                              : std::vector<ParticleSystemParticle> {},
                           { sub }, c.slots, c.subHasRenderer);
        RenderFrame();
        const float perUnit = HalfPixels(2.0F, 6.0F);
        EXPECT_NEAR(Pixel(int(kSize / 2 - 1.5F * perUnit), kSize / 2)[1], c.green, 3);
        EXPECT_NEAR(Pixel(int(kSize / 2 + 1.5F * perUnit), kSize / 2)[0], c.red, 3) << "half red, drawn once";
        DestroyObjectsAfter(keep);
    }
}

// Sorted by distance, a root's particles and its sub-emitter's are blended back to front together:
// the far red one of the sub-emitter first, then the near green one of the root.
TEST_F(ParticleRenderTests, DistanceSortingTakesInTheSubEmitters)
{
    const struct
    {
        int mode;
        int red, green;
    } cases[] = { { kSortByDistance, 64, 128 }, { kSortNone, 128, 64 } };
    const size_t keep = m_Objects.size();
    for (const auto& c : cases)
    {
        ParticleSystemRenderer& renderer =
            MakeWithSubEmitter({ Particle(Vector3f(0, 0, 4), 1.0F, ColorRGBA32(0, 255, 0, 128)) },
                               { Particle(Vector3f(0, 0, 8), 3.0F, ColorRGBA32(255, 0, 0, 128)) },
                               { SubModule::kDeath }, false);
        renderer.SetSortMode(c.mode);
        RenderFrame();
        const std::array<int, 4> centre = Pixel(kSize / 2, kSize / 2);
        EXPECT_NEAR(centre[0], c.red, 3) << "sort mode " << c.mode;
        EXPECT_NEAR(centre[1], c.green, 3) << "sort mode " << c.mode;
        DestroyObjectsAfter(keep);
    }
}

// Upright and turned to the camera about the vertical only, a vertical billboard is a square standing
// on a corner: its corners lie h from the particle along the camera's right and the world's up, so
// half way up it is half as wide. A rotation of an eighth turn sets it on a side.
TEST_F(ParticleRenderTests, VerticalBillboardsStandOnACornerAndTurnWithTheirRotation)
{
    // Small enough to stay under the view's size limit at its depth.
    const float size = 2.0F, depth = 4.0F, h = HalfPixels(size, depth);
    const int halfWay = int(kSize / 2 + h / 2);
    for (const float rotation : { 0.0F, kPI / 4 })
    {
        ParticleSystemParticle particle = Particle(Vector3f(0, 0, depth), size, ColorRGBA32(255, 255, 255, 255));
        particle.rotation = rotation;
        MakeSystem({ particle }).SetRenderMode(kRenderVerticalBillboard);
        RenderFrame();
        if (rotation == 0)
        {
            // A diamond's half width at a row is h less the row's height over the centre.
            ExpectSpan(LitSpan(kSize / 2), kSize / 2, h - 0.5F, "the row through the centre, corner to corner");
            ExpectSpan(LitSpan(halfWay), kSize / 2, h - (halfWay + 0.5F - kSize / 2), "half way up");
        }
        else
        {
            ExpectSpan(LitSpan(kSize / 2), kSize / 2, h / std::sqrt(2.0F), "on its side");
            ExpectSpan(LitSpan(halfWay), kSize / 2, h / std::sqrt(2.0F), "as wide half way up");
        }
        DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
        m_Objects.pop_back();
    }
}

// A horizontal billboard lies flat about the particle, its corners h from it along x and z: below the
// eye it shows as a lozenge from the near corner up to the far one, widest at the particle's depth,
// and nothing of it reaches the eye's height.
TEST_F(ParticleRenderTests, HorizontalBillboardsLieFlatAroundTheParticle)
{
    const float size = 2.0F, depth = 4.0F, below = 1.0F;
    MakeSystem({ Particle(Vector3f(0, -below, depth), size, ColorRGBA32(255, 255, 255, 255)) })
        .SetRenderMode(kRenderHorizontalBillboard);
    RenderFrame();
    const float focal = kSize * 0.5F / std::tan(30.0F * kDeg2Rad);
    const auto screenY = [&](float z) { return kSize / 2 - below / z * focal; };
    int bottom = -1, top = -1;
    for (int y = 0; y < kSize; ++y)
        if (Pixel(kSize / 2, y)[0] > 128)
        {
            bottom = bottom < 0 ? y : bottom;
            top = y;
        }
    EXPECT_NEAR(bottom + 0.5F, screenY(depth - size / 2), 1.0F) << "the near corner";
    EXPECT_NEAR(top + 0.5F, screenY(depth + size / 2), 1.0F) << "the far corner";
    // Its edges run straight on the screen between the projected corners: out to the side corners,
    // as wide as the particle at its depth, then in to the far corner.
    const float nearY = screenY(depth - size / 2), sideY = screenY(depth), farY = screenY(depth + size / 2);
    const float side = HalfPixels(size, depth);
    for (const int row : { int(nearY + sideY) / 2, int(sideY) - 1, int(sideY + farY) / 2 })
    {
        const float y = row + 0.5F;
        const float halfWidth = y < sideY ? side * (y - nearY) / (sideY - nearY) : side * (farY - y) / (farY - sideY);
        ExpectSpan(LitSpan(row), kSize / 2, halfWidth, "a row of the lozenge");
    }
    EXPECT_EQ(LitSpan(kSize / 2).first, -1) << "nothing at the eye's height";
}
