#include "Runtime/ExportGenerated/iPhonePlayer-armv7/NotificationBindings.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include <array>
#include <cmath>
#include <cstring>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/object.h>

namespace
{
    const char kInvalidType[] = "Invalid key/value type.";
    // DateTime's ticks of 2001-01-01 00:00:00, the device's reference date, and its largest.
    const int64_t kReferenceDateTicks = 631139040000000000LL;
    const int64_t kMaxDateTimeTicks = 3155378975999999999LL;
    const double kTicksPerSecond = 10000000.0;

    // The class-library types and members the conversions use, found once: the process has one
    // runtime.
    struct CollectionClasses
    {
        MonoClass* hashtable;
        MonoClass* arrayList;
        MonoClass* dateTime;
        MonoClass* dictionary;
        MonoClass* list;
        MonoClass* enumerable;
        MonoMethod* hashtableAdd;
        MonoMethod* arrayListAdd;
        MonoMethod* dateTimeFromTicks;
        MonoMethod* toUniversalTime;
        MonoMethod* ticks;
        MonoMethod* dictionaryEnumerator;
        MonoMethod* enumeratorMoveNext;
        MonoMethod* enumeratorCurrent;
        MonoMethod* entryKey;
        MonoMethod* entryValue;
        MonoMethod* collectionCount;
        MonoMethod* listItem;
        MonoMethod* enumerableEnumerator;
    };

    const CollectionClasses& Collections()
    {
        static const CollectionClasses classes = [] {
            MonoImage* corlib = mono_get_corlib();
            CollectionClasses c {};
            c.hashtable = mono_class_from_name(corlib, "System.Collections", "Hashtable");
            c.arrayList = mono_class_from_name(corlib, "System.Collections", "ArrayList");
            c.dateTime = mono_class_from_name(corlib, "System", "DateTime");
            c.dictionary = mono_class_from_name(corlib, "System.Collections", "IDictionary");
            c.list = mono_class_from_name(corlib, "System.Collections", "IList");
            c.enumerable = mono_class_from_name(corlib, "System.Collections", "IEnumerable");
            MonoClass* enumerator = mono_class_from_name(corlib, "System.Collections", "IEnumerator");
            MonoClass* dictionaryEnumerator =
                mono_class_from_name(corlib, "System.Collections", "IDictionaryEnumerator");
            MonoClass* collection = mono_class_from_name(corlib, "System.Collections", "ICollection");
            c.hashtableAdd = mono_class_get_method_from_name(c.hashtable, "Add", 2);
            c.arrayListAdd = mono_class_get_method_from_name(c.arrayList, "Add", 1);
            MonoMethodDesc* ticksConstructor = mono_method_desc_new(":.ctor(long)", false);
            c.dateTimeFromTicks = mono_method_desc_search_in_class(ticksConstructor, c.dateTime);
            mono_method_desc_free(ticksConstructor);
            c.toUniversalTime = mono_class_get_method_from_name(c.dateTime, "ToUniversalTime", 0);
            c.ticks = mono_class_get_method_from_name(c.dateTime, "get_Ticks", 0);
            c.dictionaryEnumerator = mono_class_get_method_from_name(c.dictionary, "GetEnumerator", 0);
            c.enumeratorMoveNext = mono_class_get_method_from_name(enumerator, "MoveNext", 0);
            c.enumeratorCurrent = mono_class_get_method_from_name(enumerator, "get_Current", 0);
            c.entryKey = mono_class_get_method_from_name(dictionaryEnumerator, "get_Key", 0);
            c.entryValue = mono_class_get_method_from_name(dictionaryEnumerator, "get_Value", 0);
            c.collectionCount = mono_class_get_method_from_name(collection, "get_Count", 0);
            c.listItem = mono_class_get_method_from_name(c.list, "get_Item", 1);
            c.enumerableEnumerator = mono_class_get_method_from_name(c.enumerable, "GetEnumerator", 0);
            return c;
        }();
        return classes;
    }

