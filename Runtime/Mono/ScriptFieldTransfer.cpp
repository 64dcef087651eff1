/*
 * Moves the serialized fields of managed script objects through the write, read, reference-remap
 * and type-tree transfers. The first walk of a class sorts its fields into a plan; later walks
 * follow that plan, base classes first, and pick a transfer for each field by its type code, so
 * the kinds agree on fields and order. Nested serializable objects re-enter the same walk one
 * level deeper. Plans are shared between threads under a lock, with a per-thread shortcut checked
 * against a generation counter. Walks hold plain references into the plans, so these may be
 * cleared only while no walk is running.
 */
#include "Runtime/Mono/ScriptFieldTransfer.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptAnimationCurve.h"
#include "Runtime/Mono/ScriptFieldValues.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
    const char* const kScriptFieldTransferFile = "Runtime/Mono/MonoBehaviourSerialization";

    // Static, init-only or not serialized.
    const uint32_t kSkippedFieldAttributes = 0xB0;

    bool HasAttribute(MonoCustomAttrInfo* attributes, int commonClass)
    {
        // Both may be null: the runtime gives no attribute list for an item without attributes,
        // and either null counts as not marked.
        MonoClass* attribute = GetCommonClass(commonClass);
        return attributes != nullptr && attribute != nullptr && mono_custom_attrs_has_attr(attributes, attribute);
    }

    bool IsSerializedField(MonoClass* klass, MonoClassField* field, uint32_t flags, bool serializePrivate)
    {
        if ((flags & kSkippedFieldAttributes) != 0)
            return false;
        // Private (1), assembly (3) and family-or-assembly (5) have the low bit set and family is
        // 4, so public (6) passes, as do 0 and 2. A change here changes which fields are in the
        // stream.
        const uint32_t access = flags & MONO_FIELD_ATTR_FIELD_ACCESS_MASK;
        const bool isPublic = (access & 1) == 0 && access != MONO_FIELD_ATTR_FAMILY;
        if (isPublic || serializePrivate)
            return true;
        // Reached only by non-public fields of a class without the private-variables mark, so the
        // attribute look-up is not paid for the others. The list belongs to the caller and is
        // freed before returning.
        MonoCustomAttrInfo* attributes = mono_custom_attrs_from_field(klass, field);
        const bool marked = HasAttribute(attributes, kCommonSerializeField);
        if (attributes != nullptr)
            mono_custom_attrs_free(attributes);
        return marked;
    }

    // A serialized field of a class with what the walk asks of it, found once.
    struct PlannedField
    {
        MonoClassField* field;
        const char* name;
        // Counted from the start of the managed object, so it is added to the instance pointer as
        // it stands.
        uint32_t offset;
        int typeCode;
        MonoClass* klass; // of a value type or class field
        int classID; // of a class field naming an engine object, else -1
        int enumType; // the underlying type of an enum field, else 0
        ScriptEngineValueType engineValue;
        bool curve;
        bool nested; // of a serializable class of the game's assemblies, walked inline
        ScriptArrayLayout array; // of an array or list field
    };

    // A class's serialized fields in declaration order, and the base class whose fields come first
    // (none at the engine's script base classes). Reading a class's fields and attributes through
    // the runtime costs more than moving the values, and every loaded instance asked again.
    struct FieldPlan
    {
        // Null where the chain ends. MakePlan sets only this one; basePlan stays null until
        // PlanOfLocked fills it in.
        MonoClass* base;
        const FieldPlan* basePlan;
        std::vector<PlannedField> fields;
    };

    // Guards s_Plans. It is not recursive, so code that already holds it calls PlanOfLocked and
    // not PlanOf.
    std::mutex s_PlanLock;
    // The plans are held by pointer, so their addresses stay the same while the map grows;
    // basePlan and each thread's last plan rely on that.
    std::unordered_map<MonoClass*, std::unique_ptr<FieldPlan>> s_Plans;
    // Bumped as the plans go, so that no thread's last plan outlives them.
    std::atomic<uint32_t> s_PlanGeneration { 1 };

    // A level's components are mostly of a few classes in a row: the plan found last on this thread
    // spares them the lock and the look-up.
    struct LastPlan
    {
        MonoClass* klass;
        const FieldPlan* plan;
        uint32_t generation;
    };
    // The counter starts at 1, so the 0 here matches no generation a new thread will meet first.
    thread_local LastPlan t_LastPlan = { nullptr, nullptr, 0 };

    // Covers only the fields klass declares itself; the link to the base class's plan is the
    // caller's to make.
    std::unique_ptr<FieldPlan> MakePlan(MonoClass* klass)
    {
        std::unique_ptr<FieldPlan> plan(new FieldPlan { nullptr, nullptr, {} });
        MonoClass* parent = mono_class_get_parent(klass);
        // A component's chain ends below the engine's script base classes. A plain serializable
        // class goes on up to System.Object, which has no parent.
        if (parent != nullptr && parent != GetCommonClass(kCommonMonoBehaviour) &&
            parent != GetCommonClass(kCommonScriptableObject))
            plan->base = parent;
        // Asked of each class in the chain for its own fields: the mark on a derived class does
        // not bring in the private fields of its base.
        const bool serializePrivate = HasSerializePrivateVariables(klass);
        void* iterator = nullptr;
        // The runtime keeps its place in iterator, which must start null, and returns null after
        // the last field.
        while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
        {
            if (!IsSerializedField(klass, field, mono_field_get_flags(field), serializePrivate))
                continue;
            MonoType* type = mono_field_get_type(field);
            const int code = mono_type_get_type(type);
            // Stays null for the other type codes, so the look-ups below test the code before they
            // use it.
            MonoClass* fieldClass =
                code == MONO_TYPE_VALUETYPE || code == MONO_TYPE_CLASS ? mono_class_from_mono_type(type) : nullptr;
            const ScriptArrayLayout array = code == MONO_TYPE_GENERICINST || code == MONO_TYPE_SZARRAY
                                                ? FindScriptArrayLayout(field, type)
                                                : ScriptArrayLayout();
            const int classID = code == MONO_TYPE_CLASS ? ClassIDForManagedClass(fieldClass) : -1;
            // An enum field reports itself as a value type; its underlying type decides how many
            // bytes it moves. 0 is no field's type code, so it can stand for "not an enum".
            const int enumType = code == MONO_TYPE_VALUETYPE && mono_class_is_enum(fieldClass)
                                     ? mono_type_get_type(mono_class_enum_basetype(fieldClass))
                                     : 0;
            // A single field may be a Bounds, hence true; arrays have no such form.
            const ScriptEngineValueType engineValue =
                code == MONO_TYPE_VALUETYPE ? FindEngineValueType(fieldClass, true) : kNoEngineValue;
            const bool curve = code == MONO_TYPE_CLASS && fieldClass == GetCommonClass(kCommonAnimationCurve);
            const bool nested = code == MONO_TYPE_CLASS && IsNestedScriptClass(fieldClass);
            // Filled by position, so the order must follow the members of PlannedField. Swapping
            // two of the same type, such as classID and enumType, would still compile.
            plan->fields.push_back({ field, mono_field_get_name(field), mono_field_get_offset(field), code, fieldClass,
                                     classID, enumType, engineValue, curve, nested, array });
        }
        return plan;
    }

    // With the base classes' plans, under the lock.
    const FieldPlan& PlanOfLocked(MonoClass* klass)
    {
        // The recursion below may add base classes to the map while this reference is in use. That
        // is allowed: an unordered_map may rehash on insertion, but references to its elements
        // stay valid.
        std::unique_ptr<FieldPlan>& plan = s_Plans[klass];
        if (plan == nullptr)
        {
            plan = MakePlan(klass);
            if (plan->base != nullptr)
                plan->basePlan = &PlanOfLocked(plan->base);
        }
        return *plan;
    }

    // Plans live until the classes go with their assemblies.
    const FieldPlan& PlanOf(MonoClass* klass)
    {
        // Read before the lock is taken. If the plans are cleared in between, say from generation
        // 1 to 2, the new plan is remembered under 1 and the next call merely misses and looks it
        // up again; a stale plan is never taken for a current one.
        const uint32_t generation = s_PlanGeneration.load(std::memory_order_acquire);
        LastPlan& last = t_LastPlan;
        if (last.klass == klass && last.generation == generation)
            return *last.plan;
        std::lock_guard<std::mutex> lock(s_PlanLock);
        const FieldPlan& plan = PlanOfLocked(klass);
        last = { klass, &plan, generation };
        return plan;
    }

    // The field is left out of the transfer altogether; only the log tells of it.
    void LogUnsupportedEnum(MonoClassField* field)
    {
        LogStringToConsole(std::string("Unsupported enum type: ") + mono_field_get_name(field), 0,
                           kScriptFieldTransferFile, __LINE__, kLogError);
    }

    // Remapping passes strings by, as they hold no object references. Only a type tree may come
    // here without an instance.
    template<class TransferFunction>
    void TransferStringField(MonoObject* instance, const PlannedField& planned, TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        {
            std::string text;
            MonoString* managed =
                instance != nullptr ? ReferenceAtOffset<MonoString>(instance, planned.offset) : nullptr;
            if constexpr (TransferFunction::IsReading())
            {
                // Most stored texts are the constructor's own, which can stay: strings never change.
                const std::string_view stored = transfer.ReadStringInPlace(text);
                // For a field of reference type the runtime takes the object itself, not the
                // address of a variable holding it, and does the collector's write barrier.
                if (!MonoStringEqualsAscii(managed, stored))
                    mono_field_set_value(instance, planned.field, MonoStringNew(stored.data(), stored.size()));
            }
            else
            {
                text = MonoStringToCpp(managed);
                transfer.Transfer(text, planned.name, kScriptFieldMetaFlags);
            }
        }
    }

    // Turns the held object into an instance ID, lets the transfer write, read or remap the ID,
    // and turns it back into an object where the result has to be stored.
    template<class TransferFunction>
    void TransferReferenceField(MonoObject* instance, const PlannedField& planned, TransferFunction& transfer)
    {
        // Stays null on a read, so the ID starts at 0 and the old object is not looked up for
        // nothing.
        MonoObject* managed = nullptr;
        if (instance != nullptr && !TransferFunction::IsReading())
            managed = ReferenceAtOffset<MonoObject>(instance, planned.offset);
        int instanceID = ScriptReferenceFromManaged(managed);
        // Only a type tree shows the reference's type name.
        TransferScriptReference(instanceID, planned.name,
                                TransferFunction::IsTypeTreeTransfer() ? ScriptReferenceTypeName(planned.klass)
                                                                       : std::string(),
                                transfer);
        bool store = TransferFunction::IsReading();
        // A remap pass changes the field only if it is meant to write its new IDs back; otherwise
        // it just visits them.
        if constexpr (TransferFunction::IsRemapPPtrTransfer())
            store = transfer.IsWriteBack();
        // From here on the instance is dereferenced, so a read or a write-back must have one.
        if (!store)
            return;
        // An empty reference over an empty field, as most unset ones are, stores nothing.
        MonoObject* resolved = instanceID != 0 ? ScriptReferenceToManaged(instanceID, planned.klass) : nullptr;
        // A stored 0 over a held object still clears the field, as does an ID whose object is
        // missing or of the wrong class. The barrier is needed because a plain store would hide
        // the new reference from a generational collector.
        void* address = reinterpret_cast<char*>(instance) + planned.offset;
        if (resolved != nullptr || ReferenceAtOffset<MonoObject>(instance, planned.offset) != nullptr)
            mono_gc_wbarrier_set_field(instance, address, resolved);
    }

    // Without an instance (a type tree of the class alone) a curve of no keys stands in.
    template<class TransferFunction>
    void TransferCurveField(MonoObject* instance, MonoClassField* field, const char* name, TransferFunction& transfer)
    {
        AnimationCurveFloat standIn;
        AnimationCurveFloat* curve = GetOrCreateAnimationCurve(field, instance);
        transfer.Transfer(curve != nullptr ? *curve : standIn, name, kScriptFieldMetaFlags);
    }

    // Walks the object inline. The stream has no mark for null, so an empty field first gets a
    // default object, on a write too, and every transfer meets the same fields.
    template<class TransferFunction>
    void TransferNestedField(const ScriptTransferFrame& frame, MonoClassField* field, MonoClass* klass,
                             const char* name, TransferFunction& transfer)
    {
        MonoObject* nested = nullptr;
        mono_field_get_value(frame.instance, field, &nested);
        if (nested == nullptr)
        {
            nested = CreateDefaultScriptObject(klass);
            mono_field_set_value(frame.instance, field, nested);
        }
        // The inner walk starts from the declared class of the field, not the object's actual one,
        // so fields added by a derived class are not stored.
        const ScriptTransferFrame inner = { nested, klass, frame.depth + 1 };
        if constexpr (TransferFunction::IsTypeTreeTransfer())
        {
            // The node gives the nested fields a parent in the tree. Plain streams have no such
            // frame: the inner fields simply follow one another.
            transfer.BeginTransfer(name, mono_class_get_name(klass), nullptr, kScriptFieldMetaFlags);
            TransferScriptFields(inner, transfer);
            transfer.EndTransfer();
        }
        else if constexpr (TransferFunction::IsRemapPPtrTransfer())
        {
            transfer.PushMetaFlag(kScriptFieldMetaFlags);
            TransferScriptFields(inner, transfer);
            transfer.PopMetaFlag();
        }
        else
            TransferScriptFields(inner, transfer);
    }

    // False when the walk of this class stops at the nesting limit.
    template<class TransferFunction>
    bool TransferField(const ScriptTransferFrame& frame, const PlannedField& planned, TransferFunction& transfer)
    {
        MonoClassField* field = planned.field;
        const char* name = planned.name;
        MonoObject* instance = frame.instance;
        // Null without an instance; the value transfers then describe a zeroed value and do not
        // touch memory, as long as they are not reading.
        void* address = instance != nullptr ? reinterpret_cast<char*>(instance) + planned.offset : nullptr;
        switch (planned.typeCode)
        {
        // A boolean or byte is padded to 4 bytes in the stream: a bool followed by an int takes 1
        // + 3 + 4 = 8 bytes.
        case MONO_TYPE_BOOLEAN: TransferByteValue(address, name, kScriptToggleMetaFlags, true, transfer); break;
        case MONO_TYPE_U1: TransferByteValue(address, name, kScriptToggleMetaFlags, false, transfer); break;
        case MONO_TYPE_I4: TransferPlainValue<int32_t>(address, name, kScriptFieldMetaFlags, transfer); break;
        case MONO_TYPE_R4: TransferPlainValue<float>(address, name, kScriptFieldMetaFlags, transfer); break;
        case MONO_TYPE_R8: TransferPlainValue<double>(address, name, kScriptFieldMetaFlags, transfer); break;
        case MONO_TYPE_STRING: TransferStringField(instance, planned, transfer); break;
        case MONO_TYPE_VALUETYPE: {
            // The lambda's argument serves only to name the engine type; its value is not used.
            if (WithEngineValueType(planned.engineValue, [&](auto engineValue) {
                    TransferPlainValue<decltype(engineValue)>(address, name, kScriptFieldMetaFlags, transfer);
                }))
                break;
            // Other structs have neither an engine form nor an underlying type and are not stored.
            if (planned.enumType == 0)
                break;
            if (planned.enumType == MONO_TYPE_U1)
                TransferByteValue(address, name, kScriptFieldMetaFlags, false, transfer);
            else if (planned.enumType == MONO_TYPE_I4)
                TransferPlainValue<int32_t>(address, name, kScriptFieldMetaFlags, transfer);
            else
                LogUnsupportedEnum(field);
            break;
        }
        case MONO_TYPE_CLASS: {
            // The order of the tests matters. References and curves are handled at any depth. A
            // field of the class being walked, like a Node inside Node, is skipped, since filling
            // its null would go on without end. Longer cycles, A in B in A, end at the depth
            // limit: with a limit of 7, fields at depth 7 still open an object at depth 8, and
            // there the first other class field ends the walk of that class.
            MonoClass* klass = planned.klass;
            if (planned.classID != -1)
                TransferReferenceField(instance, planned, transfer);
            else if (planned.curve)
                TransferCurveField(instance, field, name, transfer);
            else if (klass == frame.scriptClass)
                break;
            else if (frame.depth > kMaxScriptNestingDepth)
                return false;
            else if (planned.nested)
                TransferNestedField(frame, field, klass, name, transfer);
            break;
        }
        case MONO_TYPE_GENERICINST:
        case MONO_TYPE_SZARRAY: TransferScriptArrayField(field, planned.array, frame, transfer); break;
        // Other type codes, such as 64-bit integers, are skipped by every transfer kind alike.
        default: break;
        }
        // Also true for a skipped field: the fields after it are still walked.
        return true;
    }
}

