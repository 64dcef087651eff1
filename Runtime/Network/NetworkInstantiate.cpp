/*
 * Carries prefab clones and their removal between peers as two named calls. The making peer
 * allocates one view identifier per network view, packs them with the prefab's GUID and pose,
 * sends the call, then builds its own clone by reading the same payload back, so local and remote
 * clones take one path. A receiver checks the sender and the group, and a server also the
 * identifiers' owner, before it clones and passes the call on. Identifiers pair with views by
 * position, so peers must agree on the traversal order.
 */
#include "Runtime/Network/NetworkManagerParts.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkScriptBridge.h"
#include "Runtime/Utilities/Word.h"

// The network manager's instantiation across the network: an object made from a prefab on every
// peer with its views' identifiers, and destroyed on every peer, through the engine's buffered calls.

using netkit::BitStream;
using netkit::SystemAddress;
using namespace networkmanager;

namespace
{
    // Fills the payload's component byte when the prefab was given as a game object; another value
    // is an index into its components.
    constexpr uint8_t kWholeGameObject = 255;
    // In the RPC mode bits 6 is 4 (buffered) plus 2 (everybody), so players who connect later get
    // the call too.
    constexpr int kInstantiateMode = 6;
    // The shortest compact view identifier.
    constexpr size_t kMinViewIDBits = 16;
}

// Walks the hierarchy with an explicit stack. For a root A with children B and C, where B has a
// child D, the stack holds A, then C B, then C D, then C, and the views come out in the order A,
// B, D, C.
std::vector<NetworkView*> NetworkManager::CollectNetworkViews(Transform& root)
{
    std::vector<NetworkView*> views;
    std::vector<Transform*> pending { &root };
    while (!pending.empty())
    {
        Transform& transform = *pending.back();
        pending.pop_back();
        GameObject& gameObject = transform.GetGameObject();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (gameObject.GetComponentClassIDAtIndex(i) == NetworkView::kClassID)
                if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                    views.push_back(static_cast<NetworkView*>(component));
        // Pushed in reverse so that child 0 is popped first.
        for (int i = transform.GetChildrenCount() - 1; i >= 0; --i)
            pending.push_back(&transform.GetChild(i));
    }
    return views;
}