    // Calls the object's implementation of an interface or class method; false with the callee's
    // exception pending when it threw.
    bool Call(MonoObject* object, MonoMethod* method, void** args, MonoObject*& result)
    {
        MonoMethod* target = mono_object_get_virtual_method(object, method);
        void* self = mono_class_is_valuetype(mono_method_get_class(target)) ? mono_object_unbox(object) : object;
        MonoObject* exception = nullptr;
        result = mono_runtime_invoke(target, self, args, &exception);
        if (exception == nullptr)
            return true;
        mono_runtime_set_pending_exception(reinterpret_cast<MonoException*>(exception), false);
        return false;
    }

    bool CallUnboxed(MonoObject* object, MonoMethod* method, void* value, size_t size)
    {
        MonoObject* boxed = nullptr;
        if (!Call(object, method, nullptr, boxed) || boxed == nullptr)
            return false;
        memcpy(value, mono_object_unbox(boxed), size);
        return true;
    }

    MonoObject* NewCollection(MonoClass* klass)
    {
        MonoObject* collection = mono_object_new(mono_domain_get(), klass);
        mono_runtime_object_init(collection);
        return collection;
    }

    template<class T>
    MonoObject* Box(MonoClass* klass, T value)
    {
        return mono_value_box(mono_domain_get(), klass, &value);
    }

    MonoObject* DateToManaged(double seconds, bool& failed)
    {
        const double ticks = std::trunc(seconds * kTicksPerSecond);
        if (!(ticks >= double(-kReferenceDateTicks) && ticks <= double(kMaxDateTimeTicks - kReferenceDateTicks)))
        {
            RaiseZiruzException("%s", kInvalidType);
            failed = true;
            return nullptr;
        }
        int64_t value = int64_t(ticks) + kReferenceDateTicks;
        MonoObject* date = mono_object_new(mono_domain_get(), Collections().dateTime);
        void* args[] = { &value };
        mono_runtime_invoke(Collections().dateTimeFromTicks, mono_object_unbox(date), args, nullptr);
        return date;
    }

    // One step of the walk from managed values: result says what came of it.
    enum WalkResult
    {
        kConverted,
        kSkipped,
        kFailed,
    };

    // The containers on the way down, so that one holding itself is told apart from deep nesting.
    // It lives on the stack, where the collector sees and keeps what it points to.
    using WalkPath = std::array<MonoObject*, host::kMaxFoundationValueDepth>;

    WalkResult Refuse()
    {
        RaiseZiruzException("%s", kInvalidType);
        return kFailed;
    }

    WalkResult ToFoundation(MonoObject* object, WalkPath& path, int depth, host::FoundationValue& value);

    bool EnterContainer(MonoObject* object, WalkPath& path, int depth)
    {
        if (depth > host::kMaxFoundationValueDepth)
            return false;
        for (int i = 0; i < depth - 1; ++i)
            if (path[i] == object)
                return false;
        path[depth - 1] = object;
        return true;
    }

    WalkResult DictionaryToFoundation(MonoObject* object, WalkPath& path, int depth, host::FoundationValue& value)
    {
        const CollectionClasses& c = Collections();
        if (!EnterContainer(object, path, depth))
            return Refuse();
        MonoObject* entries = nullptr;
        if (!Call(object, c.dictionaryEnumerator, nullptr, entries))
            return kFailed;
        value = host::FoundationValue::Dictionary();
        for (;;)
        {
            MonoBoolean more = 0;
            if (!CallUnboxed(entries, c.enumeratorMoveNext, &more, sizeof(more)))
                return kFailed;
            if (!more)
                return kConverted;
            MonoObject* key = nullptr;
            MonoObject* entry = nullptr;
            if (!Call(entries, c.entryKey, nullptr, key) || !Call(entries, c.entryValue, nullptr, entry))
                return kFailed;
            if (key == nullptr || mono_object_get_class(key) != mono_get_string_class())
                return Refuse();
            host::FoundationValue element;
            const WalkResult result = ToFoundation(entry, path, depth + 1, element);
            if (result == kFailed)
                return kFailed;
            if (result == kConverted)
                value.Set(MonoStringToCpp(reinterpret_cast<MonoString*>(key)), std::move(element));
        }
    }

