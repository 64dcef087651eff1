#pragma once
#include "Platform/NetKit/NetKit.h"
#include "Runtime/BaseClasses/DynamicBitSet.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Utilities/LinkedList.h"
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class BitstreamPacker;
class NetworkManager;
class NetworkView;
struct NetworkMessageInfo;
namespace netkit
{
    class BitStream;
    struct CallInfo;
}

// Makes its game object networked: holds the object's identifier, keeps the observed component's
// state in step across peers (0 off, 1 reliable and delta-compressed, 2 unreliable), belongs to one
// of 32 groups and remembers per connection slot whether the view is in scope there and whether that
// connection had the initial state. Observed states: a Transform's local position, rotation and scale;
// a Rigidbody's world position, rotation, velocity and angular velocity. A state that does not read
// whole changes nothing. Main thread only.
class NetworkView : public Behaviour
{
    REGISTER_DERIVED_CLASS(NetworkView, Behaviour, kNetworkViewClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum StateSynchronization
    {
        kNoStateSynch = 0,
        kReliableDeltaCompressed = 1,
        kUnreliable = 2,
    };

    NetworkView(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    NetworkViewID GetViewID() const { return m_ViewID; }
    void SetViewID(NetworkViewID id);
    Ziruz::Component* GetObserved() const { return m_Observed; }
    void SetObserved(Ziruz::Component* component) { m_Observed = component; }
    int GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int mode) { m_StateSynchronization = mode; }
    uint32_t GetGroup() const { return m_Group; }
    void SetGroup(int group);
    netkit::SystemAddress GetOwnerAddress() const { return m_OwnerAddress; }

    bool SetScope(int player, bool inScope);
    void SetScopeByIndex(int slot, bool inScope);
    bool GetScope(int slot);
    void SetInitialStateSent(int slot, bool sent);
    bool GetInitialStateSent(int slot) const;

    // Sends the observed state to the connections it is due to: to the one at the address, or with
    // broadcast to every one but it.
    void SendState(netkit::SystemAddress address, bool broadcast);
    void SendStateToAllButOwner() { SendState(m_OwnerAddress, true); }
    // The whole state message; false when nothing needs sending.
    bool PackState(netkit::BitStream& stream, std::vector<uint8_t>* newState, const std::vector<uint8_t>* previous,
                   uint8_t messageID);
    // The stream stands after the view identifier.
    void ReceiveState(netkit::BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID);
    void ResetOnDisconnect();

    // Script calls through the view: arguments is a managed object array (null for none). Mode 2
    // runs the call here first, and that call may destroy the view: the send then goes on without it.
    void SendRPCToMode(const std::string& name, int mode, void* arguments);
    void SendRPCToPlayer(const std::string& name, int player, void* arguments);
    // The kit's handler of every script call name: relays a client's call to another player, else
    // finds the view, passes the call on and buffers it (on a server), and invokes it here.
    static void ReceiveRPC(const netkit::CallInfo& call);
    // Makes a script method callable by name from other peers, on the manager's peer now and on every
    // manager made later. Names of the engine's own calls ("__RPC...") are never taken.
    static void RegisterRPCName(const std::string& name);
    static const std::set<std::string>& GetRPCNames();

    ListNode<NetworkView>& GetSyncListNode() { return m_SyncListNode; }
    ListNode<NetworkView>& GetAllViewsNode() { return m_AllViewsNode; }

protected:
    ~NetworkView() override;

private:
    // Whether the observed component is of a kind whose state travels; reports it when not.
    bool SerializeObservedState(BitstreamPacker& packer, const NetworkMessageInfo& info);
    // The stream after the view identifier and mode, the arguments packed; false when refused.
    bool PackRPC(const std::string& name, netkit::BitStream& stream, void* arguments);
    // The manager an RPC is sent through; null, and said why, while no connection was started or
    // the view's group does not send.
    NetworkManager* RPCSender(const std::string& name);
    void SetupSceneViewID();

    NetworkViewID m_ViewID;
    PPtr<Ziruz::Component> m_Observed;
    netkit::SystemAddress m_OwnerAddress { 0, 0 };
    uint32_t m_Group = 0;
    int m_StateSynchronization = kReliableDeltaCompressed;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    DynamicBitSet m_InitialStateSent;
    DynamicBitSet m_Scope;
    ListNode<NetworkView> m_SyncListNode;
    ListNode<NetworkView> m_AllViewsNode;
    bool m_HasReceivedInitialState = false;
};
