/*
 * Transfers script fields that hold arrays or List`1 objects between managed memory and the
 * engine's serialization. FindScriptArrayLayout classifies a field's elements beforehand;
 * TransferScriptArrayField then locates the array and DispatchArray picks the path for the element
 * kind. Plain values are copied as bytes, strings are converted, references travel as instance
 * IDs, and nested classes go through TransferScriptFields one level deeper. A list made for an
 * empty field reaches its owner only when the dispatch succeeds.
 */
#include "Runtime/Mono/ScriptFieldTransfer.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptFieldValues.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <vector>

namespace
{
    const char* const kScriptArrayTransferFile = "Runtime/Mono/MonoBehaviourSerialization_Array";

    // Where the elements of an array field live: a plain array in the owner's field, or the element
    // array of a List`1 together with the list's count.
    struct ScriptArrayField
    {
        // For a list this is the List`1 object, not the script instance, and field is then the
        // list's _items.
        MonoObject* owner;
        MonoClassField* field;
        uint32_t offset; // of the field in owner
        const ScriptArrayLayout* layout;
        int32_t* count; // null for a plain array

        // Read from the owner at each call, so after Store it gives the new array.
        MonoArray* Array() const { return ReferenceAtOffset<MonoArray>(owner, offset); }
        // The live elements: the list count, the array's length, 0 for none.
        int32_t Count() const
        {
            MonoArray* array = Array();
            if (array == nullptr)
                return 0;
            // A list's element array is often longer than the list: 8 slots with a _size of 5
            // count as 5.
            return count != nullptr ? *count : int32_t(mono_array_length(array));
        }
        char* Elements(MonoArray* array) const { return mono_array_addr_with_size(array, layout->elementSize, 0); }
        void Store(MonoArray* array, int32_t length) const
        {
            // The setter tells the collector about the new reference; a reused array is already in
            // place and needs no store.
            if (array != Array())
                mono_field_set_value(owner, field, array);
            // The pointer leads into the list object, so this updates its _size.
            if (count != nullptr)
                *count = length;
        }
        MonoArray* NewArray(int32_t length) const
        {
            return mono_array_new_specific(layout->arrayVTable, uintptr_t(length));
        }
        // A list's own element array when it has room for length elements, its tail cleared; a plain
        // array may be shared with other objects and is never written over.
        MonoArray* ReusableArray(int32_t length) const
        {
            MonoArray* array = count != nullptr ? Array() : nullptr;
            // A list array of 8 slots serves for 5 elements, but for 9 the caller has to allocate.
            if (array == nullptr || int32_t(mono_array_length(array)) < length)
                return nullptr;
            // Old elements must not linger behind the new count. With 8 slots of 4 bytes and a
            // length of 5, the 12 bytes from offset 20 are cleared.
            std::memset(Elements(array) + size_t(length) * size_t(layout->elementSize), 0,
                        (mono_array_length(array) - uintptr_t(length)) * size_t(layout->elementSize));
            return array;
        }
    };

    bool IsCoreList(MonoClass* klass)
    {
        // The image is compared too, so a script's own class of that name does not count as a
        // list.
        return mono_class_get_image(klass) == mono_get_corlib() && std::string(mono_class_get_name(klass)) == "List`1";
    }

    MonoClass* ElementClassOfArrayField(MonoClassField* field)
    {
        // Serves array fields and a list's _items alike, as both are declared as arrays: string[]
        // gives string.
        return mono_class_get_element_class(mono_class_from_mono_type(mono_field_get_type(field)));
    }

    // The field's array, or the list's with its list made when missing (made: the new list, for the
    // caller to store); false for a field whose layout holds no array.
    bool ResolveArrayField(MonoClassField* field, const ScriptArrayLayout& layout, MonoObject* owner,
                           ScriptArrayField& resolved, MonoObject*& made)
    {
        // Stays null unless a list is made below, so the caller can tell a new list from one the
        // field already held.
        made = nullptr;
        if (layout.elements == kArrayNotStored)
            return false;
        if (layout.listClass == nullptr)
        {
            resolved = { owner, field, layout.fieldOffset, &layout, nullptr };
            return true;
        }
        MonoObject* list = ReferenceAtOffset<MonoObject>(owner, layout.fieldOffset);
        if (list == nullptr)
            list = made = CreateDefaultScriptObject(layout.listClass);
        // The list becomes the owner, with _items as the array field and the address of its _size
        // as the count. That address points inside a managed object, so it holds only while the
        // list stays in place; use the result within the transfer and don't keep it.
        resolved = { list, layout.items, layout.itemsOffset, &layout,
                     reinterpret_cast<int32_t*>(reinterpret_cast<char*>(list) + layout.sizeOffset) };
        return true;
    }

