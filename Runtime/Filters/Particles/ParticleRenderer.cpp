/*
 * Draws the particles of the emitter on the same game object, one quad per particle, in a single
 * dynamic vertex chunk. UpdateSceneMembership notes whether there is anything to draw and marks
 * the bounds dirty, and UpdateTransformInfo then builds the box from the emitter's bounds, widened
 * for stretch and size. Render computes the corners in view space on the CPU and draws them under
 * an identity view matrix. The texture frames in m_Frames are derived from the tile counts, or set
 * directly by SetUVFrames, and Render picks one by the particle's age.
 */
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/VertexChannels.h"
#include "Runtime/Filters/Mesh/VertexNormals.h"
#include "Runtime/Filters/Misc/StripBuilder.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuads.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // This mask and the struct below describe the same layout: 12 + 12 + 4 + 8 = 36 bytes. A
    // change to one needs the other, or the vertices are read at wrong offsets.
    constexpr uint32_t kLegacyParticleChannels =
        kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0;
    // A corner of a square of size s lies 0.7071 * s from its centre, whatever its rotation.
    constexpr float kHalfDiagonal = 0.70710677F;

    // One particle vertex as the dynamic buffer lays out position, normal, colour and first uv.
    struct LegacyParticleVertex
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
        float uv[2];
    };
    static_assert(sizeof(LegacyParticleVertex) == 36);

    void WriteQuad(LegacyParticleVertex*& out, const Vector3f corners[4], const ColorRGBA32& color, const Rectf& r)
    {
        // Corners arrive as top left, top right, bottom right, bottom left, and v grows upwards,
        // so the first two take the upper edge. The caller's pointer moves on by four vertices.
        const float uv[4][2] = {
            { r.x, r.y + r.height }, { r.x + r.width, r.y + r.height }, { r.x + r.width, r.y }, { r.x, r.y }
        };
        for (int k = 0; k < 4; ++k)
        {
            LegacyParticleVertex& v = *out++;
            v.position = corners[k];
            v.normal = Vector3f(0, 0, 1);
            v.color = color;
            v.uv[0] = uv[k][0];
            v.uv[1] = uv[k][1];
        }
    }

    // The stretch along v of a particle of this size: velocityScale plus lengthScale sizes per unit of
    // speed; nothing for a particle at rest.
    float StretchFactor(const Vector3f& v, float size, float velocityScale, float lengthScale)
    {
        // The factor multiplies v itself: speed 4, size 0.5, velocityScale 0.1 and lengthScale 2
        // give 0.1 + 0.5 * 2 / 4 = 0.35, a stretch 1.4 long. The threshold also keeps the division
        // away from zero speed.
        const float speedSquared = SqrMagnitude(v);
        return speedSquared > 1e-5F ? velocityScale + size * lengthScale / std::sqrt(speedSquared) : 0.0F;
    }
}

IMPLEMENT_CLASS(ParticleRenderer)
IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer)

ParticleRenderer::ParticleRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Renderer(kRendererParticle, memoryLabel, mode)
{
    m_HasContent = false;
}

ParticleRenderer::~ParticleRenderer() = default;

template<class TransferFunction>
void ParticleRenderer::UVAnimation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(xTile, "x Tile", kMetaSimpleEditor);
    transfer.Transfer(yTile, "y Tile", kMetaSimpleEditor);
    transfer.Transfer(cycles, "cycles", kMetaSimpleEditor);
}

template<class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(renderMode, "m_StretchParticles", kMetaSimpleEditor);
    transfer.Transfer(lengthScale, "m_LengthScale", kMetaSimpleEditor);
    transfer.Transfer(velocityScale, "m_VelocityScale");
    transfer.Transfer(maxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_UVAnimation, "UV Animation");
}

void ParticleRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The frame rectangles are not serialized, so they are rebuilt from the tile counts;
    // rectangles given to SetUVFrames do not survive a load.
    UpdateUVFrames();
}

void ParticleRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // The negated test also turns a value that is not a number into 0.
    if (!(maxParticleSize > 0.0F))
        maxParticleSize = 0.0F;
    if (m_UVAnimation.xTile < 2)
        m_UVAnimation.xTile = 1;
    if (m_UVAnimation.yTile < 2)
        m_UVAnimation.yTile = 1;
    if (!(m_UVAnimation.cycles > 0.0F))
        m_UVAnimation.cycles = 0.0F;
}

void ParticleRenderer::Reset()
{
    Super::Reset();
    renderMode = kBillboard;
    lengthScale = 2.0F;
    velocityScale = 0.0F;
    maxParticleSize = 0.25F;
    cameraVelocityScale = 0.0F;
    m_UVAnimation = UVAnimation();
}