    WalkResult EnumerableToFoundation(MonoObject* object, WalkPath& path, int depth, host::FoundationValue& value)
    {
        const CollectionClasses& c = Collections();
        if (!EnterContainer(object, path, depth))
            return Refuse();
        MonoObject* elements = nullptr;
        if (!Call(object, c.enumerableEnumerator, nullptr, elements))
            return kFailed;
        value = host::FoundationValue::Array();
        for (;;)
        {
            MonoBoolean more = 0;
            if (!CallUnboxed(elements, c.enumeratorMoveNext, &more, sizeof(more)))
                return kFailed;
            if (!more)
                return kConverted;
            MonoObject* current = nullptr;
            if (!Call(elements, c.enumeratorCurrent, nullptr, current))
                return kFailed;
            host::FoundationValue element;
            const WalkResult result = ToFoundation(current, path, depth + 1, element);
            if (result == kFailed)
                return kFailed;
            if (result == kConverted)
                value.elements.push_back(std::move(element));
        }
    }

    // A list whose first item is a byte becomes data; false when it is not such a list.
    bool ListOfBytes(MonoObject* object, WalkResult& result, host::FoundationValue& value)
    {
        const CollectionClasses& c = Collections();
        int32_t count = 0;
        if (!CallUnboxed(object, c.collectionCount, &count, sizeof(count)))
        {
            result = kFailed;
            return true;
        }
        std::string bytes;
        for (int32_t i = 0; i < count; ++i)
        {
            MonoObject* item = nullptr;
            void* args[] = { &i };
            if (!Call(object, c.listItem, args, item))
            {
                result = kFailed;
                return true;
            }
            const bool isByte = item != nullptr && mono_object_get_class(item) == mono_get_byte_class();
            if (i == 0 && !isByte)
                return false;
            if (!isByte)
            {
                result = Refuse();
                return true;
            }
            bytes.push_back(*static_cast<char*>(mono_object_unbox(item)));
        }
        if (count == 0)
            return false;
        value = host::FoundationValue::Data(std::move(bytes));
        result = kConverted;
        return true;
    }

    WalkResult ToFoundation(MonoObject* object, WalkPath& path, int depth, host::FoundationValue& value)
    {
        if (object == nullptr)
            return kSkipped;
        const CollectionClasses& c = Collections();
        MonoClass* klass = mono_object_get_class(object);
        if (mono_class_is_assignable_from(c.dictionary, klass))
            return DictionaryToFoundation(object, path, depth, value);
        WalkResult result = kFailed;
        if (mono_class_is_assignable_from(c.list, klass) && ListOfBytes(object, result, value))
            return result;
        if (klass == mono_get_string_class())
        {
            value = host::FoundationValue::String(MonoStringToCpp(reinterpret_cast<MonoString*>(object)));
            return kConverted;
        }
        if (klass == c.dateTime)
        {
            MonoObject* universal = nullptr;
            int64_t ticks = 0;
            if (!Call(object, c.toUniversalTime, nullptr, universal) ||
                !CallUnboxed(universal, c.ticks, &ticks, sizeof(ticks)))
                return kFailed;
            value = host::FoundationValue::Date(double(ticks - kReferenceDateTicks) / kTicksPerSecond);
            return kConverted;
        }
        const void* raw = mono_class_is_valuetype(klass) ? mono_object_unbox(object) : nullptr;
        if (klass == mono_get_int32_class())
            value = host::FoundationValue::Int32(*static_cast<const int32_t*>(raw));
        else if (klass == mono_get_int64_class())
            value = host::FoundationValue::Int64(*static_cast<const int64_t*>(raw));
        else if (klass == mono_get_single_class())
            value = host::FoundationValue::Single(*static_cast<const float*>(raw));
        else if (klass == mono_get_double_class())
            value = host::FoundationValue::Double(*static_cast<const double*>(raw));
        else if (klass == mono_get_boolean_class())
            value = host::FoundationValue::Boolean(*static_cast<const MonoBoolean*>(raw) != 0);
        else if (mono_class_is_assignable_from(c.enumerable, klass))
            return EnumerableToFoundation(object, path, depth, value);
        else
            return Refuse();
        return kConverted;
    }