bool HasSerializePrivateVariables(MonoClass* klass)
{
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_class(klass);
    const bool marked = HasAttribute(attributes, kCommonSerializePrivateVariables);
    if (attributes != nullptr)
        mono_custom_attrs_free(attributes);
    return marked;
}

bool IsNestedScriptClass(MonoClass* klass)
{
    // Serializable alone is not enough: the core library marks many of its own classes so, and
    // they are refused below along with those of assemblies the manager does not list.
    if ((mono_class_get_flags(klass) & MONO_TYPE_ATTR_SERIALIZABLE) == 0)
        return false;
    MonoImage* image = mono_class_get_image(klass);
    MonoManager* manager = GetMonoManagerPtr();
    return image != mono_get_corlib() && manager != nullptr && manager->GetAssemblyIndex(image) != -1;
}

MonoObject* CreateDefaultScriptObject(MonoClass* klass)
{
    // This only allocates zeroed memory. Without a parameterless constructor the fields stay zero,
    // and after a throwing one the object is returned with whatever was set by then.
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    if (MonoMethod* constructor = mono_class_get_method_from_name(klass, ".ctor", 0))
    {
        MonoObject* exception = nullptr;
        mono_runtime_invoke(constructor, object, nullptr, &exception);
        if (exception != nullptr)
            LogMonoException(exception);
    }
    return object;
}

