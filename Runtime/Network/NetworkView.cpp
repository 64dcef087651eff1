#include "Runtime/Network/NetworkView.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cmath>

using netkit::BitStream;
using netkit::SystemAddress;

IMPLEMENT_CLASS(NetworkView)
IMPLEMENT_OBJECT_SERIALIZE(NetworkView)

template<class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID", kMetaNotEditable);
}

NetworkView::NetworkView(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_SyncListNode(this), m_AllViewsNode(this)
{
}

NetworkView::~NetworkView() = default;

void NetworkView::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager)
        manager->AddToAllViews(*this);
    if (IsActive())
        SetupSceneViewID();
    if ((mode & kAwakeDidLoadFromDisk) && m_ViewID.IsScene() && manager)
        m_ViewID.m_LevelPrefix = uint32_t(manager->GetLevelPrefix());
    if (IsPersistent())
        m_ViewID = NetworkViewID::Unassigned();
}

void NetworkView::SetupSceneViewID()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (IsWorldPlaying() || !manager)
        return;
    if (m_ViewID.IsUnassigned())
    {
        if (GetNetworkLogLevel() > 0)
            LogStringAt("Allocating scene view ID to new object", __FILE__, __LINE__, GetInstanceID());
        m_ViewID = manager->GetNewSceneViewID();
    }
    else
        m_ViewID = manager->ValidateSceneViewID(*this, m_ViewID);
}

void NetworkView::Reset()
{
    Super::Reset();
    if (!m_Observed && GetGameObjectPtr())
        m_Observed = GetGameObject().QueryComponent<Transform>();
}

void NetworkView::AddToManager()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
    {
        if (m_StateSynchronization != kNoStateSynch)
            manager->AddSyncView(*this);
        else
            manager->AddUnsyncView(*this);
    }
}

void NetworkView::RemoveFromManager() { m_SyncListNode.RemoveFromList(); }

void NetworkView::SetGroup(int group)
{
    if (group < 0 || group > 31)
    {
        ErrorStringAt("Groups must be between 0 and 31.", __FILE__, __LINE__, GetInstanceID());
        return;
    }
    m_Group = uint32_t(group);
}

void NetworkView::SetViewID(NetworkViewID id)
{
    NetworkLogFull(GetInstanceID(), "Assigning a view ID: old view ID '%s', new view ID '%s'\n",
                   m_ViewID.ToString().c_str(), id.ToString().c_str());
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager)
    {
        const int owner = manager->GetViewIDOwner(id);
        if (owner == manager->GetPlayerID())
            m_OwnerAddress = manager->GetPeer().GetInternalID();
        else if (manager->IsServer())
            m_OwnerAddress = manager->GetPlayerAddress(owner);
        else
            m_OwnerAddress.binaryAddress = 0;
        m_Scope.resize(size_t(manager->GetConnectionSlotCount()), true);
    }
    m_ViewID = id;
}

void NetworkView::SetScopeByIndex(int slot, bool inScope)
{
    if (slot < 0)
        return;
    const bool added = size_t(slot) >= m_Scope.size();
    if (added)
        m_Scope.resize(size_t(slot) + 1, false);
    m_Scope.set(size_t(slot), inScope);
    NetworkInfo(GetInstanceID(),
                added ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s", slot,
                inScope ? "in" : "out of", m_ViewID.ToString().c_str());
}

bool NetworkView::SetScope(int player, bool inScope)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    const NetworkManager::Connection* connection = manager ? manager->FindConnection(player) : nullptr;
    if (!connection || connection->slot == -1)
    {
        NetworkError(GetInstanceID(), "Player index %d not found when setting scope in network view %s", player,
                     m_ViewID.ToString().c_str());
        return false;
    }
    SetScopeByIndex(connection->slot, inScope);
    return true;
}

bool NetworkView::GetScope(int slot)
{
    if (slot < 0)
        return false;
    if (size_t(slot) >= m_Scope.size())
    {
        m_Scope.resize(size_t(slot) + 1, true);
        NetworkInfo(GetInstanceID(), "New scope index %d is now %s scope for %s", slot, "in",
                    m_ViewID.ToString().c_str());
        return true;
    }
    return m_Scope.test(size_t(slot));
}

