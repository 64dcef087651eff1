#pragma once
#include "Runtime/Geometry/Plane.h"
#include "math/Matrix4x4.h"
#include "math/Rect.h"

class GfxDevice;

// A pixel rectangle of the device (viewports, scissors).
struct RectInt
{
    int x = 0, y = 0, width = 0, height = 0;
};

// The six planes of a clip matrix, inner side inward and normals of unit length: left, right,
// bottom, top, near, far. With a world-to-clip matrix they are the world's frustum planes.
void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[6]);

// The homogeneous product divided by w; (0, 0, 0) and false when |w| <= 1e-7.
bool PerspectiveMultiplyPoint3(const Matrix4x4f& m, const Vector3f& v, Vector3f& out);

// Row i of the matrix as four floats.
inline void GetMatrixRow(const Matrix4x4f& m, int i, float out[4])
{
    for (int c = 0; c < 4; ++c)
        out[c] = m.m_Data[i + 4 * c];
}

// x and y rounded half up, width and height truncated after adding 0.5.
RectInt RectfToRectInt(const Rectf& rect);

// World to screen: x and y in pixels of the viewport, z the distance in front of the camera.
// False with (0, 0, 0) when the point cannot be projected.
bool CameraProject(const Vector3f& world, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                   const RectInt& viewport, Vector3f& out);
// Screen to world through the inverse of the world-to-clip matrix; false with (0, 0, 0) on failure.
bool CameraUnProject(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& out);

// The rectangle in the device's window convention; the OpenGL ES devices keep it as it is.
RectInt FlipScreenRectIfNeeded(const RectInt& rect);
void SetGLViewport(GfxDevice& device, const Rectf& rect);

// Ortho(x, x + width, y, y + height, -1, 100).
Matrix4x4f GetPixelMatrix(const Rectf& rect);
// The pixel matrix as the projection, the view the identity when asked; flipY mirrors the
// half-texel offset, which the OpenGL ES devices do not use.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewIdentity, bool flipY);
// Ortho(0, 1, 0, 1, near, far) and an identity view.
void LoadOrtho(GfxDevice& device, float zNear, float zFar);

// World, view and projection of the device, and back (view first, since it resets the world).
struct DeviceMatrices
{
    Matrix4x4f world, view, projection;
};
DeviceMatrices SaveDeviceMatrices(const GfxDevice& device);
void RestoreDeviceMatrices(GfxDevice& device, const DeviceMatrices& matrices);