MonoObject* ScriptReferenceToManaged(int instanceID, MonoClass* declared)
{
    Object* object = DereferenceInstanceID<Object>(instanceID);
    // A script component loaded with this one may not have made its instance yet.
    MonoBehaviour* behaviour = dynamic_object_cast<MonoBehaviour>(object);
    // Has to come before the managed object is asked for below, so that the reference finds the
    // instance made here.
    if (behaviour != nullptr && behaviour->GetCachedScriptingObject() == 0 && behaviour->GetScript() != nullptr)
        behaviour->RebuildMonoInstance(nullptr);
    MonoObject* managed = object != nullptr ? NativeObjectToManaged(object) : nullptr;
    // Most references name an object of the declared class itself, which needs no walk of its bases;
    // an engine object's wrapper is of its class's managed class (or of one derived from it), which
    // needs no question to the runtime.
    if (managed == nullptr || (behaviour == nullptr && GetClassForClassID(object->GetClassID()) == declared) ||
        mono_object_get_class(managed) == declared || mono_object_isinst(managed, declared) != nullptr)
        return managed;
    LogStringToConsole(std::string("A reference to an object of class ") +
                           mono_class_get_name(mono_object_get_class(managed)) + " is stored for a field of class " +
                           mono_class_get_name(declared) + "; the field stays empty.",
                       0, kScriptFieldTransferFile, __LINE__, kLogWarning, instanceID);
    // The caller stores this null, so an object the field held before is dropped too.
    return nullptr;
}