    MonoObject* NewRecordWrapper(const char* className, void* record)
    {
        MonoClass* klass = mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", className);
        MonoObject* wrapper = mono_object_new(mono_domain_get(), klass);
        SetManagedRecordPointer(wrapper, record);
        return wrapper;
    }

    MonoObject* NewLocalNotificationWrapper(const host::LocalNotification& notification)
    {
        return NewRecordWrapper("LocalNotification", new LocalNotificationHandle { notification });
    }

    bool CheckReceivedIndex(int index, size_t count)
    {
        if (index >= 0 && size_t(index) < count)
            return true;
        RaiseZiruzException("Index out of bounds.");
        return false;
    }
}

MonoObject* FoundationValueToManaged(const host::FoundationValue& value, int depth, bool& failed)
{
    const CollectionClasses& c = Collections();
    switch (value.kind)
    {
    case host::FoundationValue::kDictionary:
    case host::FoundationValue::kArray: {
        if (depth > host::kMaxFoundationValueDepth)
            break;
        const bool dictionary = value.kind == host::FoundationValue::kDictionary;
        MonoObject* collection = NewCollection(dictionary ? c.hashtable : c.arrayList);
        for (size_t i = 0; i < value.elements.size(); ++i)
        {
            MonoObject* element = FoundationValueToManaged(value.elements[i], depth + 1, failed);
            if (failed)
                return nullptr;
            if (element == nullptr)
                continue;
            MonoObject* ignored = nullptr;
            if (dictionary)
            {
                void* args[] = { MonoStringNew(value.keys[i]), element };
                if (!Call(collection, c.hashtableAdd, args, ignored))
                    return failed = true, nullptr;
            }
            else
            {
                void* args[] = { element };
                if (!Call(collection, c.arrayListAdd, args, ignored))
                    return failed = true, nullptr;
            }
        }
        return collection;
    }
    case host::FoundationValue::kString: return reinterpret_cast<MonoObject*>(MonoStringNew(value.bytes));
    case host::FoundationValue::kData: {
        MonoObject* bytes = NewCollection(c.arrayList);
        for (char byte : value.bytes)
        {
            MonoObject* ignored = nullptr;
            void* args[] = { Box(mono_get_byte_class(), uint8_t(byte)) };
            if (!Call(bytes, c.arrayListAdd, args, ignored))
                return failed = true, nullptr;
        }
        return bytes;
    }
    case host::FoundationValue::kDate: return DateToManaged(value.real, failed);
    case host::FoundationValue::kNumber:
        switch (value.numberType)
        {
        case 'c': return Box(mono_get_boolean_class(), MonoBoolean(value.integer != 0));
        case 'd': return Box(mono_get_double_class(), value.real);
        case 'f': return Box(mono_get_single_class(), float(value.real));
        case 'i': return Box(mono_get_int32_class(), int32_t(value.integer));
        case 'q': return Box(mono_get_int64_class(), value.integer);
        default: return nullptr;
        }
    case host::FoundationValue::kNull: break;
    }
    RaiseZiruzException("%s", kInvalidType);
    failed = true;
    return nullptr;
}

bool ManagedToFoundationValue(MonoObject* object, host::FoundationValue& value, bool& skip)
{
    WalkPath path {};
    const WalkResult result = ToFoundation(object, path, 1, value);
    skip = result == kSkipped;
    return result != kFailed;
}

void InitLocalNotificationForScript(MonoObject* notification)
{
    if (GetManagedRecordPointer(notification) == nullptr)
        SetManagedRecordPointer(notification, new LocalNotificationHandle());
}

void DestroyLocalNotificationForScript(MonoObject* notification)
{
    delete static_cast<LocalNotificationHandle*>(GetManagedRecordPointer(notification));
    SetManagedRecordPointer(notification, nullptr);
}

void DestroyRemoteNotificationForScript(MonoObject* notification)
{
    delete static_cast<RemoteNotificationRecord*>(GetManagedRecordPointer(notification));
    SetManagedRecordPointer(notification, nullptr);
}

LocalNotificationHandle* LocalNotificationRecordForScript(MonoObject* notification)
{
    auto* handle = static_cast<LocalNotificationHandle*>(GetManagedRecordPointer(notification));
    if (handle == nullptr)
        RaiseNullReferenceException();
    return handle;
}

