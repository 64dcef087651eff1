/*
 * Connects the network code to scripts: it packs and invokes RPCs, runs the serialize and
 * instantiate callbacks, and serves the managed network, host list and ping calls.
 * InstallNetworkScriptBridge hands the first group to the network code as function pointers. An
 * outgoing RPC is checked against the declaration in the object's scripts before its arguments are
 * written; an arriving one is read back by the same parameter types and invoked. Script code may
 * destroy objects during a call, so instance IDs are kept across calls and looked up again.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/NetworkBindings.h"
#include "Platform/NetKit/BitStream.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptRPCMethods.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkScriptBridge.h"
#include "Runtime/Network/RPCArguments.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <cstring>
#include <optional>

namespace
{
    // kNotHere lets the search go on to the next component, while kFailed means the error has been
    // logged already and ends the whole RPC.
    enum class Lookup
    {
        kFound,
        kNotHere,
        kFailed,
    };

    MonoBehaviour* ScriptAt(GameObject& gameObject, int index)
    {
        // The class ID test is what makes the unchecked cast below valid; other kinds of component
        // give null and are skipped by the callers.
        if (gameObject.GetComponentClassIDAtIndex(index) != MonoBehaviour::kClassID)
            return nullptr;
        return static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(index));
    }

    Lookup FindRPCMethod(MonoBehaviour& script, const std::string& name, int context, MonoMethod*& method)
    {
        MonoScript* asset = script.GetScript();
        // method is written on every path, and is null unless the script's map has the name. It
        // can also be non-null with kFailed, when the attribute is missing, so callers must go by
        // the returned value.
        method = asset ? asset->FindMethodInMap(name) : nullptr;
        if (method)
        {
            if (HasRPCAttribute(method))
                return Lookup::kFound;
            NetworkError(context,
                         "RPC call failed because the function '%s' in '%s' does not have the RPC attribute. You need "
                         "to add the RPC attribute in front of the function declaration",
                         name.c_str(), asset->GetScriptClassName().c_str());
            return Lookup::kFailed;
        }
        // A live instance without the method is an ordinary miss. Without an instance the script
        // did not load, and nobody can tell whether it would have had the method, so the RPC stops
        // with an error.
        if (script.GetInstance())
            return Lookup::kNotHere;
        NetworkError(context, "RPC call failed because the script couldn't be loaded. The function was '%s'.",
                     name.c_str());
        return Lookup::kFailed;
    }

    // The parameter types that travel; none for any other.
    std::optional<RPCParameterType> ParameterType(MonoType* type)
    {
        switch (mono_type_get_type(type))
        {
        case MONO_TYPE_BOOLEAN: return RPCParameterType::kBool;
        case MONO_TYPE_I4: return RPCParameterType::kInt;
        case MONO_TYPE_R4: return RPCParameterType::kFloat;
        case MONO_TYPE_STRING: return RPCParameterType::kString;
        case MONO_TYPE_SZARRAY:
            // Of the one-dimensional arrays just byte[] travels; an int[] or string[] gives none.
            if (mono_class_get_element_class(mono_class_from_mono_type(type)) == mono_get_byte_class())
                return RPCParameterType::kByteArray;
            return std::nullopt;
        case MONO_TYPE_VALUETYPE: {
            // Value types are told apart by class identity, so a script's own struct or enum
            // matches no entry and is not supported.
            MonoClass* klass = mono_class_from_mono_type(type);
            const std::pair<int, RPCParameterType> values[] = {
                { kCommonNetworkPlayer, RPCParameterType::kNetworkPlayer },
                { kCommonNetworkViewID, RPCParameterType::kNetworkViewID },
                { kCommonVector3, RPCParameterType::kVector3 },
                { kCommonQuaternion, RPCParameterType::kQuaternion },
                { kCommonNetworkMessageInfo, RPCParameterType::kNetworkMessageInfo },
            };
            for (const auto& [common, parameter] : values)
                if (klass == GetCommonClass(common))
                    return parameter;
            return std::nullopt;
        }
        default: return std::nullopt;
        }
    }

    std::vector<MonoType*> Parameters(MonoMethod* method)
    {
        std::vector<MonoType*> types;
        // The runtime keeps its place in iterator, which must start as null; the loop ends when it
        // returns no further type. The instance itself is not among the parameters.
        void* iterator = nullptr;
        MonoMethodSignature* signature = mono_method_signature(method);
        while (MonoType* type = mono_signature_get_params(signature, &iterator))
            types.push_back(type);
        return types;
    }

    RPCArgument ManagedToArgument(MonoObject* value, RPCParameterType type)
    {
        // Strings and arrays are reference types and cannot be unboxed, so their cases use value
        // itself. For the others data points into the boxed object, and each case copies out of it
        // before returning.
        void* data = type == RPCParameterType::kString || type == RPCParameterType::kByteArray
                         ? nullptr
                         : mono_object_unbox(value);
        switch (type)
        {
        case RPCParameterType::kBool: return *static_cast<MonoBoolean*>(data) != 0;
        case RPCParameterType::kInt: return *static_cast<int32_t*>(data);
        case RPCParameterType::kFloat: return *static_cast<float*>(data);
        case RPCParameterType::kString: return MonoStringToCpp(reinterpret_cast<MonoString*>(value));
        // A player is a 32-bit index in managed code. The wrapper type keeps it distinct from a
        // plain int inside the variant.
        case RPCParameterType::kNetworkPlayer: return RPCNetworkPlayer { *static_cast<int32_t*>(data) };
        case RPCParameterType::kNetworkViewID: return *static_cast<NetworkViewID*>(data);
        case RPCParameterType::kVector3: return *static_cast<Vector3f*>(data);
        case RPCParameterType::kQuaternion: return *static_cast<Quaternionf*>(data);
        case RPCParameterType::kByteArray: {
            MonoArray* array = reinterpret_cast<MonoArray*>(value);
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(mono_array_addr_with_size(array, 1, 0));
            return std::vector<uint8_t>(bytes, bytes + mono_array_length(array));
        }
        case RPCParameterType::kNetworkMessageInfo: break;
        }
        return std::monostate {};
    }

    // Checks the arguments against one method's declaration and, when write is set, puts them into
    // the packer as it goes. On false an earlier argument may already be in the stream, so the
    // caller must not send it. A null array counts as no arguments.
    bool PackRPCArguments(MonoMethod* method, const std::string& name, BitstreamPacker& packer, MonoArray* arguments,
                          int context, bool write)
    {
        const std::vector<MonoType*> parameters = Parameters(method);
        const int given = arguments ? int(mono_array_length(arguments)) : 0;
        const int declared = int(parameters.size());
        // One more declared than given is let through here because the last parameter may be a
        // NetworkMessageInfo, which the receiver fills in. With 3 declared, 2 or 3 given pass this
        // test, and 1 or 4 do not.
        if (declared != given && declared != given + 1)
        {
            NetworkError(context,
                         "Sending RPC '%s' failed because the number of supplied parameters doesn't match the rpc "
                         "declaration. Expected %d but got %d parameters.",
                         name.c_str(), declared, given);
            return false;
        }
        for (int i = 0; i < declared; ++i)
        {
            MonoClass* expected = mono_class_from_mono_type(parameters[size_t(i)]);
            // Reached when the declaration has one parameter more than was given. With 2 given and
            // 3 declared this is i = 2, and the parameter must be the NetworkMessageInfo.
            if (i == given)
            {
                if (expected == GetCommonClass(kCommonNetworkMessageInfo))
                    return true;
                NetworkError(context,
                             "Sending RPC '%s' failed because the number of supplied parameters doesn't match the RPC "
                             "declaration. Expected %d but got %d parameters.",
                             name.c_str(), declared, given);
                return false;
            }
            MonoObject* argument = mono_array_get(arguments, MonoObject*, i);
            // Null has no class to compare with the declaration, so it is refused even for a
            // string or a byte array.
            if (!argument)
            {
                NetworkError(context, "Sending RPC failed because '%s' parameter %d was null", name.c_str(), i);
                return false;
            }
            MonoClass* actual = mono_object_get_class(argument);
            // The classes must be identical, with no conversion: an int given for a float
            // parameter is refused, because the receiver reads the stream by the declared types.
            if (actual != expected)
            {
                NetworkError(context,
                             "Sending RPC failed because '%s' parameter %d didn't match the RPC declaration. Expected "
                             "'%s' but got '%s'",
                             name.c_str(), i, mono_class_get_name(expected), mono_class_get_name(actual));
                return false;
            }
            const std::optional<RPCParameterType> type = ParameterType(parameters[size_t(i)]);
            // The sender may not supply a NetworkMessageInfo itself, even when the counts match.
            if (!type || *type == RPCParameterType::kNetworkMessageInfo)
            {
                NetworkError(context, "Sending RPC failed because '%s' parameter %d (%s) is not supported.",
                             name.c_str(), i, mono_class_get_name(actual));
                return false;
            }
            if (write)
                WriteRPCArgument(packer, ManagedToArgument(argument, *type), context);
        }
        return true;
    }

    bool PackRPC(int gameObjectID, const std::string& name, netkit::BitStream& stream, void* arguments, int context)
    {
        GameObject* gameObject = dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceID(gameObjectID));
        if (!gameObject)
            return false;
        // The flag selects the direction: false writes here, and true reads in ReadArguments.
        BitstreamPacker packer(stream, false);
        bool found = false;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            MonoBehaviour* script = ScriptAt(*gameObject, i);
            MonoMethod* method = nullptr;
            if (!script)
                continue;
            const Lookup lookup = FindRPCMethod(*script, name, context, method);
            if (lookup == Lookup::kNotHere)
                continue;
            // Every script on the object that declares the function has to accept the arguments,
            // but they are written for the first one alone, as !found is true just once. With two
            // matching scripts the second is checked and the stream still holds a single set.
            if (lookup == Lookup::kFailed ||
                !PackRPCArguments(method, name, packer, static_cast<MonoArray*>(arguments), context, !found))
                return false;
            found = true;
        }
        if (!found)
            NetworkError(context,
                         "RPC call failed because the function '%s' does not exist in the any script attached "
                         "to'%s'",
                         name.c_str(), gameObject->GetName().c_str());
        return found;
    }

    // The managed value of one received argument, held by a pinning handle until the call is over.
    struct ReceivedArguments
    {
        // pointers holds addresses inside values and info, so values must not be resized once the
        // first pointer is taken, and the struct must stay where it is until the invoke is over.
        std::vector<RPCArgument> values;
        std::vector<void*> pointers;
        std::vector<uint32_t> handles;
        NetworkMessageInfo info;
        ~ReceivedArguments()
        {
            for (uint32_t handle : handles)
                mono_gchandle_free(handle);
        }
        // A null object needs no handle and is passed on as a null argument.
        void* Hold(MonoObject* object)
        {
            if (object)
                handles.push_back(mono_gchandle_new(object, true));
            return object;
        }
    };

    // Builds the pointer array for the invoke, one entry per declared parameter in order. It
    // returns false at the first type that does not travel or does not read; the handles made so
    // far are freed with received.
    bool ReadArguments(MonoMethod* method, netkit::BitStream& stream, const NetworkMessageInfo& info,
                       ReceivedArguments& received)
    {
        const std::vector<MonoType*> parameters = Parameters(method);
        BitstreamPacker packer(stream, true);
        received.info = info;
        // Sized in full before the loop, since growing the vector later would move the values that
        // pointers already refers to.
        received.values.resize(parameters.size());
        for (size_t i = 0; i < parameters.size(); ++i)
        {
            const std::optional<RPCParameterType> type = ParameterType(parameters[i]);
            if (!type || !ReadRPCArgument(packer, *type, received.values[i]))
                return false;
            RPCArgument& value = received.values[i];
            switch (*type)
            {
            // The info comes from the caller's record of the message, so the script gets that and
            // not something out of the argument data.
            case RPCParameterType::kNetworkMessageInfo: received.pointers.push_back(&received.info); break;
            case RPCParameterType::kString: {
                const std::string* text = std::get_if<std::string>(&value);
                received.pointers.push_back(
                    received.Hold(text ? reinterpret_cast<MonoObject*>(MonoStringNew(*text)) : nullptr));
                break;
            }
            case RPCParameterType::kByteArray: {
                const std::vector<uint8_t>& bytes = std::get<std::vector<uint8_t>>(value);
                MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), bytes.size());
                // An empty byte array still arrives as an array of length 0, not as null; there is
                // just nothing to copy.
                if (!bytes.empty())
                    std::memcpy(mono_array_addr_with_size(array, 1, 0), bytes.data(), bytes.size());
                received.pointers.push_back(received.Hold(reinterpret_cast<MonoObject*>(array)));
                break;
            }
            case RPCParameterType::kNetworkPlayer:
                received.pointers.push_back(&std::get<RPCNetworkPlayer>(value).index);
                break;
            // The remaining types are plain values, which the invoke wants by address. The visit
            // gives the address of whichever alternative the variant holds.
            default: received.pointers.push_back(std::visit([](auto& held) -> void* { return &held; }, value)); break;
            }
        }
        return true;
    }

    // False when the arguments did not read or the method raised.
    bool UnpackAndInvokeRPC(MonoBehaviour& script, MonoMethod* method, netkit::BitStream& stream,
                            const NetworkMessageInfo& info, int context)
    {
        ReceivedArguments received;
        if (!ReadArguments(method, stream, info, received))
        {
            NetworkError(context,
                         "Failed to invoke arriving RPC method because the parameters didn't match the function "
                         "declaration. '%s' of '%s'.",
                         mono_method_get_name(method), script.GetScript()->GetScriptClassName().c_str());
            return false;
        }
        // Taken before the invoke, because script may be a dangling reference afterwards and the
        // ID is needed for the log and the lookup.
        const int scriptID = script.GetInstanceID();
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(method, script.GetInstance(), received.pointers.data(), &exception);
        if (exception)
        {
            LogMonoException(exception, scriptID);
            return false;
        }
        // The call may have destroyed its own script.
        MonoBehaviour* alive = dynamic_object_cast<MonoBehaviour>(FindLoadedObjectByInstanceID(scriptID));
        MonoClass* enumerator = GetCommonClass(kCommonIEnumerator);
        // A coroutine starts when the declared return type is exactly IEnumerator; a method
        // returning something else has its result dropped. A script destroyed during the call
        // starts none.
        if (result && alive && alive->GetInstance() && enumerator &&
            mono_class_from_mono_type(mono_signature_get_return_type(mono_method_signature(method))) == enumerator)
            StartCoroutineManaged(*alive, result, method);
        return true;
    }

    void InvokeRPC(int gameObjectID, const std::string& name, netkit::BitStream& stream, const NetworkMessageInfo& info,
                   int context)
    {
        // Every script that declares the function reads the same arguments, so the offset is kept
        // and restored before each attempt. Otherwise a second script would begin where a failed
        // first one stopped reading.
        const size_t start = stream.GetReadOffset();
        bool declared = false;
        std::string objectName;
        // Each call may destroy anything: the game object is looked up again every round.
        for (int i = 0;; ++i)
        {
            GameObject* gameObject = dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceID(gameObjectID));
            if (!gameObject || i >= gameObject->GetComponentCount())
                break;
            objectName = gameObject->GetName();
            MonoBehaviour* script = ScriptAt(*gameObject, i);
            MonoMethod* method = nullptr;
            if (!script)
                continue;
            const Lookup lookup = FindRPCMethod(*script, name, context, method);
            if (lookup == Lookup::kNotHere)
                continue;
            if (lookup == Lookup::kFailed)
                return;
            declared = true;
            stream.SetReadOffset(start);
            // The first script that succeeds ends the search, so the RPC runs on one script. If
            // its arguments do not read or the method throws, the next script declaring the name
            // is tried.
            if (UnpackAndInvokeRPC(*script, method, stream, info, context))
                return;
        }
        if (!declared)
            NetworkError(context,
                         "RPC call failed because the function '%s' does not exist in any script attached to'%s'",
                         name.c_str(), objectName.c_str());
    }

    // False means that the component is not a script at all. A script without the callback, or an
    // inactive one, gives true with nothing serialized.
    bool SerializeScript(Component& component, BitstreamPacker& packer, const NetworkMessageInfo& info)
    {
        MonoBehaviour* script = dynamic_object_cast<MonoBehaviour>(&component);
        if (!script)
            return false;
        MonoMethod* method = script->GetInstance() ? script->GetMethod(kScriptOnSerializeNetworkView) : nullptr;
        if (!method || !script->IsActive())
            return true;
        MonoObject* stream = mono_object_new(mono_domain_get(), GetCommonClass(kCommonBitStream));
        // Pinned because the raw stream pointer is used again after the invoke, when the script
        // itself may hold no reference to it.
        const uint32_t handle = mono_gchandle_new(stream, true);
        // The managed stream borrows the caller's packer for this call and does not own it, so the
        // script's Serialize calls go straight into the network stream.
        SetManagedRecordPointer(stream, &packer);
        NetworkMessageInfo copy = info;
        void* arguments[] = { stream, &copy };
        MonoObject* exception = nullptr;
        const int scriptID = script->GetInstanceID();
        mono_runtime_invoke(method, script->GetInstance(), arguments, &exception);
        // A stream kept by the script raises from now on.
        SetManagedRecordPointer(stream, nullptr);
        mono_gchandle_free(handle);
        if (exception)
            LogMonoException(exception, scriptID);
        return true;
    }

    // Works in two passes: it walks the hierarchy collecting script IDs, then calls each script
    // that is still loaded and has the method.
    void SendOnNetworkInstantiate(int rootTransformID, const NetworkMessageInfo& info)
    {
        Transform* root = dynamic_object_cast<Transform>(FindLoadedObjectByInstanceID(rootTransformID));
        if (!root)
            return;
        // The scripts to tell, found before any is told: each call may destroy anything.
        std::vector<int> scripts;
        std::vector<Transform*> pending { root };
        while (!pending.empty())
        {
            Transform& transform = *pending.back();
            pending.pop_back();
            GameObject& gameObject = transform.GetGameObject();
            for (int i = 0; i < gameObject.GetComponentCount(); ++i)
                if (MonoBehaviour* script = ScriptAt(gameObject, i))
                {
                    if (!script->GetInstance())
                        ErrorStringAt(FormatString("Network instantiated object, %s, has a missing script component "
                                                   "attached",
                                                   gameObject.GetName().c_str()),
                                      __FILE__, __LINE__, gameObject.GetInstanceID());
                    else
                        scripts.push_back(script->GetInstanceID());
                }
            // Pushed last to first so that the first child is popped next. With children A and B,
            // A and all its descendants come before B.
            for (int i = transform.GetChildrenCount() - 1; i >= 0; --i)
                pending.push_back(&transform.GetChild(i));
        }
        for (int id : scripts)
        {
            MonoBehaviour* script = dynamic_object_cast<MonoBehaviour>(FindLoadedObjectByInstanceID(id));
            MonoMethod* method =
                script && script->GetInstance() ? script->GetMethod(kScriptOnNetworkInstantiate) : nullptr;
            if (!method)
                continue;
            // There is no argument data, so the stream is empty; a method that takes a
            // NetworkMessageInfo gets info. A failure is logged and the remaining scripts are
            // still called.
            netkit::BitStream empty;
            UnpackAndInvokeRPC(*script, method, empty, info, id);
        }
    }

    void DestroyGameObject(int gameObjectID) { ScriptingDestroy(gameObjectID, 0.0F); }
}

void InstallNetworkScriptBridge()
{
    // The functions are matched to the bridge's fields by position, so this order has to follow
    // the declaration of NetworkScriptBridge.
    SetNetworkScriptBridge(
        NetworkScriptBridge { &PackRPC, &InvokeRPC, &SerializeScript, &SendOnNetworkInstantiate, &DestroyGameObject });
    SetRPCMethodHook(&NetworkView::RegisterRPCName);
}

std::vector<std::string> ManagedStringsToCpp(MonoObject* array)
{
    std::vector<std::string> texts;
    MonoArray* strings = reinterpret_cast<MonoArray*>(array);
    // A null array has length zero here and gives an empty vector.
    for (int i = 0; i < ManagedArrayLengthOrZero(strings); ++i)
        texts.push_back(MonoStringToCpp(mono_array_get(strings, MonoString*, i)));
    return texts;
}

MonoObject* ConnectedPlayersForScript()
{
    const std::vector<NetworkManager::Connection>& connections = GetNetworkManager().GetConnections();
    MonoArray* players = mono_array_new(mono_domain_get(), GetCommonClass(kCommonNetworkPlayer), connections.size());
    // Writing int32_t elements also sets the stride to 4 bytes, so the managed NetworkPlayer must
    // stay a struct of exactly one 32-bit field.
    for (size_t i = 0; i < connections.size(); ++i)
        mono_array_set(players, int32_t, i, connections[i].playerID);
    return reinterpret_cast<MonoObject*>(players);
}

MonoObject* HostListForScript()
{
    const std::vector<HostData> hosts = GetMasterServerInterface().GetHostList();
    MonoClass* klass = GetCommonClass(kCommonHostData);
    MonoArray* array = mono_array_new(mono_domain_get(), klass, hosts.size());
    // The value follows the runtime's rule for field types: the address of a number, but the
    // object itself for a string or an array.
    auto set = [klass](MonoObject* object, const char* field, void* value) {
        mono_field_set_value(object, mono_class_get_field_from_name(klass, field), value);
    };
    for (size_t i = 0; i < hosts.size(); ++i)
    {
        const HostData& host = hosts[i];
        MonoObject* object = mono_object_new(mono_domain_get(), klass);
        // Stored before its fields are filled, so the object is reachable from the array while the
        // strings below are allocated, and any of those allocations may start a collection.
        mono_array_setref(array, i, object);
        int32_t values[] = { host.useNat, host.connectedPlayers, host.playerLimit, host.port,
                             host.passwordProtected ? 1 : 0 };
        set(object, "m_Nat", &values[0]);
        set(object, "m_ConnectedPlayers", &values[1]);
        set(object, "m_PlayerLimit", &values[2]);
        set(object, "m_Port", &values[3]);
        set(object, "m_PasswordProtected", &values[4]);
        const std::pair<const char*, const std::string*> texts[] = { { "m_GameType", &host.gameType },
                                                                     { "m_GameName", &host.gameName },
                                                                     { "m_Comment", &host.comment },
                                                                     { "m_GUID", &host.guid } };
        for (const auto& [field, text] : texts)
            set(object, field, MonoStringNew(*text));
        set(object, "m_IP", StringListToMonoArray(host.ip));
    }
    return reinterpret_cast<MonoObject*>(array);
}

Object* InstantiateForScript(MonoObject* prefab, const Vector3f& position, const Quaternionf& rotation, int group)
{
    // A null or destroyed prefab has no native object and raises here, before the network manager
    // is involved.
    Object* source = ManagedObjectToNativeObject(prefab, Object::kClassID);
    if (!source)
    {
        RaiseNullReferenceException();
        return nullptr;
    }
    return GetNetworkManager().Instantiate(*source, position, rotation, uint32_t(group));
}

// The managed side holds the bool as a 32-bit integer. Any nonzero value travels as true and comes
// back as 1, so 5 is 1 after the call, even when writing.
void SerializeBoolForScript(BitstreamPacker& packer, int32_t& value)
{
    bool bit = value != 0;
    packer.Serialize(bit);
    value = bit ? 1 : 0;
}

void SerializeCharForScript(BitstreamPacker& packer, uint16_t& value)
{
    // Just the low byte travels, and the high byte stays as it was in value. Writing 0x0141 sends
    // 0x41 and leaves 0x0141 in place.
    char byte = char(value & 0xFF);
    packer.Serialize(byte);
    // The uint8_t cast prevents sign extension: where char is signed, byte 0xE9 would otherwise
    // widen to 0xFFE9 and overwrite the high byte.
    value = uint16_t((value & 0xFF00) | uint8_t(byte));
}

void SerializeStringForScript(BitstreamPacker& packer, MonoString*& value)
{
    std::string text = packer.IsWriting() ? MonoStringToCpp(value) : std::string();
    packer.Serialize(text);
    // Writing leaves the script's reference alone. When reading, value may be a slot in the
    // managed heap, so the new string is stored through the write barrier that tells the collector
    // about the reference.
    if (packer.IsReading())
        mono_gc_wbarrier_generic_store(&value, reinterpret_cast<MonoObject*>(MonoStringNew(text)));
}

namespace
{
    PingTime* PingOfScript(MonoObject* ping) { return static_cast<PingTime*>(GetManagedRecordPointer(ping)); }
}

void CreatePingForScript(MonoObject* ping, const std::string& ip)
{
    // One managed ping has one record; a second call must not replace it, or the first could no
    // longer be released.
    if (PingOfScript(ping))
        return;
    PingTime* record = PingTime::Create(ip);
    SetManagedRecordPointer(ping, record);
    GetNetworkManager().QueuePing(*record);
}

void DestroyPingForScript(MonoObject* ping)
{
    if (PingTime* record = PingOfScript(ping))
    {
        // Cleared before the release so that the managed ping does not refer to a record it has
        // given up. A second call finds null and does nothing.
        SetManagedRecordPointer(ping, nullptr);
        // Released rather than deleted, because the same record was also handed to the network
        // manager's queue.
        record->Release();
    }
}

bool PingIsDoneForScript(MonoObject* ping)
{
    PingTime* record = PingOfScript(ping);
    return record && record->GetIsDone();
}

int PingTimeForScript(MonoObject* ping)
{
    PingTime* record = PingOfScript(ping);
    // Without a record the time is -1, while PingIsDoneForScript reports false.
    return record ? record->GetTime() : -1;
}

std::string PingIPForScript(MonoObject* ping)
{
    PingTime* record = PingOfScript(ping);
    return record ? record->GetIP() : std::string();
}
