/*
 * Builds four view-space vertices for each particle in a job's range. GenerateParticleQuads picks
 * one builder by render mode; the builder works out the corners, and a shared QuadWriter supplies
 * the limited size and writes position, colour and sheet coordinates. Particles and values are
 * indexed by the same absolute index, while output is written from its start. A job's output must
 * therefore already point at its own region, with room for four vertices per particle.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleQuads.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include <algorithm>
#include <cmath>

namespace
{
    // The uv corners of one particle's current and next sheet frames.
    struct SheetFrames
    {
        // Both rectangles hold left u, bottom v, width and height, as SheetFrameRect writes them.
        float current[4];
        float next[4];
        float blend;
    };

    class QuadWriter
    {
    public:
        // Works out the per-job constants once, so the particle loops do not repeat the divisions.
        // Columns and rows must be non-zero.
        explicit QuadWriter(const ParticleQuadJob& job)
            : m_Job(job), m_Limit(*job.params), m_ColumnWidth(1.0F / float(job.params->columns)),
              m_RowHeight(1.0F / float(job.params->rows)), m_Frames(float(job.params->columns * job.params->rows))
        {
        }

        // Half the particle's size after capping it by the limit for this view depth. Callers use
        // it as an offset from a centre or a centre line.
        float HalfSize(int i, float depth) const
        {
            return std::min(m_Job.values->size[size_t(i)], m_Limit(depth)) * 0.5F;
        }

        void Sheet(int i, SheetFrames& out) const
        {
            // Without sheet positions the particle shows frame 0 with blend 0. On a 4 by 4 sheet,
            // a sheet position of 0.34375 gives 5.5: frame 5, next frame 6, blend 0.5.
            const float position =
                m_Job.values->sheetPosition.empty() ? 0.0F : m_Frames * m_Job.values->sheetPosition[size_t(i)];
            // A row past the sheet or a non-finite cycle count from a file still names a frame.
            const float q = position > 0.0F ? std::min(position, m_Frames) : 0.0F;
            const uint32_t frame = uint32_t(q);
            out.blend = q - std::floor(q);
            SheetFrameRect(frame, m_Job.params->columns, m_ColumnWidth, m_RowHeight, out.current);
            SheetFrameRect(frame + 1, m_Job.params->columns, m_ColumnWidth, m_RowHeight, out.next);
        }

        // Corners in the order 0 to 3 of the layout: top-left, top-right, bottom-right, bottom-left.
        void Write(int i, ParticleVertex*& out, const Vector3f corners[4]) const
        {
            SheetFrames f;
            Sheet(i, f);
            const ColorRGBA32 color = m_Job.values->color[size_t(i)];
            const float* c = f.current;
            const float* n = f.next;
            // Top corners add the height because v grows upwards from the rectangle's bottom edge.
            const float uv[4][4] = { { c[0], c[1] + c[3], n[0], n[1] + n[3] },
                                     { c[0] + c[2], c[1] + c[3], n[0] + n[2], n[1] + n[3] },
                                     { c[0] + c[2], c[1], n[0] + n[2], n[1] },
                                     { c[0], c[1], n[0], n[1] } };
            for (int k = 0; k < 4; ++k)
            {
                // The pointer is the caller's own, passed by reference, so each particle leaves it
                // four vertices further on for the next.
                ParticleVertex& v = *out++;
                v.position = corners[k];
                v.normal = Vector3f(0, 0, 1);
                v.color = color;
                v.uv[0] = uv[k][0];
                v.uv[1] = uv[k][1];
                // The tangent carries no direction here: x and y hold the next frame's uv and z
                // the blend between the two frames.
                v.tangent[0] = uv[k][2];
                v.tangent[1] = uv[k][3];
                v.tangent[2] = f.blend;
                v.tangent[3] = 0.0F;
            }
        }

    private:
        // Held by reference, so the job must outlive the writer.
        const ParticleQuadJob& m_Job;
        ScreenSizeLimit m_Limit;
        float m_ColumnWidth;
        float m_RowHeight;
        float m_Frames;
    };

    // Quads that face the camera: the centre is moved to view space first and the corners are
    // offset only in x and y there, so all four share one depth.
    void Billboards(const ParticleQuadJob& job, const QuadWriter& writer)
    {
        Matrix4x4f viewWorld = job.params->view;
        viewWorld *= job.params->world;
        ParticleVertex* out = job.output;
        for (int i = job.first; i < job.first + job.count; ++i)
        {
            const Vector3f c = viewWorld.MultiplyPoint3(job.particles->position[size_t(i)]);
            const float h = writer.HalfSize(i, c.z);
            const float rotation = job.particles->rotation[size_t(i)];
            // At rotation 0, a = h and b = 0 give an upright square. A quarter turn gives a = 0
            // and b = h, which takes the top-left corner to the top right, so positive angles turn
            // clockwise with x right and y up.
            const float a = h * std::cos(rotation), b = h * std::sin(rotation);
            const Vector3f corners[4] = { Vector3f(c.x - a + b, c.y + a + b, c.z),
                                          Vector3f(c.x + a + b, c.y + a - b, c.z),
                                          Vector3f(c.x + a - b, c.y - a - b, c.z),
                                          Vector3f(c.x - a - b, c.y - a + b, c.z) };
            writer.Write(i, out, corners);
        }
    }

    // Quads drawn out along the motion, from the particle's position back to a tail. The
    // particle's rotation is not used.
    void Stretched(const ParticleQuadJob& job, const QuadWriter& writer)
    {
        const ParticleRenderParams& p = *job.params;
        ParticleVertex* out = job.output;
        for (int i = job.first; i < job.first + job.count; ++i)
        {
            const size_t s = size_t(i);
            // The motion is taken in world space so that the camera's velocity can be subtracted
            // from it before the stretch is measured.
            Vector3f v = p.world.MultiplyVector3(job.particles->velocity[s] + job.particles->animatedVelocity[s]);
            v -= p.cameraVelocity * p.cameraVelocityScale;
            const float speedSquared = SqrMagnitude(v);
            // The tail lies speed * k behind the head, which equals speed * velocityScale + size *
            // lengthScale. For speed 4, velocityScale 0.5, size 1 and lengthScale 2, k is 1 and
            // the tail is 4 units back. Near zero speed k is 0, which avoids the division and puts
            // the tail on the head.
            const float k = speedSquared > 1e-5F
                                ? p.velocityScale + job.values->size[s] * p.lengthScale / std::sqrt(speedSquared)
                                : 0.0F;
            const Vector3f world = p.world.MultiplyPoint3(job.particles->position[s]);
            const Vector3f head = p.view.MultiplyPoint3(world);
            const Vector3f tail = p.view.MultiplyPoint3(world - v * k);
            const float h = writer.HalfSize(i, tail.z);
            float sx, sy;
            StripSideOffset(head, head - tail, h, sx, sy);
            // The head takes the corners with the left u and the tail those with the right u, so
            // the texture's width runs along the streak.
            const Vector3f corners[4] = { Vector3f(head.x + sx, head.y + sy, head.z),
                                          Vector3f(tail.x + sx, tail.y + sy, tail.z),
                                          Vector3f(tail.x - sx, tail.y - sy, tail.z),
                                          Vector3f(head.x - sx, head.y - sy, head.z) };
            writer.Write(i, out, corners);
        }
    }

    // Quads lying flat in the world's xz plane: the corners keep the centre's world y and go to
    // view space only afterwards.
    void Horizontal(const ParticleQuadJob& job, const QuadWriter& writer)
    {
        const ParticleRenderParams& p = *job.params;
        ParticleVertex* out = job.output;
        for (int i = job.first; i < job.first + job.count; ++i)
        {
            const Vector3f w = p.world.MultiplyPoint3(job.particles->position[size_t(i)]);
            const float h = writer.HalfSize(i, p.view.MultiplyPoint3(w).z);
            const float rotation = job.particles->rotation[size_t(i)];
            const float a = h * std::cos(rotation), b = h * std::sin(rotation);
            // Here h is the distance from centre to corner. With h = 1 and rotation 0 the corners
            // lie 1 unit out along the world x and z axes, and the edges are about 1.41 long.
            const Vector3f corners[4] = { p.view.MultiplyPoint3(Vector3f(w.x - a, w.y, w.z + b)),
                                          p.view.MultiplyPoint3(Vector3f(w.x + b, w.y, w.z + a)),
                                          p.view.MultiplyPoint3(Vector3f(w.x + a, w.y, w.z - b)),
                                          p.view.MultiplyPoint3(Vector3f(w.x - b, w.y, w.z - a)) };
            writer.Write(i, out, corners);
        }
    }

    // Quads that stay upright in the world, spanned by the world's up axis and a horizontal axis
    // taken from the view matrix. That axis is the same for the whole job, so it is computed
    // before the loop.
    void Vertical(const ParticleQuadJob& job, const QuadWriter& writer)
    {
        const ParticleRenderParams& p = *job.params;
        Vector3f right(p.view.Get(2, 2), 0.0F, -p.view.Get(0, 2));
        const float length = Magnitude(right);
        // Too short an axis becomes zero instead of being divided by a tiny length. The corners
        // then fall on one vertical line and the quad has no area.
        right = length >= 1e-5F ? right / length : Vector3f(0, 0, 0);
        const Vector3f up(0, 1, 0);
        ParticleVertex* out = job.output;
        for (int i = job.first; i < job.first + job.count; ++i)
        {
            const Vector3f w = p.world.MultiplyPoint3(job.particles->position[size_t(i)]);
            const float h = writer.HalfSize(i, p.view.MultiplyPoint3(w).z);
            const float rotation = job.particles->rotation[size_t(i)];
            const float cr = std::cos(rotation), sr = std::sin(rotation);
            // The corners sit h from the centre at quarter-turn steps; at rotation 0 they are
            // right, up, left and down.
            const Vector3f corners[4] = { p.view.MultiplyPoint3(w + (right * cr + up * sr) * h),
                                          p.view.MultiplyPoint3(w + (up * cr - right * sr) * h),
                                          p.view.MultiplyPoint3(w - (right * cr + up * sr) * h),
                                          p.view.MultiplyPoint3(w + (right * sr - up * cr) * h) };
            writer.Write(i, out, corners);
        }
    }
}

// Frames count from the top left along each row, while v starts at the bottom, hence the
// subtraction from 1. Frame 5 on a 4 by 4 sheet is column 1, row 1, giving u 0.25 and v 0.5.
// Columns must not be 0, since it divides.
void SheetFrameRect(uint32_t frame, int columns, float columnWidth, float rowHeight, float out[4])
{
    const uint32_t c = uint32_t(columns);
    const uint32_t column = frame - c * (frame / c);
    const uint32_t row = frame / c;
    out[0] = float(column) * columnWidth;
    out[1] = 1.0F - rowHeight - float(row) * rowHeight;
    out[2] = columnWidth;
    out[3] = rowHeight;
}

// Job entry point: data must point to a ParticleQuadJob that stays valid until the call returns.
void* GenerateParticleQuads(void* data)
{
    const ParticleQuadJob& job = *static_cast<const ParticleQuadJob*>(data);
    const QuadWriter writer(job);
    switch (job.params->renderMode)
    {
    case kRenderBillboard: Billboards(job, writer); break;
    case kRenderStretched: Stretched(job, writer); break;
    case kRenderHorizontalBillboard: Horizontal(job, writer); break;
    case kRenderVerticalBillboard: Vertical(job, writer); break;
    // Other render modes leave the output untouched.
    default: break;
    }
    return nullptr;
}
