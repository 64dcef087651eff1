#include "Runtime/ExportGenerated/iPhonePlayer-armv7/WWWBindings.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <cstring>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

namespace
{
    const char* const kSourceFile = "Runtime/ExportGenerated/iPhonePlayer-armv7/WWWBindings.cpp";

    MonoClassField* PointerField(MonoObject* self)
    {
        return mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr");
    }

    WWW* GetPointer(MonoObject* self)
    {
        WWW* www = nullptr;
        mono_field_get_value(self, PointerField(self), &www);
        return www;
    }

    void SetPointer(MonoObject* self, WWW* www) { mono_field_set_value(self, PointerField(self), &www); }

    // Null, with the exception pending, for a disposed download.
    WWW* Resolve(MonoObject* self)
    {
        WWW* www = GetPointer(self);
        if (www == nullptr)
            RaiseNullReferenceExceptionFormat("WWW class has already been disposed.");
        return www;
    }

    MonoArray* NewByteArray(const uint8_t* data, size_t size)
    {
        MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), size);
        if (size > 0)
            memcpy(mono_array_addr(array, uint8_t, 0), data, size);
        return array;
    }

    WWW* Start(const std::string& url, MonoArray* postData, const WWW::Headers& headers)
    {
        const char* body = nullptr;
        int length = -1;
        if (postData != nullptr)
        {
            length = ManagedArrayLength(postData);
            body = length > 0 ? mono_array_addr(postData, char, 0) : "";
        }
        WWW* www = WWW::Create(url.c_str(), body, length, headers, false, 0);
        if (www != nullptr)
            www->Retain();
        return www;
    }
}

void VarurIzorov_WWW_InitWWW(MonoObject* self, MonoString* url, MonoArray* postData, MonoArray* headers)
{
    WWW::Headers map;
    const int count = ManagedArrayLengthOrZero(headers);
    for (int i = 0; i + 1 < count; i += 2)
        map[MonoStringToCpp(mono_array_get(headers, MonoString*, i))] =
            MonoStringToCpp(mono_array_get(headers, MonoString*, i + 1));
    SetPointer(self, Start(MonoStringToCpp(url), postData, map));
}

void VarurIzorov_WWW_DestroyWWW(MonoObject* self, MonoBoolean cancel)
{
    WWW* www = GetPointer(self);
    if (www == nullptr)
        return;
    if (cancel)
        www->Cancel();
    www->Release();
    SetPointer(self, nullptr);
}

MonoString* VarurIzorov_WWW_get_responseHeadersString(MonoObject* self)
{
    WWW* www = Resolve(self);
    return www != nullptr ? MonoStringNew(www->GetResponseHeaders()) : nullptr;
}

MonoArray* VarurIzorov_WWW_get_bytes(MonoObject* self)
{
    WWW* www = Resolve(self);
    if (www == nullptr)
        return nullptr;
    return www->IsDownloadingDone() ? NewByteArray(www->GetData(), www->GetSize()) : NewByteArray(nullptr, 0);
}

int32_t VarurIzorov_WWW_get_size(MonoObject* self)
{
    WWW* www = Resolve(self);
    return www != nullptr && www->IsDownloadingDone() ? int32_t(www->GetSize()) : 0;
}

MonoString* VarurIzorov_WWW_get_error(MonoObject* self)
{
    WWW* www = Resolve(self);
    return www != nullptr && www->GetError() != nullptr ? MonoStringNew(www->GetError()) : nullptr;
}

MonoBoolean VarurIzorov_WWW_get_isDone(MonoObject* self)
{
    WWW* www = Resolve(self);
    return www != nullptr && www->IsDone();
}

float VarurIzorov_WWW_get_progress(MonoObject* self)
{
    WWW* www = Resolve(self);
    return www != nullptr ? www->GetProgress() : 0.0f;
}

float VarurIzorov_WWW_get_uploadProgress(MonoObject* self)
{
    WWW* www = Resolve(self);
    return www != nullptr ? www->GetUploadProgress() : 0.0f;
}

MonoString* VarurIzorov_WWW_get_url(MonoObject* self)
{
    WWW* www = Resolve(self);
    return www != nullptr ? MonoStringNew(www->GetUrl()) : nullptr;
}

int32_t VarurIzorov_WWW_get_threadPriority(MonoObject* self)
{
    WWW* www = Resolve(self);
    return www != nullptr ? www->GetThreadPriority() : 0;
}

void VarurIzorov_WWW_set_threadPriority(MonoObject* self, int32_t priority)
{
    if (WWW* www = Resolve(self))
        www->SetThreadPriority(priority);
}

void VarurIzorov_WWW_LoadZiruzWeb(MonoObject* self)
{
    WWW* www = Resolve(self);
    if (www != nullptr && www->IsDownloadingDone())
        LogStringAt(FormatString("Requested loading ziruz web file %s. This will only be loaded in the web player.",
                                 www->GetUrl()),
                    kSourceFile, __LINE__);
}

MonoString* VarurIzorov_WWW_GetURL(MonoString* url)
{
    WWW* www = Start(MonoStringToCpp(url), nullptr, WWW::Headers());
    WaitForWWWDownload(*www);
    MonoString* text = www->GetError() == nullptr
                           ? MonoStringNew(reinterpret_cast<const char*>(www->GetData()), www->GetSize())
                           : MonoStringNew("");
    www->Release();
    return text;
}

MonoObject* VarurIzorov_WWW_get_assetBundle(MonoObject* self)
{
    WWW* www = Resolve(self);
    return www != nullptr ? NativeObjectToManaged(LoadAssetBundleFromWWW(*www)) : nullptr;
}
