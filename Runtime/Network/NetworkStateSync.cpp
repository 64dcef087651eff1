/*
 * Sends view states at the send rate, checks and routes those that arrive, and manages view IDs.
 * SendStates has the listed views pack and send themselves; ProcessStateUpdate finds the target
 * through FindView and hands it to ReceiveState once the sender has passed the checks. One list
 * node puts a view in m_SyncViews or m_UnsyncViews, a second one in m_AllViews. AllocateViewID
 * draws from batches: a server feeds itself, while a client asks the server, whose
 * RPCRequestViewIDBatch replies to the client's RPCReceiveViewIDBatch.
 */
#include "Runtime/Network/NetworkManagerParts.h"
#include "Runtime/Network/NetworkScriptBridge.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>

// The network manager's state synchronisation: the views it knows (synchronised or not), each round
// of their states sent at the send rate and the states received, and the view identifiers a server
// hands out in batches and the scene's views validate.

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;
using namespace networkmanager;

void NetworkManager::SendStates()
{
    // The kit's clock is as monotonic as the engine's real time and differs from it by its origin alone.
    const double now = GetTime();
    // At a send rate of 20 the gap is 0.05 s: after a round at 10.00 the next starts with the
    // first call later than 10.05. Returning here leaves m_LastStateSendTime alone, so a call
    // without connections does not count as a round.
    if (!(m_LastStateSendTime + 1.0 / m_Sendrate < now) || m_Connections.empty())
        return;
    // Scripts that pack a state may destroy any view: the round goes by instance IDs taken first.
    std::vector<int> views;
    for (ListNode<NetworkView>& node : m_SyncViews)
        views.push_back(node.GetData()->GetInstanceID());
    // A round of states leaves in as few datagrams as they fit.
    m_Peer->HoldSends();
    for (int id : views)
    {
        // Looked up anew, because the script of an earlier view may have destroyed this one or
        // taken it off its list since the IDs were gathered.
        NetworkView* view = dynamic_object_cast<NetworkView>(FindLoadedObjectByInstanceID(id));
        if (!view || !view->GetSyncListNode().IsInList() || !GroupBit(m_SendingGroups, int(view->GetGroup())))
            continue;
        // A server also passes on the states of views it does not own, leaving out the owner they
        // came from. A client sends the views it owns, and to the server alone.
        if (IsServer())
            view->SendStateToAllButOwner();
        else if (IsViewIDMine(view->GetViewID()))
            view->SendState(m_ServerAddress, false);
    }
    // Nothing between HoldSends and this line may return, or the peer would be left holding the
    // round.
    m_Peer->ReleaseSends();
    m_LastStateSendTime = now;
}