void NetworkView::SetInitialStateSent(int slot, bool sent)
{
    if (slot < 0)
        return;
    if (size_t(slot) < m_InitialStateSent.size())
    {
        m_InitialStateSent.set(size_t(slot), sent);
        NetworkInfo(GetInstanceID(), "Initial state being sent to index %d", slot);
    }
    else if (sent)
    {
        m_InitialStateSent.resize(size_t(slot) + 1, false);
        m_InitialStateSent.set(size_t(slot), true);
    }
}

bool NetworkView::GetInitialStateSent(int slot) const
{
    return slot >= 0 && size_t(slot) < m_InitialStateSent.size() && m_InitialStateSent.test(size_t(slot));
}

void NetworkView::ResetOnDisconnect()
{
    m_InitialStateSent = DynamicBitSet();
    m_OwnerAddress.binaryAddress = 0;
}

namespace
{
    // Each reads into copies first, so that a state that fails to read whole changes nothing.
    bool SerializeTransform(Transform& transform, BitstreamPacker& packer)
    {
        Vector3f position = transform.GetLocalPosition(), scale = transform.GetLocalScale();
        Quaternionf rotation = transform.GetLocalRotation();
        packer.Serialize(position, 0.00001F);
        packer.Serialize(rotation, 0.0001F);
        packer.Serialize(scale, 0.00001F);
        if (packer.IsReading() && packer.IsReadOk())
        {
            // A rotation of length zero has no direction to normalise to.
            const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                           rotation.w * rotation.w);
            if (length > 0.0F)
                transform.SetLocalTRS(position,
                                      Quaternionf(rotation.x / length, rotation.y / length, rotation.z / length,
                                                  rotation.w / length),
                                      scale);
        }
        return true;
    }

    bool SerializeRigidbody(Rigidbody& body, BitstreamPacker& packer)
    {
        Vector3f position = body.GetPosition(), velocity = body.GetVelocity(), angular = body.GetAngularVelocity();
        Quaternionf rotation = body.GetRotation();
        packer.Serialize(position, 0.00001F);
        packer.Serialize(rotation, 0.0001F);
        packer.Serialize(velocity, 0.00001F);
        packer.Serialize(angular, 0.00001F);
        if (packer.IsReading() && packer.IsReadOk())
        {
            body.SetPosition(position);
            body.SetRotation(rotation);
            body.SetVelocity(velocity);
            body.SetAngularVelocity(angular);
        }
        return true;
    }
}

bool NetworkView::SerializeObservedState(BitstreamPacker& packer)
{
    Ziruz::Component* observed = m_Observed;
    if (Object::IsDerivedFrom(*observed, Rigidbody::kClassID))
        return SerializeRigidbody(static_cast<Rigidbody&>(*observed), packer);
    if (Object::IsDerivedFrom(*observed, Transform::kClassID))
        return SerializeTransform(static_cast<Transform&>(*observed), packer);
    return false;
}

bool NetworkView::PackState(BitStream& stream, std::vector<uint8_t>* newState, const std::vector<uint8_t>* previous,
                            uint8_t messageID)
{
    stream.Reset();
    stream.Write(uint8_t { netkit::kTimestamp });
    stream.Write(netkit::Peer::GetTime());
    stream.Write(messageID);
    m_ViewID.Write(stream);
    if (!m_Observed)
        return false;
    BitstreamPacker packer = newState ? BitstreamPacker(stream, newState, previous ? previous->data() : nullptr,
                                                        previous ? int(previous->size()) : 0, false)
                                      : BitstreamPacker(stream, false);
    if (!SerializeObservedState(packer))
    {
        NetworkError(GetInstanceID(),
                     "Network View synchronization of  %s is not supported. Pack the state manually from a script.",
                     Object::ClassIDToString(m_Observed->GetClassID()).c_str());
        return false;
    }
    return packer.HasChanged();
}

