/*
 * Packs the state of an observed component for other peers, applies received states and carries
 * script calls. SendState sorts connections by scope and by whether they have had an initial
 * state, PackState writes the message, and ReceiveState reads it through the same
 * SerializeObservedState, so both directions share one layout. Delta compression needs the same
 * last state at both ends, which m_LastSentState, m_LastReceivedState and the initial-state bits
 * track. SendRPCToMode and SendRPCToPlayer write calls that ReceiveRPC takes apart. Scripts may
 * destroy the view, so its instance ID is looked up again after a state is packed or read.
 */
#include "Runtime/Network/NetworkView.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Network/NetworkScriptBridge.h"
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
    // Of the view's own fields, the synchronisation mode, the observed component and the view ID
    // are stored; group, scope and the initial-state bits are not.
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

// The order matters. The view joins m_AllViews, an active one then gets or checks its scene ID,
// and a scene view loaded from disk takes the manager's level prefix. The persistent test comes
// last so that it also wipes an ID given a step earlier.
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

// IDs are given out or repaired just while the world is not playing; in play they stay as they
// are, since peers must agree on them.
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
    // A component already chosen is kept; without a game object there is nothing to query.
    if (!m_Observed && GetGameObjectPtr())
        m_Observed = GetGameObject().QueryComponent<Transform>();
}

void NetworkView::AddToManager()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
    {
        // The list follows from the mode at this moment; a view whose mode changes has to come
        // through here again to switch lists.
        if (m_StateSynchronization != kNoStateSynch)
            manager->AddSyncView(*this);
        else
            manager->AddUnsyncView(*this);
    }
}

// The shared node leaves whichever of the two lists holds it, after which FindView no longer finds
// the view. Its place in m_AllViews is not touched.
void NetworkView::RemoveFromManager() { m_SyncListNode.RemoveFromList(); }

void NetworkView::SetGroup(int group)
{
    // The group is a bit position in the 32-bit masks of the manager. A bad value leaves the old
    // group in place.
    if (group < 0 || group > 31)
    {
        ErrorStringAt("Groups must be between 0 and 31.", __FILE__, __LINE__, GetInstanceID());
        return;
    }
    m_Group = uint32_t(group);
}

// Derives the owner's address from the ID: the peer's internal ID for an own view, the player's
// address on a server, and 0 for other players' views elsewhere, as a client is not connected to
// them.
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
        // Slots gained since the last call start in scope; earlier choices stay.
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

// Translates a player ID into the connection slot by which m_Scope is indexed. A connection whose
// slot is -1 has no place there and is reported like an unknown player.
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

// Not const, because a slot asked for the first time is added as in scope. With two entries,
// asking for slot 4 grows the set to five and returns true.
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
    // Clearing a bit past the end needs no growth, as GetInitialStateSent reads a missing slot as
    // false.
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

// In the next session a slot may belong to another peer; with the bits gone, whoever takes it
// begins with an initial state.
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
        // Serialize writes these values or fills them, depending on the packer's direction, so the
        // order position, rotation, scale is the wire layout and must be the same on both peers.
        packer.Serialize(position, 0.00001F);
        packer.Serialize(rotation, 0.0001F);
        packer.Serialize(scale, 0.00001F);
        if (packer.IsReading() && packer.IsReadOk())
        {
            // A rotation of length zero has no direction to normalise to.
            const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                           rotation.w * rotation.w);
            // The rotation is scaled to unit length: (0, 0, 0, 2) becomes (0, 0, 0, 1). A NaN
            // component fails this test too, and then position and scale are not applied either.
            if (length > 0.0F)
                transform.SetLocalTRS(position,
                                      Quaternionf(rotation.x / length, rotation.y / length, rotation.z / length,
                                                  rotation.w / length),
                                      scale);
        }
        // True says that the type is supported, not that the read worked; ReceiveState asks
        // IsReadOk for that.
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
        // Nothing is set when packing or after a failed read: a message that breaks off after the
        // rotation leaves even the position as it was.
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

