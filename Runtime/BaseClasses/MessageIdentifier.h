#pragma once
#include <map>
#include <string>

class Object;

// What a message carries, beside its parameter type.
enum MessageParameterType
{
    kMessageNoData = 0,
    kMessageGameObject = 1,
    kMessageComponent = 2,
    kMessageCollider = 56,
    kMessageInt = 100000,
    kMessageBool = 100001,
    kMessageFloat = 100002,
    kMessageManagedObject = 100003,
    kMessageCollision = 100004,
};

// A named built-in message. Every identifier is built during static initialisation and numbered
// at engine start-up (MessageHandler::Initialize); its index is -1 until then.
struct MessageIdentifier
{
    enum Options
    {
        kSendToScripts = 1, // also to classes with a catch-all handler (script components)
        kUseNotificationManager = 2, // numbered and delivered by the notification manager
        kDontSendToDisabled = 4, // not to script components that are disabled
    };

    MessageIdentifier(const char* name, int options = 0, int parameterType = kMessageNoData,
                      const char* scriptParameterType = nullptr);

    const char* messageName;
    const char* scriptParameterType; // managed type scripts receive instead of the raw value
    int messageID;
    int parameterType;
    int options;

    // The identifiers whose notification bit equals the argument, by name in byte order.
    static std::map<std::string, MessageIdentifier> GetRegisteredMessages(bool notifications);
};

// The value a sender passes: its parameter type and one value.
struct MessageData
{
    MessageData() : type(kMessageNoData), pointerValue(nullptr) {}
    static MessageData Int(int value)
    {
        MessageData d;
        d.type = kMessageInt;
        d.intValue = value;
        return d;
    }
    static MessageData Bool(bool value)
    {
        MessageData d;
        d.type = kMessageBool;
        d.boolValue = value;
        return d;
    }
    static MessageData Float(float value)
    {
        MessageData d;
        d.type = kMessageFloat;
        d.floatValue = value;
        return d;
    }
    static MessageData Pointer(int type, void* value)
    {
        MessageData d;
        d.type = type;
        d.pointerValue = value;
        return d;
    }

    int type;
    union {
        int intValue;
        bool boolValue;
        float floatValue;
        void* pointerValue;
    };
};

// The built-in messages.
extern MessageIdentifier kTriggerEnter;
extern MessageIdentifier kTriggerExit;
extern MessageIdentifier kTriggerStay;
extern MessageIdentifier kCollisionEnter;
extern MessageIdentifier kCollisionExit;
extern MessageIdentifier kCollisionStay;
extern MessageIdentifier kJointBreak;
extern MessageIdentifier kTransformChanged;
extern MessageIdentifier kParticleCollisionEvent;
extern MessageIdentifier kDidModifyMeshValidity;
extern MessageIdentifier kDidDeleteMesh;
extern MessageIdentifier kDidModifyBounds;
extern MessageIdentifier kDidModifyMesh;
extern MessageIdentifier kLayersChanged;
extern MessageIdentifier kDestroyedComponentNotification;
extern MessageIdentifier kDidAddComponent;
extern MessageIdentifier kBecameVisible;
extern MessageIdentifier kBecameInvisible;
extern MessageIdentifier kOnWillRenderObject;
extern MessageIdentifier kPreCull;
extern MessageIdentifier kPostRender;
extern MessageIdentifier kPreRender;
extern MessageIdentifier kControllerColliderHit;
extern MessageIdentifier kForceRecreateCollider;
extern MessageIdentifier kShiftLightmapIndex;
extern MessageIdentifier kServerInitialized;
extern MessageIdentifier kPlayerConnected;
extern MessageIdentifier kConnectedToServer;
extern MessageIdentifier kPlayerDisconnected;
extern MessageIdentifier kDisconnectedFromServer;
extern MessageIdentifier kFailedToConnect;
extern MessageIdentifier kFailedToConnectToMasterServer;
extern MessageIdentifier kDisconnectedFromMasterServer;
extern MessageIdentifier kMasterServerEvent;
extern MessageIdentifier kLevelWasLoaded;
extern MessageIdentifier kApplicationPause;
extern MessageIdentifier kApplicationFocus;
extern MessageIdentifier kApplicationQuit;
extern MessageIdentifier kTerrainChanged;
extern MessageIdentifier kSetLightmapIndex;