void NetworkView::SendState(SystemAddress address, bool broadcast)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager)
        return;
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    std::vector<NetworkManager::Connection> updates, initials, skipped;
    for (const NetworkManager::Connection& connection : manager->GetConnections())
    {
        bool recipient =
            manager->IsClient() || ((broadcast ? connection.address != address : connection.address == address) &&
                                    manager->GetSendingEnabled(connection.address, int(m_Group)));
        if (recipient && GetScope(connection.slot))
            (GetInitialStateSent(connection.slot) ? updates : initials).push_back(connection);
        else
            skipped.push_back(connection);
    }

    BitStream stream;
    if (!updates.empty())
    {
        std::vector<uint8_t> next(m_LastSentState.size(), 0);
        if (PackState(stream, delta ? &next : nullptr, &m_LastSentState, ID_VIEW_STATE))
        {
            for (const NetworkManager::Connection& connection : updates)
                if (!manager->GetPeer().Send(stream.GetData(), stream.GetNumberOfBytesUsed(),
                                             delta ? netkit::kReliableOrdered : netkit::kUnreliableSequenced, 0,
                                             connection.address))
                {
                    NetworkError(GetInstanceID(), "Failed to send state update");
                    skipped.push_back(connection);
                }
            NetworkLogFull(GetInstanceID(), "Sending generic state update, broadcast %s, view ID '%s'\n",
                           broadcast ? "on" : "off", m_ViewID.ToString().c_str());
            if (delta)
            {
                m_LastSentState = std::move(next);
                // A connection that missed this delta has no base for the next one: it gets a whole
                // state again.
                for (const NetworkManager::Connection& connection : skipped)
                    SetInitialStateSent(connection.slot, false);
            }
        }
    }
    if (!initials.empty())
    {
        std::vector<uint8_t> next(m_LastSentState.size(), 0);
        PackState(stream, delta ? &next : nullptr, nullptr, ID_VIEW_INITIAL_STATE);
        for (const NetworkManager::Connection& connection : initials)
        {
            if (manager->GetPeer().Send(stream.GetData(), stream.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0,
                                        connection.address))
                SetInitialStateSent(connection.slot, true);
            else
                NetworkError(GetInstanceID(), "Failed to send initial update");
        }
        NetworkLogFull(GetInstanceID(), "Sending generic initial state update, broadcast %s, view ID '%s'\n",
                       broadcast ? "on" : "off", m_ViewID.ToString().c_str());
        if (delta)
            m_LastSentState = std::move(next);
    }
}

void NetworkView::ReceiveState(BitStream& stream, uint8_t messageID)
{
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    if (messageID == ID_VIEW_INITIAL_STATE)
    {
        m_HasReceivedInitialState = true;
        m_LastReceivedState.clear();
    }
    else if (!m_HasReceivedInitialState && delta)
    {
        NetworkError(
            GetInstanceID(),
            "Received state update for view ID %s but no initial state has ever been sent. Ignoring message.\n",
            m_ViewID.ToString().c_str());
        return;
    }
    if (!m_Observed)
    {
        LogStringAt("Receiving state for an object whose network view exists but the observed object no longer exists",
                    __FILE__, __LINE__, GetInstanceID());
        return;
    }
    std::vector<uint8_t> next(m_LastReceivedState.size(), 0);
    BitstreamPacker packer =
        delta ? BitstreamPacker(stream, &next, m_LastReceivedState.data(), int(m_LastReceivedState.size()), true)
              : BitstreamPacker(stream, true);
    if (!SerializeObservedState(packer))
    {
        ErrorStringAt("Network View synchronization error. Received packet but the observed class is not supported as "
                      "a synchronization type",
                      __FILE__, __LINE__, GetInstanceID());
        return;
    }
    if (!packer.IsReadOk())
    {
        NetworkError(GetInstanceID(), "Ignored a malformed state update for view ID %s", m_ViewID.ToString().c_str());
        return;
    }
    NetworkLogFull(GetInstanceID(), "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    if (delta)
        m_LastReceivedState = std::move(next);
}