// m_Observed must not be null; PackState and ReceiveState test it first. What is neither a
// Rigidbody nor a Transform goes to the script bridge. False means the component cannot be
// synchronised, which without a bridge includes scripts.
bool NetworkView::SerializeObservedState(BitstreamPacker& packer, const NetworkMessageInfo& info)
{
    Ziruz::Component* observed = m_Observed;
    if (Object::IsDerivedFrom(*observed, Rigidbody::kClassID))
        return SerializeRigidbody(static_cast<Rigidbody&>(*observed), packer);
    if (Object::IsDerivedFrom(*observed, Transform::kClassID))
        return SerializeTransform(static_cast<Transform&>(*observed), packer);
    const NetworkScriptBridge* bridge = GetNetworkScriptBridge();
    return bridge && bridge->serializeScript(*observed, packer, info);
}

// Writes the header ProcessStateUpdate expects, then the state. A null newState turns delta
// packing off and previous is then unused; with newState, previous is the base, and null means
// there is none. True when the packer saw a change; false also covers a missing or unsupported
// component.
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
    NetworkMessageInfo info;
    info.viewID = m_ViewID;
    // Both are taken beforehand, because the script may destroy this view and the observed
    // component, and the error message still needs them.
    const int self = GetInstanceID();
    const int observedClass = m_Observed->GetClassID();
    if (!SerializeObservedState(packer, info))
    {
        NetworkError(self,
                     "Network View synchronization of  %s is not supported. Pack the state manually from a script.",
                     Object::ClassIDToString(observedClass).c_str());
        return false;
    }
    return packer.HasChanged();
}

// With broadcast, address is the one connection left out; without it, the one served. A client
// ignores it and counts its connections as recipients. Say broadcast is on, address belongs to
// slot 1, and scope and groups allow the rest: slot 0, which has had its initial state, goes to
// updates, slot 1 to skipped and the new slot 2 to initials.
void NetworkView::SendState(SystemAddress address, bool broadcast)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager)
        return;
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    // Copies rather than pointers, since a script run by PackState could change the manager's
    // connections.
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

    // A script that packs the state may destroy this view; the instance ID tells whether it lives.
    const int self = GetInstanceID();
    BitStream stream;
    if (!updates.empty())
    {
        // Both buffers are locals, so the packer still has valid memory if a script destroys this
        // view along with its members.
        std::vector<uint8_t> next(m_LastSentState.size(), 0);
        const std::vector<uint8_t> previous = m_LastSentState;
        const bool changed = PackState(stream, delta ? &next : nullptr, &previous, ID_VIEW_STATE);
        // Has to come before any member is used again.
        if (!FindLoadedObjectByInstanceID(self))
            return;
        if (changed)
        {
            // A delta builds on the one before, so it goes reliable and ordered. A whole state may
            // get lost, because the next one replaces it.
            for (const NetworkManager::Connection& connection : updates)
                if (!manager->SendToPlayerAddress(stream.GetData(), stream.GetNumberOfBytesUsed(), connection.address,
                                                  delta ? netkit::kReliableOrdered : netkit::kUnreliableSequenced))
                {
                    NetworkError(GetInstanceID(), "Failed to send state update");
                    skipped.push_back(connection);
                }
            NetworkLogFull(GetInstanceID(), "Sending generic state update, broadcast %s, view ID '%s'\n",
                           broadcast ? "on" : "off", m_ViewID.ToString().c_str());
            // The base moves on just when a changed state went out. With nothing changed, skipped
            // connections have missed nothing and keep their bits.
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
        // Packed without a base, so a receiver with no history can read it, and sent whether or
        // not the packer saw a change.
        std::vector<uint8_t> next(m_LastSentState.size(), 0);
        PackState(stream, delta ? &next : nullptr, nullptr, ID_VIEW_INITIAL_STATE);
        if (!FindLoadedObjectByInstanceID(self))
            return;
        for (const NetworkManager::Connection& connection : initials)
        {
            // The bit is set after a successful send; a connection whose send failed lands in
            // initials again next time.
            if (manager->SendToPlayerAddress(stream.GetData(), stream.GetNumberOfBytesUsed(), connection.address))
                SetInitialStateSent(connection.slot, true);
            else
                NetworkError(GetInstanceID(), "Failed to send initial update");
        }
        NetworkLogFull(GetInstanceID(), "Sending generic initial state update, broadcast %s, view ID '%s'\n",
                       broadcast ? "on" : "off", m_ViewID.ToString().c_str());
        // This state becomes the base of the next delta, just as ReceiveState keeps it in
        // m_LastReceivedState at the other end.
        if (delta)
            m_LastSentState = std::move(next);
    }
}

