/*
 * Serves the managed immediate-mode GUI, whose objects hold native pointers as plain integers or
 * in their first field. ID list calls turn the integer back into a list and raise when it is zero.
 * Event command names and style records are heap objects made and freed here, so their make and
 * free calls must stay matched. The two draw calls take records laid out by the managed runtime:
 * field offsets are looked up by name, cached per assembly image, and used to copy each value out.
 * Skins are remembered by instance ID.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ImmediateGUIBindings.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/GUIEventManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/InputEvent.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptGUICalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"
#include <array>
#include <cstring>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
    // Null is still returned after the raise, so callers test the result before using it.
    IDList* ListOrRaise(intptr_t list, const char* call)
    {
        if (list == 0)
            RaiseNullReferenceExceptionFormat("%s accessing GUI state from destroyed monobehaviour", call);
        return reinterpret_cast<IDList*>(list);
    }

    // Checks the form of the sequences only, a lead byte followed by its continuation bytes, not
    // the code points they encode.
    bool IsUTF8(const char* text)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        while (*p != 0)
        {
            // The lead byte's high bits give the number of bytes to follow: 0xE2 >> 4 is 0xE, so
            // two more. A stray continuation byte such as 0x80 matches no case and gives -1.
            int extra = *p < 0x80 ? 0 : (*p >> 5) == 0x6 ? 1 : (*p >> 4) == 0xE ? 2 : (*p >> 3) == 0x1E ? 3 : -1;
            if (extra < 0)
                return false;
            ++p;
            // The terminating zero fails this test too, so a sequence cut short ends the scan
            // without reading past the text.
            for (; extra > 0; --extra, ++p)
                if ((*p & 0xC0) != 0x80)
                    return false;
        }
        return true;
    }
}

void ResetIDListForScript(intptr_t list)
{
    if (IDList* l = ListOrRaise(list, "ResetIDx"))
        l->Reset();
}

int CalculateNextFromHintListForScript(intptr_t list, int hint)
{
    IDList* l = ListOrRaise(list, "CalculateNextFromHintList");
    return l != nullptr ? l->CalculateNextFromHintList(GetGUIState(), hint) : 0;
}

void SkipToControlIDForScript(intptr_t list, int controlID)
{
    if (IDList* l = ListOrRaise(list, "SkipToControlID"))
        l->SkipToControlID(controlID);
}

MonoObject* InGameWindowsIDListForScript() { return GetInGameWindowsIDList(); }

GUIEventManager& GUIDispatchForScript()
{
    if (GUIEventManager* manager = GetGUIEventManager())
        return *manager;
    // Made on the first call that finds no manager, then shared by later ones, so state put in it
    // lasts between calls.
    static GUIEventManager s_Detached;
    return s_Detached;
}

void CopyEventForScript(MonoObject* source, MonoObject* target)
{
    ManagedEventRecord(target) = ManagedEventRecord(source);
}

// The old pointer must be 0 or an earlier result of this function, because it is released with
// delete[]. It is freed even when the new text is null, so the caller must store the returned
// value in its place.
intptr_t ReplaceEventCommandName(intptr_t old, MonoObject* text)
{
    delete[] reinterpret_cast<char*>(old);
    if (text == nullptr)
        return 0;
    const std::string utf8 = MonoStringToCpp(reinterpret_cast<MonoString*>(text));
    // One byte more than the text for the terminator, which readers rely on to find the end:
    // "Copy" takes 5 bytes.
    char* copy = new char[utf8.size() + 1];
    std::memcpy(copy, utf8.c_str(), utf8.size() + 1);
    return reinterpret_cast<intptr_t>(copy);
}

MonoString* EventCommandNameText(intptr_t name)
{
    const char* text = reinterpret_cast<const char*>(name);
    // The null test must come first, as IsUTF8 reads through the pointer.
    return MonoStringNew(text != nullptr && IsUTF8(text) ? text : "");
}

void InitGUIStyleForScript(MonoObject* style)
{
    if (style == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    // A style that already has a record keeps it; replacing it would lose the only pointer held
    // here and leak the old one.
    if (GetManagedRecordPointer(style) == nullptr)
        SetManagedRecordPointer(style, new GUIStyle());
}

void CleanupGUIStyleForScript(MonoObject* style)
{
    if (style == nullptr)
        return;
    delete static_cast<GUIStyle*>(GetManagedRecordPointer(style));
    // Clearing the pointer lets a second cleanup delete null, which does nothing, and lets a later
    // Init make a new record.
    SetManagedRecordPointer(style, nullptr);
}

bool GetTextFieldInputForScript()
{
    const InputManager* manager = GetInputManagerPtr();
    return manager != nullptr && manager->GetTextFieldInput();
}

void SetTextFieldInputForScript(bool input)
{
    if (InputManager* manager = GetInputManagerPtr())
        manager->SetTextFieldInput(input);
}

std::string GUITextForScript(MonoObject* text)
{
    return text != nullptr ? MonoStringToCpp(reinterpret_cast<MonoString*>(text)) : std::string();
}

namespace
{
    // Where a record's fields lie, found by name again when the engine assembly is another.
    template<size_t N>
    struct RecordLayout
    {
        const char* className;
        std::array<const char*, N> names;
        std::array<int, N> offsets {};
        // The image the offsets were found in; null until the first lookup.
        MonoImage* image = nullptr;

        const std::array<int, N>& Offsets()
        {
            MonoImage* current = GetEngineAssemblyImage();
            if (image == current)
                return offsets;
            MonoClass* klass = mono_class_from_name(current, "VarurIzorov", className);
            for (size_t i = 0; i < N; ++i)
            {
                MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, names[i]) : nullptr;
                // Mono counts a value type's field offsets from the start of its boxed object, but
                // these records arrive unboxed, so the object header is taken off. With 4-byte
                // pointers the header is 8 bytes, and a field reported at 8 lies at 0.
                offsets[i] = field != nullptr ? int(mono_field_get_offset(field)) - int(sizeof(MonoObject)) : 0;
            }
            image = current;
            return offsets;
        }
    };

    // Copies the bytes out, so the record needs no matching native struct; T must be trivially
    // copyable and as large as the managed field.
    template<typename T>
    T ReadRecordField(const void* record, int offset)
    {
        T value;
        std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof(value));
        return value;
    }
}

void DrawTextureForScript(const ScriptDrawTextureArguments& arguments)
{
    // The order of the names fixes the indices used below: at[0] is screenRect, at[8] is mat.
    // Reordering or inserting a name means changing the reads too.
    static RecordLayout<9> s_Layout { "InternalDrawTextureArguments",
                                      { "screenRect", "texture", "sourceRect", "leftBorder", "rightBorder", "topBorder",
                                        "bottomBorder", "color", "mat" } };
    const std::array<int, 9>& at = s_Layout.Offsets();
    const void* record = &arguments;
    DrawGUITexture(ReadRecordField<Rectf>(record, at[0]),
                   ManagedObjectToNative<Texture>(ReadRecordField<MonoObject*>(record, at[1])),
                   ReadRecordField<Rectf>(record, at[2]), ReadRecordField<int32_t>(record, at[3]),
                   ReadRecordField<int32_t>(record, at[4]), ReadRecordField<int32_t>(record, at[5]),
                   ReadRecordField<int32_t>(record, at[6]), ReadRecordField<ColorRGBA32>(record, at[7]),
                   ManagedObjectToNative<Material>(ReadRecordField<MonoObject*>(record, at[8])));
}

void DrawGUIStyleForScript(const ScriptGUIDrawArguments& arguments, MonoObject* text, bool isHover, bool isActive,
                           bool on, bool hasKeyboardFocus)
{
    static RecordLayout<3> s_Layout { "Internal_DrawArguments", { "image", "target", "position" } };
    const std::array<int, 3>& at = s_Layout.Offsets();
    const void* record = &arguments;
    // The target field holds the native style's address itself, unlike image, which is a managed
    // reference and has to be converted.
    GUIStyle* style = static_cast<GUIStyle*>(ReadRecordField<void*>(record, at[1]));
    if (style == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    style->Draw(ReadRecordField<Rectf>(record, at[2]), GUITextForScript(text),
                ManagedObjectToNative<Texture>(ReadRecordField<MonoObject*>(record, at[0])), isHover, isActive, on,
                hasKeyboardFocus);
}

MonoObject* LoadBuiltinSkinForScript(int index)
{
    // Instance IDs rather than pointers, so a skin that has been unloaded is noticed by the lookup
    // instead of leaving a dangling pointer. Only entry 0 is ever filled; indices 1 and 2 pass the
    // range test but give null.
    static int s_Skins[3] = { 0, 0, 0 };
    if (index < 0 || index > 2)
        return nullptr;
    Object* skin = s_Skins[index] != 0 ? FindLoadedObjectByInstanceID(s_Skins[index]) : nullptr;
    if (skin == nullptr && index == 0)
    {
        skin = GetBuiltinResourceManager().GetResource(kMonoBehaviourClassID, "GameSkin/GameSkin.guiskin");
        // A failed load stores 0, so the next call tries again.
        s_Skins[0] = skin != nullptr ? skin->GetInstanceID() : 0;
    }
    return skin != nullptr ? NativeObjectToManaged(skin) : nullptr;
}