MonoObject* OptionalTextForScript(const std::optional<std::string>& text)
{
    return text ? reinterpret_cast<MonoObject*>(MonoStringNew(*text)) : nullptr;
}

std::optional<std::string> OptionalTextFromScript(MonoObject* text)
{
    if (text == nullptr)
        return std::nullopt;
    return MonoStringToCpp(reinterpret_cast<MonoString*>(text));
}

void SetNotificationTimeZone(LocalNotificationHandle& handle, MonoObject* name)
{
    const std::optional<std::string> zone = OptionalTextFromScript(name);
    handle.notification.timeZone = zone && host::IsKnownTimeZone(*zone) ? *zone : std::string();
}

void SetNotificationCalendar(LocalNotificationHandle& handle, int value)
{
    const std::string& identifier = CalendarIdentifierForScripts(value);
    if (!identifier.empty())
        handle.notification.repeatCalendar = identifier;
}

MonoObject* UserInfoForScript(const std::optional<host::FoundationValue>& userInfo)
{
    if (!userInfo)
        return NewCollection(Collections().hashtable);
    bool failed = false;
    MonoObject* managed = FoundationValueToManaged(*userInfo, 1, failed);
    return failed ? nullptr : managed;
}

void SetUserInfoFromScript(LocalNotificationHandle& handle, MonoObject* dictionary)
{
    if (dictionary == nullptr)
    {
        handle.notification.userInfo.reset();
        return;
    }
    host::FoundationValue value;
    bool skip = false;
    if (ManagedToFoundationValue(dictionary, value, skip))
        handle.notification.userInfo = std::move(value);
}

MonoObject* ReceivedLocalNotificationForScript(int index)
{
    const std::vector<LocalNotificationHandle>& received = GetReceivedLocalNotifications();
    if (!CheckReceivedIndex(index, received.size()))
        return nullptr;
    return NewLocalNotificationWrapper(received[index].notification);
}

MonoObject* ReceivedRemoteNotificationForScript(int index)
{
    const std::vector<RemoteNotificationRecord>& received = GetReceivedRemoteNotifications();
    if (!CheckReceivedIndex(index, received.size()))
        return nullptr;
    return NewRecordWrapper("RemoteNotification", new RemoteNotificationRecord(received[index]));
}

MonoObject* ScheduledLocalNotificationsForScript()
{
    const std::vector<host::LocalNotification> scheduled = GetScheduledLocalNotifications();
    MonoClass* klass = mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", "LocalNotification");
    MonoArray* array = mono_array_new(mono_domain_get(), klass, scheduled.size());
    for (size_t i = 0; i < scheduled.size(); ++i)
        mono_array_setref(array, i, NewLocalNotificationWrapper(scheduled[i]));
    return reinterpret_cast<MonoObject*>(array);
}

void ScheduleLocalNotificationForScript(MonoObject* notification)
{
    if (LocalNotificationHandle* handle = LocalNotificationRecordForScript(notification))
        ScheduleLocalNotification(*handle);
}

void PresentLocalNotificationNowForScript(MonoObject* notification)
{
    if (LocalNotificationHandle* handle = LocalNotificationRecordForScript(notification))
        PresentLocalNotificationNow(*handle);
}

void CancelLocalNotificationForScript(MonoObject* notification)
{
    if (LocalNotificationHandle* handle = LocalNotificationRecordForScript(notification))
        CancelLocalNotification(*handle);
}

MonoObject* DeviceTokenForScript()
{
    const std::optional<std::string>& token = GetRemoteNotificationDeviceToken();
    if (!token)
        return nullptr;
    MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), token->size());
    if (!token->empty())
        memcpy(mono_array_addr(bytes, char, 0), token->data(), token->size());
    return reinterpret_cast<MonoObject*>(bytes);
}

MonoObject* RegistrationErrorForScript()
{
    const std::string& error = GetRemoteNotificationRegistrationError();
    return error.empty() ? nullptr : reinterpret_cast<MonoObject*>(MonoStringNew(error));
}