    // Values, strings and enums go through an engine vector, whose stream and type tree are the
    // engine's own.
    template<class Engine, class TransferFunction>
    void TransferValueArray(const ScriptArrayField& array, const char* name, uint32_t metaFlags, bool isBoolean,
                            TransferFunction& transfer)
    {
        // A remap pass deals with object references alone, and plain values contain none.
        if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        {
            // Elements are copied as raw bytes, so the managed and engine sizes must agree;
            // otherwise the field is left out.
            if (array.layout->elementSize != int32_t(sizeof(Engine)))
                return;
            if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer> && std::is_arithmetic_v<Engine>)
            {
                // Scalars go straight into the managed elements.
                char* elements = nullptr;
                // The callback receives the element count and returns the memory to fill: a list's
                // own array where it has room, else a new one. This saves the detour through a
                // vector.
                const int32_t count = transfer.template TransferScalarArray<Engine>([&](int32_t length) -> void* {
                    MonoArray* target = array.ReusableArray(length);
                    if (target == nullptr)
                        target = array.NewArray(length);
                    // Without an array the field keeps its old value.
                    if (target == nullptr)
                        return nullptr;
                    array.Store(target, length);
                    elements = array.Elements(target);
                    return elements;
                });
                // A stored byte can hold any number, while a managed Boolean is 0 or 1: a 5
                // becomes 1.
                if (isBoolean)
                    for (int32_t i = 0; i < count; ++i)
                        elements[i] = elements[i] != 0;
                return;
            }
            std::vector<Engine> values;
            if constexpr (!TransferFunction::IsReading())
            {
                const int32_t count = array.Count();
                // Only live elements are copied, so a list's spare slots never reach the stream.
                values.resize(size_t(count));
                if (count > 0)
                    std::memcpy(static_cast<void*>(values.data()), array.Elements(array.Array()),
                                size_t(count) * sizeof(Engine));
            }
            transfer.Transfer(values, name, metaFlags);
            if constexpr (TransferFunction::IsReading())
            {
                // The old array is not written over, as other objects may share it. A list read
                // this way also gets a new element array, exactly as long as its count.
                MonoArray* fresh = array.NewArray(int32_t(values.size()));
                if (!values.empty())
                    std::memcpy(array.Elements(fresh), static_cast<const void*>(values.data()),
                                values.size() * sizeof(Engine));
                if (isBoolean)
                    for (size_t i = 0; i < values.size(); ++i)
                        array.Elements(fresh)[i] = array.Elements(fresh)[i] != 0;
                array.Store(fresh, int32_t(values.size()));
            }
        }
    }

    template<class TransferFunction>
    void TransferStringArray(const ScriptArrayField& array, const char* name, TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        {
            std::vector<std::string> values;
            if constexpr (!TransferFunction::IsReading())
            {
                MonoArray* managed = array.Array();
                // A null array counts 0, so the loop never touches it and the field is written as
                // an empty array.
                for (int32_t i = 0; i < array.Count(); ++i)
                    values.push_back(MonoStringToCpp(mono_array_get(managed, MonoString*, i)));
            }
            transfer.Transfer(values, name, kScriptFieldMetaFlags);
            if constexpr (TransferFunction::IsReading())
            {
                MonoArray* fresh = array.NewArray(int32_t(values.size()));
                // References are stored through mono_array_setref because the collector has to
                // learn of them; a plain memory copy would bypass it.
                for (size_t i = 0; i < values.size(); ++i)
                    mono_array_setref(fresh, uintptr_t(i), MonoStringNew(values[i]));
                array.Store(fresh, int32_t(values.size()));
            }
        }
    }

    // The count of a container written by hand; a count the stream cannot hold reads as 0.
    template<class TransferFunction>
    int32_t TransferCount(int32_t count, size_t minimumElementSize, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsReading())
            return transfer.ReadContainerCount(count, minimumElementSize) ? count : 0;
        else
        {
            transfer.Transfer(count, "size");
            return count;
        }
    }

    template<class TransferFunction>
    void TransferReferenceArray(const ScriptArrayField& array, const char* name, TransferFunction& transfer)
    {
        const std::string typeName = ScriptReferenceTypeName(array.layout->elementClass);
        if constexpr (TransferFunction::IsTypeTreeTransfer())
        {
            // These nodes are built by hand, since references do not pass through an engine vector
            // that would describe itself.
            transfer.BeginTransfer(name, "vector", nullptr, kScriptFieldMetaFlags);
            transfer.BeginArrayTransfer("Array", "Array", 0);
            // One element with ID 0 is enough to describe the type; the array's contents are not
            // looked at.
            int instanceID = 0;
            TransferScriptReference(instanceID, "data", typeName, transfer);
            transfer.EndArrayTransfer();
            transfer.EndTransfer();
            return;
        }
        else
        {
            std::vector<int> instanceIDs;
            if constexpr (!TransferFunction::IsReading())
            {
                MonoArray* managed = array.Array();
                for (int32_t i = 0; i < array.Count(); ++i)
                    instanceIDs.push_back(ScriptReferenceFromManaged(mono_array_get(managed, MonoObject*, i)));
            }
            if constexpr (TransferFunction::IsRemapPPtrTransfer())
            {
                // The transfer takes each ID by reference and may replace it; the managed array
                // still holds the old objects until the write-back below.
                for (int& instanceID : instanceIDs)
                    TransferScriptReference(instanceID, "data", typeName, transfer);
                // A pass without write-back only visits the references.
                if (!transfer.IsWriteBack())
                    return;
                // The IDs were gathered from this same array, so they fit and are written back in
                // place, which keeps the array's identity for others that share it. A null array
                // becomes an empty one.
                MonoArray* kept = array.Array();
                if (kept == nullptr)
                    kept = array.NewArray(0);
                for (size_t i = 0; i < instanceIDs.size(); ++i)
                    mono_array_setref(kept, uintptr_t(i),
                                      ScriptReferenceToManaged(instanceIDs[i], array.layout->elementClass));
                array.Store(kept, int32_t(instanceIDs.size()));
            }
            else
            {
                // A reference takes two 32-bit numbers.
                instanceIDs.resize(size_t(TransferCount(int32_t(instanceIDs.size()), 8, transfer)));
                // When reading, the resize has left zeros that are filled here; when writing, the
                // size has not changed and the gathered IDs go out.
                for (int& instanceID : instanceIDs)
                    TransferScriptReference(instanceID, "data", typeName, transfer);
                if constexpr (TransferFunction::IsReading())
                {
                    MonoArray* fresh = array.NewArray(int32_t(instanceIDs.size()));
                    for (size_t i = 0; i < instanceIDs.size(); ++i)
                        mono_array_setref(fresh, uintptr_t(i),
                                          ScriptReferenceToManaged(instanceIDs[i], array.layout->elementClass));
                    array.Store(fresh, int32_t(instanceIDs.size()));
                }
            }
        }
    }

    // The element at index, made and stored first when the slot is empty.
    MonoObject* GetScriptArrayElement(MonoArray* managed, int32_t index, MonoClass* elementClass)
    {
        MonoObject* element = mono_array_get(managed, MonoObject*, index);
        if (element == nullptr)
        {
            // No marker for null is written, so an empty slot gets a default object in every pass
            // that visits the elements, writing included, and the object stays in the script's
            // array.
            element = CreateDefaultScriptObject(elementClass);
            mono_array_setref(managed, uintptr_t(index), element);
        }
        return element;
    }

    template<class TransferFunction>
    void TransferNestedArray(const ScriptArrayField& array, const char* name, const ScriptTransferFrame& frame,
                             TransferFunction& transfer)
    {
        MonoClass* elementClass = array.layout->elementClass;
        if constexpr (TransferFunction::IsTypeTreeTransfer())
        {
            transfer.BeginTransfer(name, mono_class_get_name(elementClass), nullptr, kScriptFieldMetaFlags);
            transfer.BeginArrayTransfer("Array", "Array", 0);
            transfer.BeginTransfer("data", "Generic Mono", nullptr, 0);
            // mono_object_new allocates a zeroed object without running a constructor, which will
            // do for an object that only lends its fields to the description.
            MonoObject* standIn = mono_object_new(mono_domain_get(), elementClass);
            TransferScriptFields({ standIn, elementClass, frame.depth + 1 }, transfer);
            transfer.EndTransfer();
            transfer.EndArrayTransfer();
            transfer.EndTransfer();
        }
        else
        {
            MonoArray* managed = array.Array();
            int32_t count = array.Count();
            // An element may write no bytes at all; the stream bounds the count at one byte each.
            count = TransferCount(count, 1, transfer);
            if constexpr (TransferFunction::IsReading())
            {
                // An array of exactly the right length is kept together with its element objects,
                // which are then read in place. Any other length gives a new array, even for a
                // list with room to spare: 8 slots for 5 elements are replaced by 5.
                if (managed == nullptr || int32_t(mono_array_length(managed)) != count)
                    managed = array.NewArray(count);
                // Stored before the elements are made, so they hang from the owner as soon as they
                // are put in their slots.
                array.Store(managed, count);
            }
            else if (managed == nullptr)
                return;
            // The flags apply to what is found inside all the elements, so the push must be
            // matched by the pop after the loop.
            if constexpr (TransferFunction::IsRemapPPtrTransfer())
                transfer.PushMetaFlag(kScriptFieldMetaFlags);
            for (int32_t i = 0; i < count; ++i)
                TransferScriptFields({ GetScriptArrayElement(managed, i, elementClass), elementClass, frame.depth + 1 },
                                     transfer);
            if constexpr (TransferFunction::IsRemapPPtrTransfer())
                transfer.PopMetaFlag();
        }
    }

    template<class TransferFunction>
    bool DispatchArray(const ScriptArrayField& array, const char* name, const ScriptTransferFrame& frame,
                       MonoClassField* field, TransferFunction& transfer)
    {
        // A false result tells the caller not to store a list it has just made.
        switch (array.layout->elements)
        {
        case kArrayInt32: TransferValueArray<int32_t>(array, name, kScriptFieldMetaFlags, false, transfer); break;
        case kArrayFloat: TransferValueArray<float>(array, name, kScriptFieldMetaFlags, false, transfer); break;
        case kArrayByte: TransferValueArray<uint8_t>(array, name, kScriptFieldMetaFlags, false, transfer); break;
        case kArrayBoolean: TransferValueArray<uint8_t>(array, name, kScriptToggleMetaFlags, true, transfer); break;
        case kArrayString: TransferStringArray(array, name, transfer); break;
        case kArrayEngineValue:
            // The lambda's argument serves only for its type, which selects the vector's element
            // type.
            WithEngineValueType(array.layout->engineValue, [&](auto engineValue) {
                TransferValueArray<decltype(engineValue)>(array, name, kScriptFieldMetaFlags, false, transfer);
            });
            break;
        case kArrayReference: TransferReferenceArray(array, name, transfer); break;
        case kArrayNested:
            // Ends the descent for a class that holds an array of its own class. The type tree
            // pass describes one element even for an empty array, so without this limit it would
            // never finish.
            if (frame.depth > kMaxScriptNestingDepth)
                return false;
            TransferNestedArray(array, name, frame, transfer);
            break;
        case kArrayUnsupportedEnum:
            // Logged at each transfer of such a field, not once when the layout is found.
            LogStringToConsole(std::string("Unsupported enum type: ") + mono_field_get_name(field), 0,
                               kScriptArrayTransferFile, __LINE__, kLogError);
            return false;
        case kArrayNotStored: return false;
        }
        return true;
    }

    // The elements' kind, tried in the order a stored class has always been matched.
    void ClassifyElements(ScriptArrayLayout& layout)
    {
        MonoClass* elementClass = layout.elementClass;
        // An enum reports the code of a value type rather than that of its base, so enums pass the
        // number tests and reach their own branch.
        const int code = mono_type_get_type(mono_class_get_type(elementClass));
        layout.engineValue = FindEngineValueType(elementClass, false);
        if (code == MONO_TYPE_I4)
            layout.elements = kArrayInt32;
        else if (code == MONO_TYPE_R4)
            layout.elements = kArrayFloat;
        else if (code == MONO_TYPE_U1)
            layout.elements = kArrayByte;
        else if (code == MONO_TYPE_STRING)
            layout.elements = kArrayString;
        else if (layout.engineValue != kNoEngineValue)
            layout.elements = kArrayEngineValue;
        else if (code == MONO_TYPE_BOOLEAN)
            layout.elements = kArrayBoolean;
        else if (mono_class_is_enum(elementClass))
        {
            // An enum based on byte is stored as bytes and one based on int as 32-bit numbers; one
            // based on short is classed as unsupported.
            const int underlying = mono_type_get_type(mono_class_enum_basetype(elementClass));
            layout.elements = underlying == MONO_TYPE_U1   ? kArrayByte
                              : underlying == MONO_TYPE_I4 ? kArrayInt32
                                                           : kArrayUnsupportedEnum;
        }
        else if (ClassIDForManagedClass(elementClass) != -1)
            layout.elements = kArrayReference;
        else if (code == MONO_TYPE_CLASS && IsNestedScriptClass(elementClass))
            layout.elements = kArrayNested;
        else
            layout.elements = kArrayNotStored;
        // The distance in bytes between elements in the array, which for a class is the size of a
        // reference.
        layout.elementSize = mono_class_array_element_size(elementClass);
        // Kept so that NewArray need not look up the array class each time. A vtable belongs to
        // one domain, so the layout must not outlive the current one.
        layout.arrayVTable = mono_class_vtable(mono_domain_get(), mono_array_class_get(elementClass, 1));
        // Without a vtable no array could be allocated, so the field is left out altogether.
        if (layout.arrayVTable == nullptr)
            layout.elements = kArrayNotStored;
    }
}

