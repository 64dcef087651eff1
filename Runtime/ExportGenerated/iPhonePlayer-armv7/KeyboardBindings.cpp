/*
 * Connects a managed keyboard object to its native KeyboardOnScreen, whose pointer is kept in the
 * managed object itself. Opening builds the name of the argument record's class from the object's
 * own class, reads the record field by field and stores a new KeyboardOnScreen; destroying deletes
 * it and clears the pointer. The text and active calls fetch that pointer each time and do
 * nothing, or return an empty string, when it is null.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/KeyboardBindings.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include <cstring>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
    // Copies one field out of the raw argument record at the offset the managed class reports. A
    // field the class lacks reads as a zero value, so its flag is false. T must have the size of
    // the managed field.
    template<class T>
    T ReadField(MonoClass* record, const KeyboardConstructorArguments& arguments, const char* name)
    {
        T value {};
        MonoClassField* field = mono_class_get_field_from_name(record, name);
        if (field == nullptr)
            return value;
        // Mono counts field offsets from the start of a boxed object, but the record arrives
        // without that header. With the 8-byte header of a 32-bit build, a field reported at 12
        // lies at byte 4.
        const int offset = int(mono_field_get_offset(field)) - int(sizeof(MonoObject));
        std::memcpy(&value, reinterpret_cast<const char*>(&arguments) + offset, sizeof(value));
        return value;
    }
}

void OpenKeyboardForScript(MonoObject* keyboard, const KeyboardConstructorArguments& arguments)
{
    // TouchScreenKeyboard_InternalConstructorHelperArguments or iPhoneKeyboard_..., beside the class.
    MonoClass* klass = mono_object_get_class(keyboard);
    const std::string recordName = std::string(mono_class_get_name(klass)) + "_InternalConstructorHelperArguments";
    MonoClass* record =
        mono_class_from_name(mono_class_get_image(klass), mono_class_get_namespace(klass), recordName.c_str());
    // This return comes before the destroy below, so a keyboard that is already open stays as it
    // was.
    if (record == nullptr)
        return;
    const auto text = [&](const char* name) {
        return MonoStringToCpp(ReadField<MonoString*>(record, arguments, name));
    };
    // Flags are read as four-byte values, not one-byte booleans; nonzero counts as true.
    const auto flag = [&](const char* name) { return ReadField<uint32_t>(record, arguments, name) != 0; };
    // Setting the new pointer overwrites the old one, so an earlier record has to be deleted first
    // or it would leak.
    DestroyKeyboardForScript(keyboard);
    SetManagedRecordPointer(keyboard, new KeyboardOnScreen(text("text"),
                                                           int(ReadField<uint32_t>(record, arguments, "keyboardType")),
                                                           flag("autocorrection"), flag("multiline"), flag("secure"),
                                                           flag("alert"), text("textPlaceholder")));
}

void DestroyKeyboardForScript(MonoObject* keyboard)
{
    delete KeyboardRecordOf(keyboard);
    // Clearing the pointer makes a second destroy harmless, as deleting null does nothing, and
    // lets the accessors see that the keyboard is gone.
    SetManagedRecordPointer(keyboard, nullptr);
}

KeyboardOnScreen* KeyboardRecordOf(MonoObject* keyboard)
{
    return static_cast<KeyboardOnScreen*>(GetManagedRecordPointer(keyboard));
}

std::string KeyboardTextForScript(MonoObject* keyboard)
{
    const KeyboardOnScreen* record = KeyboardRecordOf(keyboard);
    return record != nullptr ? record->GetText() : std::string();
}

void SetKeyboardTextForScript(MonoObject* keyboard, const std::string& text)
{
    if (KeyboardOnScreen* record = KeyboardRecordOf(keyboard))
        record->SetText(text);
}

void SetKeyboardActiveForScript(MonoObject* keyboard, bool active)
{
    if (KeyboardOnScreen* record = KeyboardRecordOf(keyboard))
        record->SetActive(active);
}

Rectf KeyboardAreaForScript()
{
    const host::KeyboardRect area = GetKeyboardArea();
    return Rectf(area.x, area.y, area.width, area.height);
}