// Applies one state message whose header ProcessStateUpdate has read. A delta view ignores updates
// until an initial state has come, as it has no base for them; in the other modes an update can be
// read by itself.
void NetworkView::ReceiveState(BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID)
{
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    if (messageID == ID_VIEW_INITIAL_STATE)
    {
        // An initial state begins a new chain of deltas, so the old base is dropped and the packer
        // below gets one of size 0.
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
    const int self = GetInstanceID();
    const bool supported = SerializeObservedState(packer, info);
    // The script that read the state may have destroyed this view.
    if (!FindLoadedObjectByInstanceID(self))
        return;
    if (!supported)
    {
        ErrorStringAt("Network View synchronization error. Received packet but the observed class is not supported as "
                      "a synchronization type",
                      __FILE__, __LINE__, self);
        return;
    }
    // Returning here keeps the old base; adopting a half-read state would spoil the deltas that
    // follow.
    if (!packer.IsReadOk())
    {
        NetworkError(GetInstanceID(), "Ignored a malformed state update for view ID %s", m_ViewID.ToString().c_str());
        return;
    }
    NetworkLogFull(GetInstanceID(), "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    if (delta)
        m_LastReceivedState = std::move(next);
}

namespace
{
    // Two low bits name the target and the third asks for buffering, so modes run from 0 to 7:
    // mode 6 is binary 110, target 2 and buffered.
    constexpr size_t kModeBits = 3;
    constexpr int kTargetedMode = 3;
    const char kEngineCallPrefix[] = "__RPC";

    std::set<std::string>& RPCNames()
    {
        // Built at first use, so names can be registered even during the static initialisation of
        // other files.
        static std::set<std::string> names;
        return names;
    }

    void WriteMode(BitStream& stream, int mode)
    {
        // ReceiveRPC reads the mode back with the same bit count and flag; the two places must
        // change together.
        const uint8_t bits = uint8_t(mode & 7);
        stream.WriteBits(&bits, kModeBits, true);
    }

    // The bits of the stream from its read position on, appended to another.
    void AppendUnread(BitStream& from, size_t endBit, BitStream& to)
    {
        // With a call of 100 bits and a read position of 77, 23 bits remain and need 3 bytes. The
        // rest need not start on a byte boundary, hence bit reads and writes instead of a memory
        // copy.
        const size_t count = endBit - from.GetReadOffset();
        std::vector<uint8_t> bits((count + 7) / 8);
        if (from.ReadBits(bits.data(), count, false))
            to.WriteBits(bits.data(), count, false);
    }
}

void NetworkView::RegisterRPCName(const std::string& name)
{
    // Empty names, names with the engine's prefix and names already known are passed over. The
    // insertion comes last, so a refused name does not enter the set. Without a manager the name
    // is just recorded, for GetRPCNames to hand out.
    if (name.empty() || name.rfind(kEngineCallPrefix, 0) == 0 || !RPCNames().insert(name).second)
        return;
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->GetPeer().RegisterCall(name, &NetworkView::ReceiveRPC);
}

const std::set<std::string>& NetworkView::GetRPCNames() { return RPCNames(); }

// Appends the arguments behind what the stream already holds, so callers must finish the header
// first and drop the message on false.
bool NetworkView::PackRPC(const std::string& name, BitStream& stream, void* arguments)
{
    const NetworkScriptBridge* bridge = GetNetworkScriptBridge();
    if (!bridge)
    {
        NetworkError(GetInstanceID(),
                     "RPC call failed because the function '%s' does not exist in the any script attached to'%s'",
                     name.c_str(), GetGameObject().GetName().c_str());
        return false;
    }
    return bridge->packRPC(GetGameObject().GetInstanceID(), name, stream, arguments, GetInstanceID());
}

// Gate shared by both senders: the manager, or null when the call must not go. Having no
// connection is an error, a disabled group just a note. This tests the machine-wide mask; the
// masks of single connections are tested later, in the manager.
NetworkManager* NetworkView::RPCSender(const std::string& name)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager || (!manager->IsServer() && !manager->IsClient()))
    {
        NetworkError(GetInstanceID(), "Can't send RPC function since no connection was started.");
        return nullptr;
    }
    if (!manager->GetSendingGlobal(int(m_Group)))
    {
        NetworkInfo(GetInstanceID(), "RPC %s is ignored since the group of its network view is disabled.",
                    name.c_str());
        return nullptr;
    }
    return manager;
}