ScriptArrayLayout FindScriptArrayLayout(MonoClassField* field, MonoType* type)
{
    ScriptArrayLayout layout;
    layout.name = mono_field_get_name(field);
    layout.fieldOffset = mono_field_get_offset(field);
    // This code covers one-dimensional arrays only; an int[,] has a different code, goes to the
    // list branch and is turned away there.
    if (mono_type_get_type(type) == MONO_TYPE_SZARRAY)
        layout.elementClass = ElementClassOfArrayField(field);
    else
    {
        MonoClass* listClass = mono_class_from_mono_type(type);
        // Any other type returns with the element kind the layout starts with.
        if (!IsCoreList(listClass))
            return layout;
        MonoClassField* items = mono_class_get_field_from_name(listClass, "_items");
        MonoClassField* size = mono_class_get_field_from_name(listClass, "_size");
        if (items == nullptr || size == nullptr)
            return layout;
        // Set only once both fields are found, so a non-null listClass promises valid items and
        // offsets, which ResolveArrayField relies on.
        layout.listClass = listClass;
        layout.items = items;
        layout.itemsOffset = mono_field_get_offset(items);
        layout.sizeOffset = mono_field_get_offset(size);
        // The type of _items names the element: List<int> declares it as int[], which gives int.
        layout.elementClass = ElementClassOfArrayField(items);
    }
    if (layout.elementClass != nullptr)
        ClassifyElements(layout);
    return layout;
}