Object* NetworkManager::Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation,
                                    uint32_t group)
{
    if (m_PeerType == kDisconnected)
    {
        NetworkError(0, "Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    GameObject* gameObject = dynamic_object_cast<GameObject>(&prefab);
    Component* component = dynamic_object_cast<Component>(&prefab);
    if (component)
        gameObject = component->GetGameObjectPtr();
    if (!gameObject)
    {
        NetworkError(0, "The prefab '%s' reference must be a component or game object.", prefab.GetName().c_str());
        return nullptr;
    }
    // This table is the reverse of m_AssetToPrefab, built when the manager loads; a scene object
    // or an unlisted prefab has no entry and is refused.
    auto asset = m_PrefabToAsset.find(gameObject->GetInstanceID());
    if (asset == m_PrefabToAsset.end())
    {
        NetworkError(0, "The object %s must be a prefab in the project view.", gameObject->GetName().c_str());
        return nullptr;
    }
    uint8_t componentIndex = kWholeGameObject;
    if (component)
        componentIndex = uint8_t(gameObject->GetComponentIndex(component));
    Transform* root = gameObject->QueryComponent<Transform>();
    const size_t count = root ? CollectNetworkViews(*root).size() : 0;
    std::vector<NetworkViewID> ids;
    for (size_t i = 0; i < count; ++i)
        ids.push_back(AllocateViewID());

    BitStream payload;
    BitstreamPacker packer(payload, false);
    GUID guid = asset->second;
    Vector3f where = position;
    Quaternionf orientation = rotation;
    uint32_t idCount = uint32_t(ids.size());
    // The group must stay first, because RPCNetworkInstantiate reads it alone before anything else
    // is decoded. InstantiateFromMessage and IsInstantiationOfSender repeat this field order, so
    // the three must change together.
    packer.Serialize(group);
    for (uint32_t& word : guid.data)
        packer.Serialize(word);
    packer.Serialize(componentIndex);
    packer.Serialize(where);
    packer.Serialize(orientation);
    packer.Serialize(idCount);
    for (NetworkViewID& id : ids)
        packer.Serialize(id);
    // The call goes out before the local clone exists, so calls that the clone's scripts make
    // while awaking are issued after it.
    PerformRPC(kNetworkInstantiate, kInstantiateMode, payload, ids.empty() ? NetworkViewID() : ids.front(), group);
    payload.SetReadOffset(0);
    return InstantiateFromMessage(payload, m_Peer->GetInternalID(), netkit::Peer::GetTime());
}

Object* NetworkManager::InstantiateFromMessage(BitStream& payload, SystemAddress sender, uint64_t timestamp)
{
    BitstreamPacker packer(payload, true);
    // The group routes the call; the clone's views keep the prefab's.
    uint32_t group = 0, count = 0;
    GUID guid {};
    uint8_t componentIndex = 0;
    Vector3f position;
    Quaternionf rotation;
    packer.Serialize(group);
    for (uint32_t& word : guid.data)
        packer.Serialize(word);
    packer.Serialize(componentIndex);
    packer.Serialize(position);
    packer.Serialize(rotation);
    packer.Serialize(count);
    // Each identifier takes 16 bits at least: a count the payload cannot hold is refused before
    // anything is allocated for it.
    if (!packer.IsReadOk() || count > payload.GetNumberOfUnreadBits() / kMinViewIDBits)
    {
        NetworkError(0, "Ignored a malformed Network.Instantiate from %s", Text(sender).c_str());
        return nullptr;
    }
    std::vector<NetworkViewID> ids(count);
    for (NetworkViewID& id : ids)
        packer.Serialize(id);
    // The bound above assumes the shortest identifiers; longer ones can still run past the
    // payload's end, so the reads are checked again.
    if (!packer.IsReadOk())
    {
        NetworkError(0, "Ignored a malformed Network.Instantiate from %s", Text(sender).c_str());
        return nullptr;
    }
    auto asset = m_AssetToPrefab.find(guid);
    if (asset == m_AssetToPrefab.end())
    {
        NetworkError(0, "Network.Instantiate on the receiving client failed because the asset couldn't be found in "
                        "the project");
        return nullptr;
    }
    GameObject* prefab = asset->second;
    if (!prefab)
    {
        NetworkError(0, "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* original = prefab;
    if (componentIndex != kWholeGameObject)
    {
        if (componentIndex >= prefab->GetComponentCount() || !prefab->GetComponentPtrAtIndex(componentIndex))
        {
            NetworkError(0, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        original = prefab->GetComponentPtrAtIndex(componentIndex);
    }
    // Surplus identifiers are refused before anything is cloned. Too few are let through: with 3
    // views and 2 identifiers the clone is made, its first two views get them, and the mismatch is
    // only reported.
    Transform* prefabRoot = prefab->QueryComponent<Transform>();
    if (!prefabRoot || ids.size() > CollectNetworkViews(*prefabRoot).size())
    {
        NetworkError(0, "Network.Instantiate received non-matching number of view id's as contained in prefab");
        return nullptr;
    }

    TempRemapTable table;
    Object* clone = CloneObjectImpl(*original, position, rotation, table);
    // The original is either a game object or one of its components, and the clone is of the same
    // kind, which the static cast relies on.
    GameObject* cloneObject = dynamic_object_cast<GameObject>(clone);
    if (!cloneObject)
        cloneObject = static_cast<Component*>(clone)->GetGameObjectPtr();
    Transform& root = *cloneObject->QueryComponent<Transform>();
    std::vector<NetworkView*> views = CollectNetworkViews(root);
    // Identifiers are set before the clone is awakened, so its views already carry them when
    // scripts first run.
    for (size_t i = 0; i < views.size() && i < ids.size(); ++i)
        views[i]->SetViewID(ids[i]);
    if (views.size() != ids.size())
        NetworkError(0, "Network.Instantiate received non-matching number of view id's as contained in prefab");
    // Only instance IDs are used after the awakening, because scripts that run there can destroy
    // the clone and leave these pointers dangling.
    const int cloneID = clone->GetInstanceID();
    const int rootID = root.GetInstanceID();
    AwakeAndActivateClonedObjects(table);
    if (const NetworkScriptBridge* bridge = GetNetworkScriptBridge())
    {
        NetworkMessageInfo info;
        info.timestamp = double(timestamp) / 1000.0;
        info.sender = sender == m_Peer->GetInternalID() ? m_PlayerID : FindPlayerID(sender);
        bridge->sendOnNetworkInstantiate(rootID, info);
    }
    // The scripts told of their instantiation may have destroyed it.
    return FindLoadedObjectByInstanceID(cloneID);
}

// Reads the fields only to step over them until the identifiers, and leaves the read position
// moved, so the caller has to rewind. A count of 0 passes, as there is no identifier to object to.
bool NetworkManager::IsInstantiationOfSender(BitStream& payload, int player)
{
    BitstreamPacker packer(payload, true);
    uint32_t word = 0, count = 0;
    uint8_t byte = 0;
    float value = 0.0F;
    for (int i = 0; i < 5; ++i)
        packer.Serialize(word);
    packer.Serialize(byte);
    for (int i = 0; i < 7; ++i)
        packer.Serialize(value);
    packer.Serialize(count);
    // With 40 unread bits, 40 / 16 gives 2, so a count of 3 is refused before the loop starts.
    if (!packer.IsReadOk() || count > payload.GetNumberOfUnreadBits() / kMinViewIDBits)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        NetworkViewID id;
        packer.Serialize(id);
        if (!packer.IsReadOk() || id.IsScene() || GetViewIDOwner(id) != player)
            return false;
        // Disabled views count as holders too, so the list of all loaded views is searched;
        // FindView knows only the enabled ones and reports a miss.
        for (ListNode<NetworkView>& node : m_AllViews)
            if (node.GetData()->GetViewID() == id)
                return false;
    }
    return true;
}

void NetworkManager::RPCNetworkInstantiate(const netkit::CallInfo& call)
{
    BitStream payload;
    payload.WriteBits(call.data, call.bitLength, false);
    uint32_t group = 0;
    // An unknown sender gives -1 and is refused. A client also insists on its server, while a
    // server accepts any known player here.
    const int player = FindPlayerID(call.sender);
    if (!payload.Read(group) || player == -1 || (IsClient() && call.sender != m_ServerAddress))
    {
        NetworkError(0, "Ignored a Network.Instantiate from %s", Text(call.sender).c_str());
        return;
    }
    if (!GetReceivingEnabled(call.sender, int(group)))
    {
        NetworkInfo(0, "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    payload.SetReadOffset(0);
    if (IsServer() && !IsInstantiationOfSender(payload, player))
    {
        NetworkError(0, "Refused a Network.Instantiate of player %d whose view IDs are not its own free ones", player);
        return;
    }
    const uint64_t timestamp = call.timestamp.value_or(netkit::Peer::GetTime());
    payload.SetReadOffset(0);
    // A null result, also when the clone's own scripts destroyed it at once, keeps the call from
    // being relayed or buffered.
    const bool made = InstantiateFromMessage(payload, call.sender, timestamp) != nullptr;
    payload.SetReadOffset(0);
    if (made)
        RelayAndBufferRPC(kNetworkInstantiate, kInstantiateMode, NetworkViewID(), group, timestamp, call.sender,
                          payload);
}

// The view goes with its whole game object, so callers must not touch it afterwards. With a script
// bridge the destruction is asked for by instance ID.
void NetworkManager::DestroyView(NetworkView& view)
{
    const int gameObjectID = view.GetGameObject().GetInstanceID();
    if (const NetworkScriptBridge* bridge = GetNetworkScriptBridge())
        bridge->destroyGameObject(gameObjectID);
    else
        DestroyObjectImmediately(&view.GetGameObject());
}

void NetworkManager::Destroy(NetworkViewID id)
{
    if (GetNetworkLogLevel() >= 1)
        EngineLog(FormatString("Destroying object with view ID '%s'", id.ToString().c_str()));
    NetworkView* view = FindView(id);
    if (!view)
    {
        EngineError("Couldn't destroy object because the associate network view was not found");
        return;
    }
    // Read now, since the view is gone after DestroyView.
    const uint32_t group = view->GetGroup();
    DestroyView(*view);
    m_Scratch.Reset();
    id.Write(m_Scratch);
    // A client tells only its server, found as player 0, and the server passes the call on to the
    // others; a server broadcasts to its connections directly.
    if (IsClient())
    {
        if (const Connection* server = FindConnection(0))
            SendRPCToConnection(kNetworkDestroy, *server, m_Scratch, group);
    }
    else
        BroadcastRPC(kNetworkDestroy, m_Scratch, SystemAddress(), std::nullopt, group);
}

void NetworkManager::RPCNetworkDestroy(const netkit::CallInfo& call)
{
    BitStream payload;
    payload.WriteBits(call.data, call.bitLength, false);
    NetworkViewID id;
    const int player = FindPlayerID(call.sender);
    if (!id.Read(payload) || player == -1 || (IsClient() && call.sender != m_ServerAddress))
    {
        NetworkError(0, "Ignored a Network.Destroy from %s", Text(call.sender).c_str());
        return;
    }
    // A client may destroy only what it owns.
    if (IsServer() && GetViewIDOwner(id) != player)
    {
        NetworkError(0, "Refused a Network.Destroy of view ID '%s' from player %d, who does not own it",
                     id.ToString().c_str(), player);
        return;
    }
    NetworkLogFull(0, "Network destroying view ID '%s'", id.ToString().c_str());
    uint32_t group = 0;
    // A view missing here is reported, but a server still broadcasts, under group 0, so that peers
    // which do have the view can drop it.
    if (NetworkView* view = FindView(id))
    {
        group = view->GetGroup();
        DestroyView(*view);
    }
    else
        NetworkError(0, "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                     id.ToString().c_str());
    // The sender destroyed its own copy before it sent the call, so it is left out.
    if (IsServer())
        BroadcastRPC(kNetworkDestroy, payload, call.sender, std::nullopt, group);
}

void NetworkManager::DestroyPlayerObjects(int player)
{
    if (IsClient() && player != m_PlayerID)
    {
        NetworkError(0, "A client can only destroy his own player objects, %d is a remote player", player);
        return;
    }
    NetworkInfo(0, "Destroying objects belonging to player %d", player);
    // Identifiers are collected first because Destroy changes the lists walked here. One destroyed
    // object may take other listed views with it; Destroy looks each identifier up afresh and
    // reports those already gone.
    std::vector<NetworkViewID> owned;
    for (List<NetworkView>* list : { &m_SyncViews, &m_UnsyncViews })
        for (ListNode<NetworkView>& node : *list)
            if (GetViewIDOwner(node.GetData()->GetViewID()) == player)
                owned.push_back(node.GetData()->GetViewID());
    for (NetworkViewID id : owned)
        Destroy(id);
    if (owned.empty())
        EngineLog(FormatString("No objects for the given player ID were deleted %d", player));
}
