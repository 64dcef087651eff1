/*
 * Holds a polyline's points with its widths and colours and draws them as one strip. Setters that
 * can alter the shape mark the bounds dirty, and UpdateTransformInfo then rebuilds the local and
 * world boxes from the points. Render brings the points into world space and passes them with
 * m_Parameters to DrawStrip. Code that sets or resizes the list must also update SetHasContent,
 * which follows whether there are at least two points.
 */
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/StripDraw.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_CLASS(LineRenderer)
IMPLEMENT_OBJECT_SERIALIZE(LineRenderer)

LineRenderer::LineRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Renderer(kRendererLine, memoryLabel, mode)
{
    m_HasContent = false;
}

LineRenderer::~LineRenderer() = default;

void LineRenderer::InitializeClass() { RegisterFieldNameConversion("LineRenderer", "m_WorldSpace", "m_UseWorldSpace"); }

template<class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Positions, "m_Positions", kMetaSimpleEditor);
    transfer.Transfer(m_Parameters, "m_Parameters", kMetaSimpleEditor);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
}

void LineRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A single point spans no segment, so content starts at two points, the same limit at which
    // Render returns early.
    SetHasContent(m_Positions.size() > 1);
    if ((mode & kAwakeDidLoadFromDisk) == 0)
        SetBoundsDirty();
}

void LineRenderer::Reset()
{
    Super::Reset();
    m_UseWorldSpace = true;
    m_Parameters.startColor = m_Parameters.endColor = ColorRGBA32(255, 255, 255, 255);
    m_Positions = { Vector3f(0, 0, 0), Vector3f(0, 0, 1) };
    SetHasContent(true);
}

void LineRenderer::SetPosition(int index, const Vector3f& position)
{
    QueueSceneUpdate(true);
    if (index < 0 || index >= int(m_Positions.size()))
        ErrorStringAt("LineRenderer.SetPosition index out of bounds!", __FILE__, __LINE__, GetInstanceID());
    else
        m_Positions[index] = position;
    SetBoundsDirty();
}

void LineRenderer::SetVertexCount(int count)
{
    if (count < 0)
    {
        ErrorStringAt("LineRenderer.SetVertexCount count must not be negative!", __FILE__, __LINE__, GetInstanceID());
        return;
    }
    QueueSceneUpdate(true);
    // Growing from 2 to 4 appends two points at the origin; until SetPosition moves them, the
    // strip and its box reach back there.
    m_Positions.resize(size_t(count), Vector3f(0, 0, 0));
    SetHasContent(count > 1);
    SetBoundsDirty();
}

void LineRenderer::SetUseWorldSpace(bool flag)
{
    m_UseWorldSpace = flag;
    QueueSceneUpdate(true);
    SetBoundsDirty();
}

void LineRenderer::SetWidth(float start, float end)
{
    m_Parameters.startWidth = start;
    m_Parameters.endWidth = end;
    SetBoundsDirty();
}

void LineRenderer::SetColors(const ColorRGBAf& start, const ColorRGBAf& end)
{
    // Colours do not move any point, so the bounds stay valid; the next Render reads the new
    // values.
    m_Parameters.startColor = ColorRGBA32(start);
    m_Parameters.endColor = ColorRGBA32(end);
}

void LineRenderer::UpdateSceneMembership()
{
    Super::UpdateSceneMembership();
    if (m_BoundsDirty)
        SetBoundsDirty();
}

void LineRenderer::UpdateTransformInfo()
{
    Transform& transform = TakeWorldMatrix();
    TransformInfo& info = m_TransformInfo;
    if (!m_BoundsDirty)
        return;
    // Starts inside out, so the first point sets both corners: (0,0,0) and (0,0,1) give exactly
    // that minimum and maximum.
    MinMaxAABB box(Vector3f::infinityVec, -Vector3f::infinityVec);
    for (const Vector3f& p : m_Positions)
        box.Encapsulate(p);
    // The box of the points is already in the space they are stored in; the other box is derived
    // from it through the Transform.
    if (m_UseWorldSpace)
    {
        info.worldAABB = box.ToAABB();
        Matrix4x4f worldToLocal;
        transform.GetWorldToLocalMatrix(worldToLocal);
        TransformAABB(info.worldAABB, worldToLocal, info.localAABB);
    }
    else
    {
        info.localAABB = box.ToAABB();
        TransformAABB(info.localAABB, transform.GetLocalToWorldMatrix(), info.worldAABB);
    }
}

void LineRenderer::Render(int, const ChannelAssigns& channels)
{
    const int n = int(m_Positions.size());
    // BuildStripVertices reads points[1] and divides by n - 1, so fewer than two points must not
    // get there.
    if (n < 2)
        return;
    StripPoints points(n);
    if (m_UseWorldSpace)
        std::copy(m_Positions.begin(), m_Positions.end(), points.data());
    else
    {
        const Transform& transform = *QueryComponent<Transform>();
        for (int i = 0; i < n; ++i)
            points.data()[i] = transform.TransformPoint(m_Positions[i]);
    }
    // BuildStripVertices grows *bounds without testing it, so it needs a box to write to. This one
    // is thrown away; the renderer's own boxes come from UpdateTransformInfo.
    MinMaxAABB scratch(Vector3f::infinityVec, -Vector3f::infinityVec);
    m_Parameters.bounds = &scratch;
    m_Parameters.colorTable = nullptr;
    DrawStrip(m_Parameters, points.data(), n, channels);
    // The box is a local, and m_Parameters outlives it.
    m_Parameters.bounds = nullptr;
}