// 0 is the ID of no object, and reading it back gives null again.
int ScriptReferenceFromManaged(MonoObject* managed) { return managed != nullptr ? GetManagedInstanceID(managed) : 0; }

std::string ScriptReferenceTypeName(MonoClass* klass)
{
    // A field of class Light gives "PPtr<$Light>".
    return std::string("PPtr<$") + mono_class_get_name(klass) + ">";
}

namespace
{
    // The base classes' fields first.
    template<class TransferFunction>
    void TransferPlannedFields(const FieldPlan& plan, const ScriptTransferFrame& frame, TransferFunction& transfer)
    {
        if (plan.basePlan != nullptr)
        {
            // Same object and same depth, since inheritance is not nesting. Only the class
            // changes, so that the check for a field of its own class compares with the class that
            // declares the field.
            ScriptTransferFrame base = frame;
            base.scriptClass = plan.base;
            TransferPlannedFields(*plan.basePlan, base, transfer);
        }
        // The nesting limit ends the fields of this class only; a derived class's walk goes on
        // after its base's has stopped.
        for (const PlannedField& field : plan.fields)
            if (!TransferField(frame, field, transfer))
                return;
    }
}

template<class TransferFunction>
void TransferScriptFields(const ScriptTransferFrame& frame, TransferFunction& transfer)
{
    TransferPlannedFields(PlanOf(frame.scriptClass), frame, transfer);
}

