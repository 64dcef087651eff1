#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "math/Matrix4x4.h"
#include "math/Rect.h"
#include <vector>

class Camera;

class RenderTexture;
class TreeDatabase;

// One picture of each tree prototype, side by side in one render texture, seen from the current
// camera's pitch and yaw; far trees are drawn as quads textured from it. Redrawn only when the view
// angle turns by 0.1 degree or more, or after an invalidation. Main thread only.
class ImposterRenderTexture
{
public:
    static const int kHeight = 256;
    static const int kMaximumWidth = 2048;

    explicit ImposterRenderTexture(const TreeDatabase& database);
    ~ImposterRenderTexture();
    ImposterRenderTexture(const ImposterRenderTexture&) = delete;
    ImposterRenderTexture& operator=(const ImposterRenderTexture&) = delete;

    // The texture width for prototypes of these aspect ratios (width over height), and their areas
    // in texture coordinates, each a texel short of its neighbours.
    static int LayOut(const std::vector<float>& aspectRatios, std::vector<Rectf>& areas);
    // From a pitch in radians: 1 - cos(pitch), and the share of the billboard's tilt towards the sky.
    static void BillboardParameters(float pitch, float& pitchTerm, float& blendTerm);

    bool IsSupported() const { return m_Supported; }
    void UpdateImposters(const Camera& camera);
    void GetBillboardParameters(float& pitchTerm, float& blendTerm) const;
    // The next update redraws.
    void Invalidate();
    RenderTexture* GetTexture() const;
    int GetAreaCount() const { return int(m_Areas.size()); }
    const Rectf& GetArea(int prototype) const { return m_Areas[size_t(prototype)]; }
    // The imposter camera's camera-to-world matrix at the last redraw.
    const Matrix4x4f& GetCameraMatrix() const { return m_CameraMatrix; }
    int GetRedrawCount() const { return m_Redraws; }

private:
    void DrawPrototype(Camera& camera, int index, const Rectf& area);

    const TreeDatabase& m_Database;
    std::vector<Rectf> m_Areas;
    PPtr<GameObject> m_CameraObject;
    PPtr<Camera> m_Camera;
    PPtr<RenderTexture> m_Texture;
    bool m_Supported = false;
    float m_Pitch;
    float m_Yaw;
    Matrix4x4f m_CameraMatrix = Matrix4x4f::identity;
    int m_Redraws = 0;
};