// The message is the view ID, three mode bits and the arguments. A mode with the low bits 2, so 2
// or 6, also runs the call on this machine before it is sent.
void NetworkView::SendRPCToMode(const std::string& name, int mode, void* arguments)
{
    NetworkManager* manager = RPCSender(name);
    if (!manager)
        return;
    BitStream stream;
    m_ViewID.Write(stream);
    WriteMode(stream, mode);
    const size_t argumentsStart = stream.GetNumberOfBitsUsed();
    if (!PackRPC(name, stream, arguments))
        return;
    // The local call may destroy this view: what the send needs is taken first.
    const NetworkViewID viewID = m_ViewID;
    const uint32_t group = m_Group;
    if ((mode & 3) == 2)
    {
        // No null test is needed, since PackRPC returns false without a bridge.
        const NetworkScriptBridge* bridge = GetNetworkScriptBridge();
        // The script reads arguments alone, so reading starts behind view ID and mode. The moved
        // position does not matter to the send, which takes the data from the start.
        stream.SetReadOffset(argumentsStart);
        NetworkMessageInfo info;
        info.timestamp = manager->GetTime();
        info.sender = manager->GetPlayerID();
        info.viewID = viewID;
        bridge->invokeRPC(GetGameObject().GetInstanceID(), name, stream, info, GetInstanceID());
    }
    manager->PerformRPC(name, mode, stream, viewID, group);
}

// The message is the view ID, mode 3, a relay bit, the target's 32-bit player ID if that bit is
// set, and the arguments. A client not connected to player 4 writes a 1 and the number 4 and sends
// to its first connection, the server, which passes the call on. A server has nobody to relay
// through, so there an unknown target is an error.
void NetworkView::SendRPCToPlayer(const std::string& name, int player, void* arguments)
{
    NetworkManager* manager = RPCSender(name);
    if (!manager)
        return;
    BitStream stream;
    m_ViewID.Write(stream);
    WriteMode(stream, kTargetedMode);
    const NetworkManager::Connection* target = manager->FindConnection(player);
    if (target)
        stream.Write0();
    else if (manager->IsClient() && !manager->GetConnections().empty())
    {
        stream.Write1();
        stream.Write(int32_t(player));
        target = &manager->GetConnections().front();
    }
    else
    {
        NetworkError(GetInstanceID(), "Can't send RPC function because the target is not connected to the server.");
        return;
    }
    // A copy, because target points into the manager's connections and PackRPC calls into the
    // script side, which might change them.
    const NetworkManager::Connection destination = *target;
    if (PackRPC(name, stream, arguments))
        manager->SendRPCToConnection(name, destination, stream, m_Group);
}