template<class TransferFunction>
void TransferScriptArrayField(MonoClassField* field, const ScriptArrayLayout& layout, const ScriptTransferFrame& frame,
                              TransferFunction& transfer)
{
    ScriptArrayField array;
    MonoObject* madeList;
    if (!ResolveArrayField(field, layout, frame.instance, array, madeList))
        return;
    // A missing list is stored only after a successful dispatch, so an unsupported enum or too
    // deep a nesting leaves the field null. Otherwise each pass, writing included, turns a null
    // list into a real one.
    if (DispatchArray(array, layout.name, frame, field, transfer) && madeList != nullptr)
        mono_field_set_value(frame.instance, field, madeList);
}

#define INSTANTIATE_SCRIPT_ARRAY_TRANSFER(TRANSFER)                                             \
    template void TransferScriptArrayField<TRANSFER>(MonoClassField*, const ScriptArrayLayout&, \
                                                     const ScriptTransferFrame&, TRANSFER&);
// The template is defined in this file, so a transfer type used elsewhere needs its line here or
// the program will not link.
INSTANTIATE_SCRIPT_ARRAY_TRANSFER(BinaryWriteTransfer)
INSTANTIATE_SCRIPT_ARRAY_TRANSFER(BinaryReadTransfer)
INSTANTIATE_SCRIPT_ARRAY_TRANSFER(PPtrRemapTransfer)
INSTANTIATE_SCRIPT_ARRAY_TRANSFER(TypeTreeTransfer)
