/*
 * Records where a moving object has been and draws those positions as a strip. Transform messages
 * merely raise a flag; the scene update consumes it, drops expired points, adds a new one and
 * requeues itself. Points and their times sit in two parallel deques, newest at the front, which
 * must be pushed, popped and cleared together. The world bounds are shared: the update extends
 * them, drawing replaces them, and the transform info publishes them.
 */
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Misc/StripDraw.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <algorithm>

IMPLEMENT_CLASS(TrailRenderer)
IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer)

namespace
{
    void OnTrailRendererTransformChanged(Object* receiver, int, MessageData&)
    {
        TrailRenderer& trail = *static_cast<TrailRenderer*>(receiver);
        trail.TransformChanged();
        trail.MarkMoved();
    }
}

TrailRenderer::TrailRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Renderer(kRendererTrail, memoryLabel, mode)
{
}

TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnTrailRendererTransformChanged, kMessageInt);
}

template<class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", kMetaSimpleEditor);
    transfer.Transfer(m_Parameters.startWidth, "m_StartWidth", kMetaSimpleEditor);
    transfer.Transfer(m_Parameters.endWidth, "m_EndWidth", kMetaSimpleEditor);
    transfer.Transfer(m_Colors, "m_Colors", kMetaSimpleEditor);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "m_Autodestruct");
    // Reading true keeps an armed state: 2 stays 2, while 0 becomes 1; reading false always gives
    // 0.
    if (transfer.IsReading())
        m_Autodestruct = !autodestruct ? kAutodestructOff : std::max<int>(m_Autodestruct, kAutodestructOn);
}

void TrailRenderer::Reset()
{
    Super::Reset();
    m_Moved = true;
    m_Points.clear();
    m_Times.clear();
    m_Time = 5.0F;
    m_MinVertexDistance = 0.1F;
    for (int i = 0; i < TrailColors::kCount; ++i)
        m_Colors.colors[i] = ColorRGBA32(255, 255, 255, i < TrailColors::kCount - 1 ? 255 : 0);
}

void TrailRenderer::UpdateSceneMembership()
{
    Super::UpdateSceneMembership();
    const float now = float(GetTimeManager().GetCurTime());
    // Times are pushed at the front, so the oldest is at the back and the loop can stop at the
    // first live one. With a time of 5, a point recorded at 2 goes once the clock passes 7.
    while (!m_Times.empty() && m_Times.back() + m_Time < now)
    {
        m_Points.pop_back();
        m_Times.pop_back();
    }
    if (m_Moved)
    {
        const Vector3f p = QueryComponent<Transform>()->GetPosition();
        // Squared lengths spare a root: at 0.1 the limit is 0.01, so a step of 0.05 (0.0025) adds
        // nothing. Slow movement still adds up, being measured from the last recorded point.
        if (m_Points.empty() || SqrMagnitude(m_Points.front() - p) > m_MinVertexDistance * m_MinVertexDistance)
        {
            m_Points.push_front(p);
            m_Times.push_front(now);
        }
        MinMaxAABB box(m_Bounds);
        box.Encapsulate(m_Points.front());
        m_Bounds = box.ToAABB();
    }
    SetBoundsDirty();
    // Arming needs three points, so an object that has not yet left a trail is not destroyed.
    if (m_Points.size() > 2)
    {
        if (m_Autodestruct != kAutodestructOff)
            m_Autodestruct = kAutodestructArmed;
    }
    else if (m_Autodestruct == kAutodestructArmed && IsWorldPlaying())
        DestroyObjectDelayed(GetGameObjectPtr(), -100.0F);
    // Requeued even when the object rests, since its points must still expire.
    QueueSceneUpdate(true);
    m_Moved = false;
}

void TrailRenderer::UpdateTransformInfo()
{
    const Transform& transform = *QueryComponent<Transform>();
    TransformInfo& info = m_TransformInfo;
    info.invScale = 1.0F;
    info.transformType = transform.GetLocalToWorldMatrix(info.worldMatrix);
    info.worldAABB = m_Bounds;
    InverseTransformAABB(m_Bounds, transform.GetPosition(), transform.GetRotation(), info.localAABB);
}

void TrailRenderer::Render(int, const ChannelAssigns& channels)
{
    const int n = int(m_Points.size());
    if (n < 2)
        return;
    StripPoints points(n);
    std::copy(m_Points.begin(), m_Points.end(), points.data());
    // The newest recorded point may lag behind the object, so the copy starts at the current
    // position instead; the deque keeps the recorded one.
    points.data()[0] = QueryComponent<Transform>()->GetPosition();
    MinMaxAABB box(Vector3f::infinityVec, -Vector3f::infinityVec);
    m_Parameters.bounds = &box;
    m_Parameters.colorTable = m_Colors.colors;
    DrawStrip(m_Parameters, points.data(), n, channels);
    // The box is a local, so the pointer must not outlive this call.
    m_Parameters.bounds = nullptr;
    const float grow = std::max(m_Parameters.startWidth, m_Parameters.endWidth);
    m_Bounds = box.ToAABB();
    m_Bounds.m_Extent += Vector3f(grow, grow, grow);
}
