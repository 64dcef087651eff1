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
    const char* const kSourceFile = "Runtime/Mono/MonoBehaviourSerialization_Array";

    // Where the elements of an array field live: a plain array in the owner's field, or the element
    // array of a List`1 together with the list's count.
    struct ScriptArrayField
    {
        MonoObject* owner;
        MonoClassField* field;
        MonoClass* elementClass;
        MonoVTable* arrayVTable;
        int32_t* count; // null for a plain array

        MonoArray* Array() const
        {
            MonoArray* array = nullptr;
            mono_field_get_value(owner, field, &array);
            return array;
        }
        // The live elements: the list count, the array's length, 0 for none.
        int32_t Count() const
        {
            MonoArray* array = Array();
            if (array == nullptr)
                return 0;
            return count != nullptr ? *count : int32_t(mono_array_length(array));
        }
        char* Elements(MonoArray* array) const
        {
            return mono_array_addr_with_size(array, mono_class_array_element_size(elementClass), 0);
        }
        void Store(MonoArray* array, int32_t length) const
        {
            mono_field_set_value(owner, field, array);
            if (count != nullptr)
                *count = length;
        }
        MonoArray* NewArray(int32_t length) const
        {
            if (arrayVTable != nullptr)
                return mono_array_new_specific(arrayVTable, uintptr_t(length));
            return mono_array_new(mono_domain_get(), elementClass, uintptr_t(length));
        }
    };

    bool IsCoreList(MonoClass* klass)
    {
        return mono_class_get_image(klass) == mono_get_corlib() && std::string(mono_class_get_name(klass)) == "List`1";
    }

    MonoClass* ElementClassOfArrayField(MonoClassField* field)
    {
        return mono_class_get_element_class(mono_class_from_mono_type(mono_field_get_type(field)));
    }

    MonoVTable* ArrayVTableOf(MonoClass* elementClass)
    {
        MonoClass* arrayClass = elementClass != nullptr ? mono_array_class_get(elementClass, 1) : nullptr;
        return arrayClass != nullptr ? mono_class_vtable(mono_domain_get(), arrayClass) : nullptr;
    }

    // The field's array, or the list's with its list made when missing; false for a field whose
    // layout holds no array.
    bool ResolveArrayField(MonoClassField* field, const ScriptArrayLayout& layout, MonoObject* owner,
                           ScriptArrayField& resolved, MonoObject*& list)
    {
        list = nullptr;
        if (layout.elementClass == nullptr)
            return false;
        if (layout.listClass == nullptr)
        {
            resolved = { owner, field, layout.elementClass, layout.arrayVTable, nullptr };
            return true;
        }
        mono_field_get_value(owner, field, &list);
        if (list == nullptr)
            list = CreateDefaultScriptObject(layout.listClass);
        resolved = { list, layout.items, layout.elementClass, layout.arrayVTable,
                     reinterpret_cast<int32_t*>(reinterpret_cast<char*>(list) + layout.sizeOffset) };
        return true;
    }

    // The array a value field is read into, as the container the reader fills: the elements land
    // straight in the array the field then holds.
    template<class Engine>
    class ManagedArrayElements
    {
    public:
        typedef Engine value_type;
        typedef Engine* iterator;

        explicit ManagedArrayElements(const ScriptArrayField& field) : m_Field(field) {}
        void resize(int count)
        {
            m_Array = m_Field.NewArray(count);
            m_Length = count;
        }
        void clear() { resize(0); }
        void assign(const Engine* first, const Engine* last)
        {
            resize(int(last - first));
            if (m_Length > 0)
                std::memcpy(static_cast<void*>(begin()), first, size_t(m_Length) * sizeof(Engine));
        }
        Engine* begin() const { return reinterpret_cast<Engine*>(m_Field.Elements(m_Array)); }
        Engine* end() const { return begin() + m_Length; }
        int32_t Length() const { return m_Length; }
        // What a read that never sized the container leaves: no elements.
        MonoArray* Array()
        {
            if (m_Array == nullptr)
                clear();
            return m_Array;
        }

    private:
        const ScriptArrayField& m_Field;
        MonoArray* m_Array = nullptr;
        int32_t m_Length = 0;
    };
}

