#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/ScriptFieldValues.h"
#include <cstdint>
#include <cstring>
#include <string>

typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;
typedef struct _MonoClassField MonoClassField;
typedef struct _MonoType MonoType;
typedef struct MonoVTable MonoVTable;

// The fields of a script object through the engine's four transfer kinds: the same walk for all of
// them, so the writer, the reader, the reference remapping and the type tree always agree on which
// fields exist and in which order. Values are moved straight at the field's offset in the managed
// object; references travel as the engine's object references; nested serializable classes of the
// game's assemblies are walked inline.

// Every script field carries this meta flag; booleans and bytes add the toggle flag.
const uint32_t kScriptFieldMetaFlags = 0x800;
const uint32_t kScriptToggleMetaFlags = 0x900;
// Nested objects deeper than this end the walk of their class.
const int kMaxScriptNestingDepth = 7;

struct ScriptTransferFrame
{
    MonoObject* instance; // an unconstructed stand-in while describing array elements in a type tree
    MonoClass* scriptClass;
    int depth;
};

// The fields of the script instance of class klass and of its bases below the engine's script base
// classes.
template<class TransferFunction>
void TransferScriptInstance(TransferFunction& transfer, MonoObject* instance, MonoClass* klass);

template<class TransferFunction>
void TransferScriptFields(const ScriptTransferFrame& frame, TransferFunction& transfer);

// What the elements of a field of array type are, found with its layout.
enum ScriptArrayElements
{
    kArrayNotStored,
    kArrayInt32,
    kArrayFloat,
    kArrayByte,
    kArrayBoolean,
    kArrayString,
    kArrayEngineValue,
    kArrayReference,
    kArrayNested,
    kArrayUnsupportedEnum
};

// Where the elements of a field of array type live: a one-dimensional array in the field, or the
// element array and count of the core library's List`1 (listClass set), with what a load needs of
// them found once per class: a load then asks the runtime no names or classes.
struct ScriptArrayLayout
{
    const char* name = nullptr; // of the field
    uint32_t fieldOffset = 0; // of the field in its owner
    MonoClass* listClass = nullptr;
    MonoClassField* items = nullptr;
    uint32_t itemsOffset = 0;
    uint32_t sizeOffset = 0;
    MonoClass* elementClass = nullptr;
    MonoVTable* arrayVTable = nullptr; // of the element array class, to make arrays of it
    int32_t elementSize = 0;
    ScriptArrayElements elements = kArrayNotStored;
    ScriptEngineValueType engineValue = kNoEngineValue;
};
ScriptArrayLayout FindScriptArrayLayout(MonoClassField* field, MonoType* type);

// A field of array type; owner is the frame's instance.
template<class TransferFunction>
void TransferScriptArrayField(MonoClassField* field, const ScriptArrayLayout& layout, const ScriptTransferFrame& frame,
                              TransferFunction& transfer);

// The object a reference field holds, read at the field's offset in owner: the runtime's own read
// changes the thread's collector state twice for every field.
template<class Managed>
Managed* ReferenceAtOffset(MonoObject* owner, uint32_t offset)
{
    Managed* value;
    std::memcpy(static_cast<void*>(&value), reinterpret_cast<const char*>(owner) + offset, sizeof(value));
    return value;
}

bool HasSerializePrivateVariables(MonoClass* klass);
// Forgets what was found of each class's fields; called when the classes go with their assemblies.
void ClearScriptFieldPlans();
// A class the scripts define and mark serializable, walked inline rather than referenced.
bool IsNestedScriptClass(MonoClass* klass);
// A new object of the class with its parameterless constructor run; a thrown exception is logged.
MonoObject* CreateDefaultScriptObject(MonoClass* klass);
// The managed object of a stored reference, null for 0, for an object that cannot be found and for one
// that is not of the declared class (logged: the field would hold an object of another type).
MonoObject* ScriptReferenceToManaged(int instanceID, MonoClass* declared);
int ScriptReferenceFromManaged(MonoObject* managed);
// "PPtr<$" + the class name + ">".
std::string ScriptReferenceTypeName(MonoClass* klass);

// One reference: a node of the composed type in type trees, the 0x800 meta flag for the remapping
// functor, the engine's (file ID, path ID) or instance ID in streams.
template<class TransferFunction>
void TransferScriptReference(int& instanceID, const char* name, const std::string& typeName, TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        transfer.BeginTransfer(name, typeName, nullptr, kScriptFieldMetaFlags);
        TransferPPtrInstanceID(instanceID, transfer);
        transfer.EndTransfer();
    }
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.PushMetaFlag(kScriptFieldMetaFlags);
        TransferPPtrInstanceID(instanceID, transfer);
        transfer.PopMetaFlag();
    }
    else
        TransferPPtrInstanceID(instanceID, transfer);
}
