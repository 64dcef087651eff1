/*
 * Defines the built-in messages and the list they enter as they are constructed. Each constructor
 * stores its own address in that shared list during static initialisation, with the index still at
 * -1. Later code walks the list and writes indices through the stored pointers, so whoever uses
 * the globals sees them. The name-sorted map holds copies instead, so an index written into it
 * would not reach the globals.
 */
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/MessageIdentifierList.h"

// A function-local static is built on the first call, so the list exists even when an identifier
// in another source file is constructed before the globals here. A vector at namespace scope might
// not be constructed yet at that point.
std::vector<MessageIdentifier*>& GetMessageIdentifierList()
{
    static std::vector<MessageIdentifier*> identifiers;
    return identifiers;
}

MessageIdentifier::MessageIdentifier(const char* name, int options_, int parameterType_,
                                     const char* scriptParameterType_)
    : messageName(name), scriptParameterType(scriptParameterType_), messageID(-1), parameterType(parameterType_),
      options(options_)
{
    // The address is kept, so an identifier has to stay alive and in place for as long as the list
    // is used. Copying one uses the implicit copy constructor, which adds nothing to the list.
    GetMessageIdentifierList().push_back(this);
}

std::map<std::string, MessageIdentifier> MessageIdentifier::GetRegisteredMessages(bool notifications)
{
    // emplace keeps the entry already there, so of several identifiers with one name only the
    // earliest constructed is returned.
    std::map<std::string, MessageIdentifier> result;
    // Options 5 (1 | 4) has bit 2 clear and is picked for false; options 2 is picked for true.
    for (MessageIdentifier* identifier : GetMessageIdentifierList())
        if (((identifier->options & kUseNotificationManager) != 0) == notifications)
            result.emplace(identifier->messageName, *identifier);
    return result;
}

typedef MessageIdentifier M;

// In registration order.
MessageIdentifier kTriggerEnter("OnTriggerEnter", M::kSendToScripts, kMessageCollider);
MessageIdentifier kTriggerExit("OnTriggerExit", M::kSendToScripts, kMessageCollider);
MessageIdentifier kTriggerStay("OnTriggerStay", M::kSendToScripts, kMessageCollider);
MessageIdentifier kCollisionEnter("OnCollisionEnter", M::kSendToScripts, kMessageCollision);
MessageIdentifier kCollisionExit("OnCollisionExit", M::kSendToScripts, kMessageCollision);
MessageIdentifier kCollisionStay("OnCollisionStay", M::kSendToScripts, kMessageCollision);
MessageIdentifier kJointBreak("OnJointBreak", M::kSendToScripts, kMessageFloat);
MessageIdentifier kTransformChanged("OnTransformChanged", 0, kMessageInt);
MessageIdentifier kParticleCollisionEvent("OnParticleCollision", M::kSendToScripts, kMessageGameObject);
MessageIdentifier kDidModifyMeshValidity("OnDidModifyMeshValidity");
// The string, not the variable name, decides the place in the sorted map: OnDidModifyMesh comes
// before its longer forms ending in Bounds, Delete and Validity, as a prefix sorts first.
MessageIdentifier kDidDeleteMesh("OnDidModifyMeshDelete");
MessageIdentifier kDidModifyBounds("OnDidModifyMeshBounds");
MessageIdentifier kDidModifyMesh("OnDidModifyMesh");
MessageIdentifier kLayersChanged("OnLayersChanged");
// The one identifier defined here with the notification bit, so GetRegisteredMessages(false)
// leaves it out.
MessageIdentifier kDestroyedComponentNotification("OnDestroyedComponent", M::kUseNotificationManager);
MessageIdentifier kDidAddComponent("OnDidAddComponent", 0, kMessageComponent);
MessageIdentifier kBecameVisible("OnBecameVisible", M::kSendToScripts);
MessageIdentifier kBecameInvisible("OnBecameInvisible", M::kSendToScripts);
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", M::kSendToScripts | M::kDontSendToDisabled);
MessageIdentifier kPreCull("OnPreCull", M::kSendToScripts | M::kDontSendToDisabled);
MessageIdentifier kPostRender("OnPostRender", M::kSendToScripts | M::kDontSendToDisabled);
MessageIdentifier kPreRender("OnPreRender", M::kSendToScripts | M::kDontSendToDisabled);
MessageIdentifier kControllerColliderHit("OnControllerColliderHit", M::kSendToScripts, kMessageManagedObject);
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider");
MessageIdentifier kShiftLightmapIndex("ShiftLightmapIndex", M::kSendToScripts, kMessageInt);
// Travels as an int; the fourth argument only names the managed type for scripts.
MessageIdentifier kServerInitialized("OnServerInitialized", M::kSendToScripts, kMessageInt, "NetworkPlayer");
MessageIdentifier kPlayerConnected("OnPlayerConnected", M::kSendToScripts, kMessageInt, "NetworkPlayer");
MessageIdentifier kConnectedToServer("OnConnectedToServer", M::kSendToScripts);
MessageIdentifier kPlayerDisconnected("OnPlayerDisconnected", M::kSendToScripts, kMessageInt, "NetworkPlayer");
MessageIdentifier kDisconnectedFromServer("OnDisconnectedFromServer", M::kSendToScripts, kMessageInt,
                                          "NetworkDisconnection");
MessageIdentifier kFailedToConnect("OnFailedToConnect", M::kSendToScripts, kMessageInt, "NetworkConnectionError");
MessageIdentifier kFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", M::kSendToScripts, kMessageInt,
                                                 "NetworkConnectionError");
MessageIdentifier kDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", M::kSendToScripts, kMessageInt,
                                                "NetworkDisconnection");
MessageIdentifier kMasterServerEvent("OnMasterServerEvent", M::kSendToScripts, kMessageInt, "MasterServerEvent");
MessageIdentifier kLevelWasLoaded("OnLevelWasLoaded", M::kSendToScripts, kMessageInt);
MessageIdentifier kApplicationPause("OnApplicationPause", M::kSendToScripts, kMessageBool);
MessageIdentifier kApplicationFocus("OnApplicationFocus", M::kSendToScripts, kMessageBool);
MessageIdentifier kApplicationQuit("OnApplicationQuit", M::kSendToScripts);
MessageIdentifier kTerrainChanged("OnTerrainChanged", M::kSendToScripts, kMessageInt, "TerrainChangedFlags");
MessageIdentifier kSetLightmapIndex("SetLightmapIndex", M::kSendToScripts, kMessageInt);