void NetworkManager::ProcessStateUpdate(const Packet& packet)
{
    const SystemAddress sender = packet.systemAddress;
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t id = 0;
    uint64_t time = 0;
    NetworkViewID viewID;
    // The header is the one PackState writes: kTimestamp, a 64-bit time, the message ID, the view
    // ID. Without a timestamp the first byte is itself the message ID and time stays 0. The reads
    // are chained, so the first that fails drops the message.
    if (!stream.Read(id) || (id == netkit::kTimestamp && (!stream.Read(time) || !stream.Read(id))) ||
        !viewID.Read(stream))
    {
        NetworkError(0, "Ignored a malformed state update from %s", Text(sender).c_str());
        return;
    }
    NetworkView* view = FindView(viewID);
    if (!view)
    {
        NetworkError(0, "Received state update for view id' %s' but the NetworkView doesn't exist",
                     viewID.ToString().c_str());
        return;
    }
    // A sender without a connection is turned away here too, so the steps below have a valid
    // player ID.
    const int player = FindPlayerID(sender);
    if (player == -1 || !GetReceivingEnabled(sender, int(view->GetGroup())))
    {
        NetworkInfo(0, "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                    viewID.ToString().c_str(), int(view->GetGroup()));
        return;
    }
    // A client accepts states from the server alone and for views it does not own; a server
    // accepts a view's state from its owner alone. Otherwise one player's state could overwrite
    // another's object.
    if (IsClient())
    {
        if (IsViewIDMine(viewID))
        {
            NetworkError(0, "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        if (sender != m_ServerAddress)
        {
            NetworkError(
                0, "State update was received from someone else than the server. Packet was ignored. Sender was %s",
                Text(sender).c_str());
            return;
        }
    }
    else if (IsServer() && GetViewIDOwner(viewID) != player)
    {
        NetworkError(0, "State update for view %s from player %d, who does not own it, was ignored",
                     viewID.ToString().c_str(), player);
        return;
    }
    NetworkMessageInfo info;
    // Milliseconds become seconds: 1500 gives 1.5.
    info.timestamp = double(time) / 1000.0;
    info.sender = player;
    info.viewID = viewID;
    view->ReceiveState(stream, info, id);
}

// m_SyncViews and m_UnsyncViews share one node per view, so unlinking first lets a view move
// between them and keeps FindView from meeting it twice. Adding a listed view again just moves it
// to the end.
void NetworkManager::AddSyncView(NetworkView& view)
{
    view.GetSyncListNode().RemoveFromList();
    m_SyncViews.push_back(view.GetSyncListNode());
}

void NetworkManager::AddUnsyncView(NetworkView& view)
{
    view.GetSyncListNode().RemoveFromList();
    m_UnsyncViews.push_back(view.GetSyncListNode());
}

// This is the second node, so membership does not depend on the sync lists; GetNewSceneViewID thus
// also counts views that are in neither of them.
void NetworkManager::AddToAllViews(NetworkView& view)
{
    view.GetAllViewsNode().RemoveFromList();
    m_AllViews.push_back(view.GetAllViewsNode());
}

// Searches both lists, since a view without state synchronisation can still receive calls. A miss
// is reported and gives null, which callers must test.
NetworkView* NetworkManager::FindView(NetworkViewID id)
{
    for (List<NetworkView>* list : { &m_SyncViews, &m_UnsyncViews })
        for (ListNode<NetworkView>& node : *list)
            if (node.GetData()->GetViewID() == id)
                return node.GetData();
    EngineError(FormatString("View ID %s not found during lookup. Strange behaviour may occur", id.ToString().c_str()));
    return nullptr;
}

// One above the highest scene ID in use: IDs 3 and 7 give 8, so gaps are not refilled. Without
// scene views the result is 1, as 0 is invalid to ValidateSceneViewID.
NetworkViewID NetworkManager::GetNewSceneViewID()
{
    uint32_t highest = 0;
    for (ListNode<NetworkView>& node : m_AllViews)
        if (node.GetData()->GetViewID().IsScene())
            highest = std::max(highest, node.GetData()->GetViewID().m_ID);
    return NetworkViewID::Scene(highest + 1);
}

// Keeps an ID that is a non-zero scene ID and that no other listed view has; otherwise returns a
// new one. The view itself is skipped, or its own entry would count as a duplicate.
NetworkViewID NetworkManager::ValidateSceneViewID(NetworkView& self, NetworkViewID id)
{
    bool valid = id.m_Type == NetworkViewID::kScene && id.m_ID != 0;
    for (List<NetworkView>* list : { &m_SyncViews, &m_UnsyncViews })
        for (ListNode<NetworkView>& node : *list)
            if (node.GetData() != &self && node.GetData()->GetViewID() == id)
                valid = false;
    if (valid)
        return id;
    EngineLog(FormatString("Fixing invalid scene view ID %s", id.ToString().c_str()));
    return GetNewSceneViewID();
}

void NetworkManager::SetMinimumAllocatableViewIDs(int count)
{
    m_MinimumAllocatableViewIDs = count;
    m_ViewIDAllocator.SetMinAvailable(count);
}

// Tops up the stock, then draws from it. A server's new batches are there at once; a client's
// arrive later, so this call must be served from batches already held. When none is left, an
// unassigned ID is returned along with an error.
NetworkViewID NetworkManager::AllocateViewID()
{
    const int batches = m_ViewIDAllocator.NumberOfBatchesToRequest();
    if (batches > 0)
    {
        if (IsServer())
        {
            for (int i = 0; i < batches; ++i)
                m_ViewIDAllocator.FeedAvailableBatchOnServer(m_ViewIDAllocator.AllocateBatch(m_PlayerID));
        }
        else if (IsClient())
        {
            // Counted before the requests go out; RPCReceiveViewIDBatch reports each batch it
            // accepts through ReceivedRequestedBatch.
            m_ViewIDAllocator.AddRequestedBatches(batches);
            BitStream empty;
            for (int i = 0; i < batches; ++i)
                if (!Call(kRequestViewIDBatch, empty, m_ServerAddress, std::nullopt))
                    EngineError("Failed to request view id batch");
        }
    }
    NetworkViewID id = m_ViewIDAllocator.AllocateViewID();
    if (id.IsUnassigned())
        EngineError("Failed to allocate view id because no NetworkView's were available to allocate from. You "
                    "should increase the minimum client NetworkViewID count.");
    NetworkInfo(0, "Allocating view ID %s.\n", id.ToString().c_str());
    return id;
}

void NetworkManager::RPCRequestViewIDBatch(const netkit::CallInfo& call)
{
    const int player = FindPlayerID(call.sender);
    // The server's own player is refused as well, because AllocateViewID feeds the server
    // directly.
    if (!IsServer() || player == -1 || player == m_PlayerID)
    {
        NetworkError(0, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    int held = m_ViewIDAllocator.CountBatchesOf(player);
    // A player at the cap gets -1 and so takes the same way out as a failed allocation.
    int batch = held < kMaxBatchesPerPlayer ? m_ViewIDAllocator.AllocateBatch(player) : -1;
    if (batch < 0)
    {
        NetworkError(0, "Refused a view ID batch to player %d, who holds %d batches", player, held);
        return;
    }
    BitStream reply;
    reply.Write(uint32_t(batch));
    if (Call(kReceiveViewIDBatch, reply, call.sender, std::nullopt))
        NetworkLogFull(0, "Sent batch %d of size %d to %d\n", batch, m_ViewIDAllocator.GetBatchSize(), player);
    else
        NetworkError(0, "Failed to send RPC batch to client!");
}

void NetworkManager::RPCReceiveViewIDBatch(const netkit::CallInfo& call)
{
    BitStream stream(call.data, (call.bitLength + 7) / 8);
    uint32_t batch = 0;
    // The byte count above is rounded up, so a call of 25 bits would still supply four bytes; this
    // demands 32 real bits. The range is checked before the cast to int below.
    if (call.bitLength >= 32 && stream.Read(batch) && IsClient() && call.sender == m_ServerAddress &&
        m_ViewIDAllocator.IsBatchInWireRange(batch))
    {
        m_ViewIDAllocator.FeedAvailableBatchOnClient(int(batch));
        m_ViewIDAllocator.ReceivedRequestedBatch();
    }
    else
        NetworkError(0, "Failed receiving RPC batch index");
}
