/*
 * Converts between world, clip and pixel space, and loads simple projections into a device.
 * CameraProject and CameraUnProject both go through PerspectiveMultiplyPoint3 and mirror each
 * other's viewport arithmetic. The load functions overwrite device matrices, so a caller that
 * needs the old ones brackets them with SaveDeviceMatrices and RestoreDeviceMatrices.
 */
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include <cmath>

void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[6])
{
    float r[4][4];
    for (int i = 0; i < 4; ++i)
        GetMatrixRow(m, i, r[i]);
    // Rows combined as R3 + R0, R3 - R0, R3 + R1, R3 - R1, R3 + R2, R3 - R2.
    for (int p = 0; p < 6; ++p)
    {
        // Index p picks the axis with p / 2 and the side with its low bit: p = 3 gives row 1 and
        // sign -1, so R3 - R1, the top plane.
        const float sign = (p & 1) ? -1.0F : 1.0F;
        const float* row = r[p / 2];
        float plane[4];
        for (int c = 0; c < 4; ++c)
            plane[c] = r[3][c] + sign * row[c];
        const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        // The distance is scaled by the same factor as the normal, so plane distances come out in
        // world units. A zero-length normal yields an all-zero plane instead of a division by
        // zero.
        const float inverse = length > 0.0F ? 1.0F / length : 0.0F;
        planes[p].normal = Vector3f(plane[0] * inverse, plane[1] * inverse, plane[2] * inverse);
        planes[p].distance = plane[3] * inverse;
    }
}

bool PerspectiveMultiplyPoint3(const Matrix4x4f& m, const Vector3f& v, Vector3f& out)
{
    const float* d = m.m_Data;
    const float x = d[0] * v.x + d[4] * v.y + d[8] * v.z + d[12];
    const float y = d[1] * v.x + d[5] * v.y + d[9] * v.z + d[13];
    const float z = d[2] * v.x + d[6] * v.y + d[10] * v.z + d[14];
    const float w = d[3] * v.x + d[7] * v.y + d[11] * v.z + d[15];
    // Only a w near zero fails. A negative w, as for a point behind a perspective camera, still
    // divides and returns true with mirrored x and y.
    if (std::fabs(w) <= 1.0e-7F)
    {
        out = Vector3f(0, 0, 0);
        return false;
    }
    const float inverse = 1.0F / w;
    out = Vector3f(x * inverse, y * inverse, z * inverse);
    return true;
}

RectInt RectfToRectInt(const Rectf& rect)
{
    RectInt r;
    // Floor keeps negative positions consistent: -0.6 becomes -1, where a plain cast of -0.1 would
    // give 0.
    r.x = int(std::floor(rect.x + 0.5F));
    r.y = int(std::floor(rect.y + 0.5F));
    r.width = int(rect.width + 0.5F);
    r.height = int(rect.height + 0.5F);
    return r;
}

bool CameraProject(const Vector3f& world, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                   const RectInt& viewport, Vector3f& out)
{
    Vector3f clip;
    if (!PerspectiveMultiplyPoint3(worldToClip, world, clip))
    {
        out = Vector3f(0, 0, 0);
        return false;
    }
    const Vector3f forward = cameraToWorld.GetAxisZ();
    const Vector3f position = cameraToWorld.GetPosition();
    out.x = float(viewport.x) + (clip.x + 1.0F) * float(viewport.width) * 0.5F;
    out.y = float(viewport.y) + (clip.y + 1.0F) * float(viewport.height) * 0.5F;
    // The camera looks down its negative Z axis, hence the minus sign; points behind it get a
    // negative z. World is read after out.x and out.y are written, so the two must be different
    // objects.
    out.z = -Dot(forward, world - position);
    return true;
}

bool CameraUnProject(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& out)
{
    // Clears the result before screen is read, so out must not refer to screen.
    out = Vector3f(0, 0, 0);
    if (viewport.width == 0 || viewport.height == 0)
        return false;
    // Inverts CameraProject: with viewport x 100 and width 200, pixel 250 gives 0.5. The depth
    // 0.95 merely picks some point on the pixel's ray; the real depth is applied below.
    const Vector3f device((screen.x - float(viewport.x)) * 2.0F / float(viewport.width) - 1.0F,
                          (screen.y - float(viewport.y)) * 2.0F / float(viewport.height) - 1.0F, 0.95F);
    Vector3f point;
    if (!PerspectiveMultiplyPoint3(clipToWorld, device, point))
        return false;
    const Vector3f forward = cameraToWorld.GetAxisZ();
    const Vector3f position = cameraToWorld.GetPosition();
    const float depth = -Dot(forward, point - position);
    if (std::fabs(depth) < 1.0e-6F)
        return false;
    const float* d = clipToWorld.m_Data;
    const bool projective = d[3] != 0.0F || d[7] != 0.0F || d[11] != 0.0F || d[15] != 1.0F;
    // Perspective rays meet at the camera, so the offset is scaled: a point at depth 19 with
    // screen.z 38 moves twice as far out. Orthographic rays are parallel, so the point slides
    // along the axis: from depth 5 to 8 is forward * -3.
    if (projective)
        out = position + (point - position) * (screen.z / depth);
    else
        out = point + forward * (depth - screen.z);
    return true;
}

RectInt FlipScreenRectIfNeeded(const RectInt& rect) { return rect; }

void SetGLViewport(GfxDevice& device, const Rectf& rect)
{
    const RectInt r = FlipScreenRectIfNeeded(RectfToRectInt(rect));
    device.SetViewport(r.x, r.y, r.width, r.height);
}

Matrix4x4f GetPixelMatrix(const Rectf& rect)
{
    Matrix4x4f m;
    m.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0F, 100.0F);
    return m;
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewIdentity, bool)
{
    const Matrix4x4f m = GetPixelMatrix(rect);
    device.SetProjectionMatrix(m.GetPtr());
    if (setViewIdentity)
        device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
}

// Setting the view also resets the world matrix, so a caller's own world matrix must be set after
// this call.
void LoadOrtho(GfxDevice& device, float zNear, float zFar)
{
    Matrix4x4f m;
    m.SetOrtho(0, 1, 0, 1, zNear, zFar);
    device.SetProjectionMatrix(m.GetPtr());
    device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
}

DeviceMatrices SaveDeviceMatrices(const GfxDevice& device)
{
    DeviceMatrices m;
    m.world = Matrix4x4f(device.GetWorldMatrix());
    m.view = Matrix4x4f(device.GetViewMatrix());
    m.projection = Matrix4x4f(device.GetProjectionMatrix());
    return m;
}

void RestoreDeviceMatrices(GfxDevice& device, const DeviceMatrices& matrices)
{
    device.SetViewMatrix(matrices.view.GetPtr());
    device.SetWorldMatrix(matrices.world.GetPtr());
    device.SetProjectionMatrix(matrices.projection.GetPtr());
}