void ParticleRenderer::UpdateUVFrames()
{
    // Counts from files are held to a sheet of 65,535 frames.
    m_UVAnimation.xTile = std::clamp(m_UVAnimation.xTile, 1, 65535);
    // The limit for y depends on the x just clamped, so the order matters and the product cannot
    // overflow: 300 columns allow at most 218 rows.
    m_UVAnimation.yTile = std::clamp(m_UVAnimation.yTile, 1, 65535 / m_UVAnimation.xTile);
    const int x = m_UVAnimation.xTile, y = m_UVAnimation.yTile;
    // A 1 by 1 sheet keeps no frames, which Render takes as the whole texture.
    const int count = x * y == 1 ? 0 : x * y;
    m_Frames.resize(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        const int column = i % x, row = i / x;
        // Frames run left to right from the top row, while v starts at the bottom. On a 4 by 2
        // sheet, frame 5 is column 1, row 1, at (0.25, 0) with size 0.25 by 0.5.
        m_Frames[size_t(i)] = Rectf(float(column) / float(x), 1.0F - 1.0F / float(y) - float(row) / float(y),
                                    1.0F / float(x), 1.0F / float(y));
    }
}

void ParticleRenderer::SetUVFrames(const Rectf* rectangles, int count)
{
    // These rectangles replace the tile sheet until UpdateUVFrames runs again; a negative count
    // leaves none.
    m_Frames.assign(rectangles, rectangles + std::max(count, 0));
}

void ParticleRenderer::SetUVAnimationXTile(int n)
{
    n = std::max(n, 1);
    // An unchanged count returns early, so rectangles set through SetUVFrames are kept; a real
    // change replaces them and may also lower the y count to fit the frame limit.
    if (n == m_UVAnimation.xTile)
        return;
    m_UVAnimation.xTile = n;
    UpdateUVFrames();
}

void ParticleRenderer::SetUVAnimationYTile(int n)
{
    n = std::max(n, 1);
    if (n == m_UVAnimation.yTile)
        return;
    m_UVAnimation.yTile = n;
    UpdateUVFrames();
}

void ParticleRenderer::SetUVAnimationCycles(float cycles)
{
    cycles = std::max(cycles, 0.0F);
    if (cycles != m_UVAnimation.cycles)
        m_UVAnimation.cycles = cycles;
}

void ParticleRenderer::UpdateSceneMembership()
{
    if (ParticleEmitter* emitter = QueryComponent<ParticleEmitter>())
    {
        // The flag is brought up to date before the base class handles membership. An empty group
        // does not dirty the bounds.
        m_HasContent = emitter->GetParticleCount() != 0;
        if (m_HasContent)
            SetBoundsDirty();
    }
    Super::UpdateSceneMembership();
}

void ParticleRenderer::AddStretchedBounds(const ParticleArray& particles, MinMaxAABB& box) const
{
    for (const Particle& p : particles)
    {
        const float k = StretchFactor(p.velocity, p.size, velocityScale, lengthScale);
        // The start point is already in the box, so adding the tail covers the whole centre line;
        // the quad's width is added later by the size margin.
        if (k != 0.0F)
            box.Encapsulate(p.position - p.velocity * k);
    }
}