// Handler for the names RegisterRPCName registers. It decodes the header, identifies the sender,
// serves relay requests, tests the view's group, relays and buffers, and runs the script last.
// Each failed check drops the call.
void NetworkView::ReceiveRPC(const netkit::CallInfo& call)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager)
        return;
    const std::string name(call.name);
    BitStream payload;
    // Copied by the exact bit length, so a read past the end can fail instead of yielding padding
    // bits.
    payload.WriteBits(call.data, call.bitLength, false);
    NetworkViewID viewID;
    uint8_t mode = 0;
    if (!viewID.Read(payload) || !payload.ReadBits(&mode, kModeBits, true))
    {
        NetworkError(0, "Ignored a malformed RPC '%s' from %s", name.c_str(), call.sender.ToString().c_str());
        return;
    }
    NetworkLogFull(0, "Received RPC '%s'- mode %d - sender %s", name.c_str(), mode & 3, call.sender.ToString().c_str());
    const int sender = manager->FindPlayerID(call.sender);
    if (sender == -1)
    {
        NetworkError(0, "Ignored RPC '%s' from %s, which is not connected", name.c_str(),
                     call.sender.ToString().c_str());
        return;
    }
    if ((mode & 3) == kTargetedMode)
    {
        bool relay = false;
        if (!payload.ReadBit(relay))
        {
            NetworkError(0, "Ignored a malformed RPC '%s' from %s", name.c_str(), call.sender.ToString().c_str());
            return;
        }
        if (relay)
        {
            int32_t target = -1;
            // Only a server passes calls between its clients.
            if (!manager->IsServer() || !payload.Read(target))
            {
                NetworkError(0, "Ignored a relay request for RPC '%s' from %s", name.c_str(),
                             call.sender.ToString().c_str());
                return;
            }
            NetworkLogFull(0, "Relay RPC to specifc target - player ID %s", std::to_string(target).c_str());
            // Built anew instead of forwarded: the relay bit becomes 0 and the player ID is left
            // out, so the target takes it for a direct call. View ID, mode and the unread argument
            // bits are kept.
            BitStream relayed;
            viewID.Write(relayed);
            WriteMode(relayed, mode);
            relayed.Write0();
            AppendUnread(payload, call.bitLength, relayed);
            manager->RelayRPCToPlayer(name, relayed, target);
            return;
        }
    }
    // The position just behind the header, which is one relay bit longer for a targeted call.
    const size_t argumentsStart = payload.GetReadOffset();
    NetworkView* view = manager->FindView(viewID);
    if (!view)
    {
        NetworkError(0, "Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name.c_str(),
                     viewID.ToString().c_str());
        return;
    }
    // Returning here also keeps a server from relaying and buffering the call, as both come later.
    if (!manager->GetReceivingEnabled(call.sender, int(view->GetGroup())))
    {
        NetworkInfo(view->GetInstanceID(), "RPC %s is ignored since the group of the network view is disabled.",
                    name.c_str());
        return;
    }
    // A call without a timestamp gets the time of arrival. The relayed call and the local script
    // see the same value.
    const uint64_t timestamp = call.timestamp.value_or(netkit::Peer::GetTime());
    // Comes before the script runs, because the script may destroy the view whose group is needed
    // here. The payload goes on whole, header included, since the other clients decode it with
    // this same method.
    manager->RelayAndBufferRPC(name, mode, viewID, view->GetGroup(), timestamp, call.sender, payload);
    const NetworkScriptBridge* bridge = GetNetworkScriptBridge();
    if (!bridge)
        return;
    payload.SetReadOffset(argumentsStart);
    NetworkMessageInfo info;
    info.timestamp = double(timestamp) / 1000.0;
    info.sender = sender;
    info.viewID = viewID;
    bridge->invokeRPC(view->GetGameObject().GetInstanceID(), name, payload, info, view->GetInstanceID());
}