template<class Engine>
struct SerializeTraits<ManagedArrayElements<Engine>> : SerializeTraitsContainer<ManagedArrayElements<Engine>>
{
    static std::string GetTypeString() { return "vector"; }
};

namespace
{
    // Values, strings and enums go through an engine vector, whose stream and type tree are the
    // engine's own; a read fills the managed array itself.
    template<class Engine, class TransferFunction>
    void TransferValueArray(const ScriptArrayField& array, const char* name, uint32_t metaFlags, bool isBoolean,
                            TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        {
            if (mono_class_array_element_size(array.elementClass) != int(sizeof(Engine)))
                return;
            if constexpr (TransferFunction::IsReading())
            {
                ManagedArrayElements<Engine> values(array);
                transfer.Transfer(values, name, metaFlags);
                MonoArray* fresh = values.Array();
                if (isBoolean)
                    for (int32_t i = 0; i < values.Length(); ++i)
                        array.Elements(fresh)[i] = array.Elements(fresh)[i] != 0;
                array.Store(fresh, values.Length());
            }
            else
            {
                const int32_t count = array.Count();
                std::vector<Engine> values(static_cast<size_t>(count));
                if (count > 0)
                    std::memcpy(static_cast<void*>(values.data()), array.Elements(array.Array()),
                                size_t(count) * sizeof(Engine));
                transfer.Transfer(values, name, metaFlags);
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
                for (int32_t i = 0; i < array.Count(); ++i)
                    values.push_back(MonoStringToCpp(mono_array_get(managed, MonoString*, i)));
            }
            transfer.Transfer(values, name, kScriptFieldMetaFlags);
            if constexpr (TransferFunction::IsReading())
            {
                MonoArray* fresh = array.NewArray(int32_t(values.size()));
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
        const std::string typeName = ScriptReferenceTypeName(array.elementClass);
        if constexpr (TransferFunction::IsTypeTreeTransfer())
        {
            transfer.BeginTransfer(name, "vector", nullptr, kScriptFieldMetaFlags);
            transfer.BeginArrayTransfer("Array", "Array", 0);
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
                for (int& instanceID : instanceIDs)
                    TransferScriptReference(instanceID, "data", typeName, transfer);
                if (!transfer.IsWriteBack())
                    return;
                MonoArray* kept = array.Array();
                if (kept == nullptr)
                    kept = array.NewArray(0);
                for (size_t i = 0; i < instanceIDs.size(); ++i)
                    mono_array_setref(kept, uintptr_t(i), ScriptReferenceToManaged(instanceIDs[i], array.elementClass));
                array.Store(kept, int32_t(instanceIDs.size()));
            }
            else
            {
                // A reference takes two 32-bit numbers.
                instanceIDs.resize(size_t(TransferCount(int32_t(instanceIDs.size()), 8, transfer)));
                for (int& instanceID : instanceIDs)
                    TransferScriptReference(instanceID, "data", typeName, transfer);
                if constexpr (TransferFunction::IsReading())
                {
                    MonoArray* fresh = array.NewArray(int32_t(instanceIDs.size()));
                    for (size_t i = 0; i < instanceIDs.size(); ++i)
                        mono_array_setref(fresh, uintptr_t(i),
                                          ScriptReferenceToManaged(instanceIDs[i], array.elementClass));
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
            element = CreateDefaultScriptObject(elementClass);
            mono_array_setref(managed, uintptr_t(index), element);
        }
        return element;
    }

    template<class TransferFunction>
    void TransferNestedArray(const ScriptArrayField& array, const char* name, const ScriptTransferFrame& frame,
                             TransferFunction& transfer)
    {
        MonoClass* elementClass = array.elementClass;
        if constexpr (TransferFunction::IsTypeTreeTransfer())
        {
            transfer.BeginTransfer(name, mono_class_get_name(elementClass), nullptr, kScriptFieldMetaFlags);
            transfer.BeginArrayTransfer("Array", "Array", 0);
            transfer.BeginTransfer("data", "Generic Mono", nullptr, 0);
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
                if (managed == nullptr || int32_t(mono_array_length(managed)) != count)
                    managed = array.NewArray(count);
                array.Store(managed, count);
            }
            else if (managed == nullptr)
                return;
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
        MonoClass* elementClass = array.elementClass;
        const int code = mono_type_get_type(mono_class_get_type(elementClass));
        if (code == MONO_TYPE_I4)
            TransferValueArray<int32_t>(array, name, kScriptFieldMetaFlags, false, transfer);
        else if (code == MONO_TYPE_R4)
            TransferValueArray<float>(array, name, kScriptFieldMetaFlags, false, transfer);
        else if (code == MONO_TYPE_U1)
            TransferValueArray<uint8_t>(array, name, kScriptFieldMetaFlags, false, transfer);
        else if (code == MONO_TYPE_STRING)
            TransferStringArray(array, name, transfer);
        else if (WithEngineValueType(elementClass, false, [&](auto engineValue) {
                     TransferValueArray<decltype(engineValue)>(array, name, kScriptFieldMetaFlags, false, transfer);
                 }))
            ;
        else if (code == MONO_TYPE_BOOLEAN)
            TransferValueArray<uint8_t>(array, name, kScriptToggleMetaFlags, true, transfer);
        else if (mono_class_is_enum(elementClass))
        {
            const int underlying = mono_type_get_type(mono_class_enum_basetype(elementClass));
            if (underlying == MONO_TYPE_U1)
                TransferValueArray<uint8_t>(array, name, kScriptFieldMetaFlags, false, transfer);
            else if (underlying == MONO_TYPE_I4)
                TransferValueArray<int32_t>(array, name, kScriptFieldMetaFlags, false, transfer);
            else
            {
                LogStringToConsole(std::string("Unsupported enum type: ") + mono_field_get_name(field), 0, kSourceFile,
                                   __LINE__, kLogError);
                return false;
            }
        }
        else if (ClassIDForManagedClass(elementClass) != -1)
            TransferReferenceArray(array, name, transfer);
        else if (code == MONO_TYPE_CLASS && frame.depth <= kMaxScriptNestingDepth && IsNestedScriptClass(elementClass))
            TransferNestedArray(array, name, frame, transfer);
        else
            return false;
        return true;
    }
}

ScriptArrayLayout FindScriptArrayLayout(MonoClassField* field, MonoType* type)
{
    ScriptArrayLayout layout = { nullptr, nullptr, 0, nullptr, nullptr };
    if (mono_type_get_type(type) == MONO_TYPE_SZARRAY)
    {
        layout.elementClass = ElementClassOfArrayField(field);
        layout.arrayVTable = ArrayVTableOf(layout.elementClass);
        return layout;
    }
    MonoClass* listClass = mono_class_from_mono_type(type);
    if (!IsCoreList(listClass))
        return layout;
    MonoClassField* items = mono_class_get_field_from_name(listClass, "_items");
    MonoClassField* size = mono_class_get_field_from_name(listClass, "_size");
    if (items != nullptr && size != nullptr)
    {
        MonoClass* elementClass = ElementClassOfArrayField(items);
        layout = { listClass, items, mono_field_get_offset(size), elementClass, ArrayVTableOf(elementClass) };
    }
    return layout;
}

template<class TransferFunction>
void TransferScriptArrayField(MonoClassField* field, const ScriptArrayLayout& layout, const ScriptTransferFrame& frame,
                              TransferFunction& transfer)
{
    ScriptArrayField array;
    MonoObject* list;
    if (!ResolveArrayField(field, layout, frame.instance, array, list))
        return;
    if (DispatchArray(array, mono_field_get_name(field), frame, field, transfer) && list != nullptr)
        mono_field_set_value(frame.instance, field, list);
}

#define INSTANTIATE_SCRIPT_ARRAY_TRANSFER(TRANSFER)                                             \
    template void TransferScriptArrayField<TRANSFER>(MonoClassField*, const ScriptArrayLayout&, \
                                                     const ScriptTransferFrame&, TRANSFER&);
INSTANTIATE_SCRIPT_ARRAY_TRANSFER(BinaryWriteTransfer)
INSTANTIATE_SCRIPT_ARRAY_TRANSFER(BinaryReadTransfer)
INSTANTIATE_SCRIPT_ARRAY_TRANSFER(PPtrRemapTransfer)
INSTANTIATE_SCRIPT_ARRAY_TRANSFER(TypeTreeTransfer)