void ParticleRenderer::UpdateTransformInfo()
{
    // The matrix is taken before the dirty test, so it happens even when the box is still valid.
    Transform& transform = TakeWorldMatrix();
    TransformInfo& info = m_TransformInfo;
    if (!m_BoundsDirty)
        return;
    ParticleEmitter* emitter = QueryComponent<ParticleEmitter>();
    if (emitter == nullptr)
    {
        info.localAABB = info.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    const ParticleInfo& particles = emitter->GetInfo();
    MinMaxAABB box = particles.aabb;
    if (renderMode == kStretched)
        AddStretchedBounds(emitter->GetParticles(), box);
    // An empty box (particles written with no living one) is a point at the emitter.
    if (!(box.m_Min.x <= box.m_Max.x && box.m_Min.y <= box.m_Max.y && box.m_Min.z <= box.m_Max.z))
        box.m_Min = box.m_Max = particles.useWorldSpace ? transform.GetPosition() : Vector3f(0, 0, 0);
    // The bounds hold centres only. Half a diagonal of the largest size on each side covers a quad
    // turned to any angle: size 2 adds about 1.41.
    const float grow = particles.maxParticleSize * kHalfDiagonal;
    box.m_Min -= Vector3f(grow, grow, grow);
    box.m_Max += Vector3f(grow, grow, grow);
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    // The box is exact in the space the particles are simulated in, and the other box is derived
    // from it.
    if (particles.useWorldSpace)
    {
        info.worldAABB = box.ToAABB();
        InverseTransformAABB(info.worldAABB, position, rotation, info.localAABB);
    }
    else
    {
        info.localAABB = box.ToAABB();
        TransformAABB(info.localAABB, position, rotation, info.worldAABB);
    }
}

void ParticleRenderer::Render(int, const ChannelAssigns& channels)
{
    ParticleEmitter* emitter = QueryComponent<ParticleEmitter>();
    if (emitter == nullptr || emitter->GetParticleCount() == 0 || renderMode < kBillboard ||
        renderMode > kVerticalBillboard)
        return;
    ParticleArray& particles = emitter->GetParticles();
    const size_t n = particles.size();
    const bool worldSpace = emitter->GetInfo().useWorldSpace;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    GfxDevice& device = GetGfxDevice();
    // A copy is kept because the device's view matrix is replaced for the draw and must be
    // restored afterwards.
    const Matrix4x4f view(device.GetViewMatrix());
    const Transform& transform = *QueryComponent<Transform>();

    // These axes serve the modes handled by the default case below and lay the quad flat in the xz
    // plane. The vertical mode keeps up at y and takes right from the camera: a view along (0, 0,
    // 1) gives right = (1, 0, 0).
    Vector3f right(1, 0, 0), up(0, 0, 1);
    if (renderMode == kVerticalBillboard)
    {
        up = Vector3f(0, 1, 0);
        const Vector3f forward =
            camera != nullptr
                ? RotateVectorByQuat(camera->QueryComponent<Transform>()->GetRotation(), Vector3f(0, 0, 1))
                : Vector3f(0, 0, 1);
        right = NormalizeSafe(Cross(up, forward));
    }
    Matrix4x4f modelView = view;
    Vector3f cameraVelocity = camera != nullptr ? camera->GetVelocity() : Vector3f(0, 0, 0);
    // Local particles go through the emitter's matrix without scale before the view. The camera
    // velocity is turned into the same axes, since it is subtracted from particle velocities.
    if (!worldSpace)
    {
        Matrix4x4f world;
        transform.GetLocalToWorldMatrixNoScale(world);
        modelView *= world;
        cameraVelocity = transform.InverseTransformDirection(cameraVelocity);
    }
    ParticleRenderParams limitParams;
    limitParams.maxParticleSize = maxParticleSize;
    if (camera != nullptr)
    {
        limitParams.farViewWidth = camera->GetFarPlaneWorldWidth();
        limitParams.farClip = camera->GetFar();
        limitParams.orthographic = camera->GetOrthographic();
    }
    // For a given view depth this yields the largest size a quad may have, which holds back
    // particles close to the camera.
    const ScreenSizeLimit limit(limitParams);

    if (renderMode == kSortedBillboard)
    {
        // A stable sort by view depth, farthest first: the order a stepping-back exchange of
        // neighbours leaves, the emitter's particles kept in it. Depths that are not numbers go last.
        m_SortScratch.resize(n);
        for (size_t i = 0; i < n; ++i)
        {
            const Vector3f& p = particles[i].position;
            // The translation term is left out: it would shift all depths equally and not change
            // their order.
            const float depth = modelView.Get(2, 0) * p.x + modelView.Get(2, 1) * p.y + modelView.Get(2, 2) * p.z;
            // Infinity replaces a depth that is not a number because such a value would break the
            // strict ordering std::stable_sort requires.
            m_SortScratch[i] = { std::isnan(depth) ? std::numeric_limits<float>::infinity() : depth, particles[i] };
        }
        std::stable_sort(m_SortScratch.begin(), m_SortScratch.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < n; ++i)
            particles[i] = m_SortScratch[i].second;
    }

    const int frameCount = int(m_Frames.size());
    // Above 16777216 a float can no longer hold every whole number, and the cap also keeps the
    // step within uint32_t.
    const float frames = std::floor(std::min(float(frameCount) * m_UVAnimation.cycles, 16777216.0F));
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* chunk = nullptr;
    // Four vertices per particle and no indices are requested. A refusal returns before any device
    // state has changed.
    if (!vbo.GetChunk(kLegacyParticleChannels, uint32_t(n) * 4, 0, kDynamicQuads, &chunk, nullptr))
        return;
    LegacyParticleVertex* out = static_cast<LegacyParticleVertex*>(chunk);
    for (const Particle& p : particles)
    {
        Rectf frame(0, 0, 1, 1);
        if (frameCount > 0)
        {
            const float t = std::clamp(p.energy / p.startEnergy, 0.0F, 1.0F);
            // Steps count up as energy falls: 8 frames and 2 cycles make 16 steps, so a quarter of
            // the life left gives step 12 and frame 12 % 8 = 4. An undefined ratio counts as
            // newborn and shows frame 0.
            const float step = frames * (1.0F - (std::isnan(t) ? 1.0F : t));
            frame = m_Frames[size_t(uint32_t(step) % uint32_t(frameCount))];
        }
        const Vector3f c = modelView.MultiplyPoint3(p.position);
        const float cr = std::cos(p.rotation), sr = std::sin(p.rotation);
        Vector3f corners[4];
        switch (renderMode)
        {
        case kBillboard:
        case kSortedBillboard: {
            const float h = std::min(p.size, limit(c.z)) * 0.5F;
            // With rotation 0, a = h and b = 0, so the first corner is top left; at a quarter turn
            // it moves to the top right, so positive rotation is clockwise on screen.
            const float a = h * cr, b = h * sr;
            corners[0] = Vector3f(c.x - a + b, c.y + a + b, c.z);
            corners[1] = Vector3f(c.x + a + b, c.y + a - b, c.z);
            corners[2] = Vector3f(c.x + a - b, c.y - a - b, c.z);
            corners[3] = Vector3f(c.x - a - b, c.y - a + b, c.z);
            break;
        }
        case kForwardStretched: {
            const Vector3f v = p.velocity - cameraVelocity * cameraVelocityScale;
            // This mode stretches ahead of the particle along its velocity relative to the scaled
            // camera motion. The size limit is taken at the front end's depth.
            const Vector3f front =
                modelView.MultiplyPoint3(p.position + v * StretchFactor(v, p.size, velocityScale, lengthScale));
            const float h = std::min(p.size, limit(front.z)) * 0.5F;
            float dx = front.x - c.x, dy = front.y - c.y;
            // A stretch seen end-on, or of zero length, has no direction on screen; the x axis
            // stands in and avoids a division by zero.
            if (dx * dx + dy * dy < 1e-5F)
                dx = 1.0F, dy = 0.0F;
            // The side offset is the screen direction turned by 90 degrees and scaled to h: (3, 4)
            // with h = 0.5 gives (-0.4, 0.3).
            const float scale = h / std::sqrt(dx * dx + dy * dy);
            const float sx = -dy * scale, sy = dx * scale;
            corners[0] = Vector3f(c.x + sx, c.y + sy, c.z);
            corners[1] = Vector3f(front.x + sx, front.y + sy, front.z);
            corners[2] = Vector3f(front.x - sx, front.y - sy, front.z);
            corners[3] = Vector3f(c.x - sx, c.y - sy, c.z);
            break;
        }
        case kStretched: {
            const Vector3f v = p.velocity - cameraVelocity * cameraVelocityScale;
            // Here the quad trails behind the particle, matching the tail that AddStretchedBounds
            // adds to the box.
            const Vector3f tail =
                modelView.MultiplyPoint3(p.position - v * StretchFactor(v, p.size, velocityScale, lengthScale));
            const float h = std::min(p.size, limit(tail.z)) * 0.5F;
            float sx, sy;
            StripSideOffset(c, c - tail, h, sx, sy);
            corners[0] = Vector3f(c.x + sx, c.y + sy, c.z);
            corners[1] = Vector3f(tail.x + sx, tail.y + sy, tail.z);
            corners[2] = Vector3f(tail.x - sx, tail.y - sy, tail.z);
            corners[3] = Vector3f(c.x - sx, c.y - sy, c.z);
            break;
        }
        default: {
            // These quads can tilt in depth, so the limit is read half a diagonal along negative z
            // from the centre, and the corners are transformed one by one.
            const float h = std::min(p.size, limit(c.z - kHalfDiagonal * p.size)) * 0.5F;
            const Vector3f& P = p.position;
            corners[0] = modelView.MultiplyPoint3(P + (right * (sr - cr) + up * (cr + sr)) * h);
            corners[1] = modelView.MultiplyPoint3(P + (right * (cr + sr) + up * (cr - sr)) * h);
            corners[2] = modelView.MultiplyPoint3(P + (right * (cr - sr) - up * (cr + sr)) * h);
            corners[3] = modelView.MultiplyPoint3(P - (right * (cr + sr) + up * (cr - sr)) * h);
            break;
        }
        }
        WriteQuad(out, corners, p.color, frame);
    }
    // The count must match what was requested and written: exactly one WriteQuad ran per particle.
    vbo.ReleaseChunk(uint32_t(n) * 4, 0);
    // The vertices are already in view space, so the view matrix must be identity for the draw;
    // restoring it keeps later draws unaffected.
    device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
    vbo.DrawChunk(channels);
    device.SetViewMatrix(view.GetPtr());
}
