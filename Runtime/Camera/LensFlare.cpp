/*
 * Keeps the flare manager's copy of a lens flare in step with the component, and registers cameras
 * that show flares. AddToManager obtains a handle, and from then on setters and transform messages
 * send the whole state again through PushState. While the handle is -1 the setters only store
 * their values, which AddToManager sends later. FlareLayer does the matching job for cameras, with
 * the camera's instance ID as its key.
 */
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
    void OnLensFlareTransformChanged(Object* receiver, int, MessageData&)
    {
        static_cast<LensFlare*>(receiver)->PushState();
    }
}

IMPLEMENT_CLASS(LensFlare)
IMPLEMENT_OBJECT_SERIALIZE(LensFlare)
IMPLEMENT_CLASS(FlareLayer)

void LensFlare::InitializeClass()
{
    // Without this handler a moving flare would stay at its old place, as nothing else here reacts
    // to the transform.
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnLensFlareTransformChanged, kMessageInt);
}

template<class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flare, "m_Flare", kMetaSimpleEditor);
    transfer.Transfer(m_Color, "m_Color", kMetaSimpleEditor);
    transfer.Transfer(m_Brightness, "m_Brightness");
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
    transfer.Transfer(m_Directional, "m_Directional");
}

void LensFlare::Reset()
{
    Super::Reset();
    m_Flare = PPtr<Flare>();
    m_Color = ColorRGBAf(1, 1, 1, 0);
    m_Brightness = 1;
    // A bit mask: 6 is binary 110, so layers 1 and 2 are ignored.
    m_IgnoreLayers.m_Bits = 6;
    m_Directional = false;
}

void LensFlare::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A load from disk pushes nothing here, as AddToManager sends the full state on registering;
    // other awakes may have changed a live flare's fields.
    if ((mode & kAwakeDidLoadFromDisk) == 0)
        PushState();
}

void LensFlare::AddToManager()
{
    m_Handle = GetFlareManager().AddFlare();
    PushState();
}

void LensFlare::RemoveFromManager()
{
    if (m_Handle != -1)
        GetFlareManager().DeleteFlare(m_Handle);
    // Marks the flare as unregistered, so later setters do not use a deleted handle and a second
    // removal does nothing.
    m_Handle = -1;
}

Flare* LensFlare::GetFlare() const { return m_Flare; }

void LensFlare::SetFlare(Flare* flare)
{
    m_Flare = flare;
    PushState();
}

void LensFlare::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    PushState();
}

void LensFlare::SetBrightness(float brightness)
{
    m_Brightness = brightness;
    PushState();
}

void LensFlare::SetIgnoreLayers(uint32_t layers)
{
    m_IgnoreLayers.m_Bits = layers;
    PushState();
}

void LensFlare::SetDirectional(bool directional)
{
    m_Directional = directional;
    PushState();
}

void LensFlare::PushState()
{
    if (m_Handle == -1)
        return;
    const Transform* transform = QueryComponent<Transform>();
    Vector3f position(0, 0, 0);
    // One vector serves both kinds: the world forward axis for a directional flare, otherwise a
    // world position. The directional flag passed along tells the manager which it is.
    if (transform != nullptr)
        position = m_Directional ? transform->TransformDirection(Vector3f(0, 0, 1)) : transform->GetPosition();
    GetFlareManager().UpdateFlare(m_Handle, m_Flare, position, m_Directional, m_Brightness, m_Color,
                                  1U << GetGameObject().GetLayer(), m_IgnoreLayers.m_Bits);
}

void FlareLayer::AddToManager()
{
    // Without a camera on the game object nothing is registered, and the ID stays 0.
    if (const Camera* camera = QueryComponent<Camera>())
    {
        m_CameraID = camera->GetInstanceID();
        GetFlareManager().AddCamera(m_CameraID);
    }
}

void FlareLayer::RemoveFromManager()
{
    // Uses the remembered ID rather than querying again, so removal works even if the camera
    // component has already gone.
    if (m_CameraID != 0)
        GetFlareManager().RemoveCamera(m_CameraID);
    m_CameraID = 0;
}