template<class TransferFunction>
void TransferScriptInstance(TransferFunction& transfer, MonoObject* instance, MonoClass* klass)
{
    TransferScriptFields(ScriptTransferFrame { instance, klass, 0 }, transfer);
}

void ClearScriptFieldPlans()
{
    std::lock_guard<std::mutex> lock(s_PlanLock);
    // Frees the plans that every thread's last plan may point to; the new generation below keeps
    // those pointers from being used again.
    s_Plans.clear();
    s_PlanGeneration.fetch_add(1, std::memory_order_release);
}

#define INSTANTIATE_SCRIPT_FIELD_TRANSFER(TRANSFER)                                      \
    template void TransferScriptFields<TRANSFER>(const ScriptTransferFrame&, TRANSFER&); \
    template void TransferScriptInstance<TRANSFER>(TRANSFER&, MonoObject*, MonoClass*);
// The template bodies are in this source file, so other files can link only with the transfer
// types listed here; a new type needs its own line.
INSTANTIATE_SCRIPT_FIELD_TRANSFER(BinaryWriteTransfer)
INSTANTIATE_SCRIPT_FIELD_TRANSFER(BinaryReadTransfer)
INSTANTIATE_SCRIPT_FIELD_TRANSFER(PPtrRemapTransfer)
INSTANTIATE_SCRIPT_FIELD_TRANSFER(TypeTreeTransfer)
