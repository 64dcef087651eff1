#include "Runtime/ExportGenerated/iPhonePlayer-armv7/WWWBindings.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/TextureBindings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/WWWCached.h"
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
    const char* const kWWWBindingsFile = "Runtime/ExportGenerated/iPhonePlayer-armv7/WWWBindings.cpp";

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

    // A cached download gives its contents only as a bundle.
    // A cached download's data is its bundle's alone; asking it for the data logs why not.
    bool RefuseCached(WWW& www)
    {
        if (www.GetType() != WWW::kCachedType)
            return false;
        www.GetData();
        return true;
    }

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

void VarurIzorov_WWW__ctor(MonoObject* self, MonoString* url, int32_t version)
{
    WWW* www = new WWWCached(MonoStringToCpp(url).c_str(), version);
    www->Retain();
    SetPointer(self, www);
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
    if (www == nullptr || RefuseCached(*www))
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
                    kWWWBindingsFile, __LINE__);
}

MonoObject* VarurIzorov_WWW_GetAudioClip(MonoObject* self, MonoBoolean threeD, MonoBoolean stream, int32_t audioType)
{
    WWW* www = Resolve(self);
    if (www == nullptr || RefuseCached(*www))
        return nullptr;
    auto* clip = static_cast<AudioClip*>(Object::Produce(kAudioClipClassID));
    if (!clip->InitFromWWW(*www, threeD != 0, stream != 0, audioType))
    {
        Object::DestroyAndUnregister(clip);
        return nullptr;
    }
    return NativeObjectToManaged(clip);
}

MonoObject* VarurIzorov_WWW_get_oggVorbis(MonoObject* self)
{
    WWW* www = Resolve(self);
    if (www == nullptr || RefuseCached(*www) || !www->IsDownloadingDone())
        return nullptr;
    auto* clip = static_cast<AudioClip*>(Object::Produce(kAudioClipClassID));
    clip->InitFromMemory(www->GetData(), www->GetSize(), true, false, AudioClip::kDecompressOnLoad,
                         FMOD::FMOD_SOUND_TYPE_OGGVORBIS, FMOD::FMOD_SOUND_FORMAT_NONE);
    return NativeObjectToManaged(clip);
}

MonoObject* VarurIzorov_WWW_GetTexture(MonoObject* self, MonoBoolean markNonReadable)
{
    WWW* www = Resolve(self);
    if (www == nullptr || RefuseCached(*www))
        return nullptr;
    const bool done = www->IsDownloadingDone();
    return NativeObjectToManaged(
        &LoadImageIntoNewTexture(done ? www->GetData() : nullptr, done ? www->GetSize() : 0, markNonReadable));
}

void VarurIzorov_WWW_LoadImageIntoTexture(MonoObject* self, MonoObject* managedTexture)
{
    WWW* www = Resolve(self);
    if (www == nullptr || RefuseCached(*www) || !www->IsDownloadingDone())
        return;
    if (Texture2D* texture = ManagedObjectToNative<Texture2D>(managedTexture))
        LoadImageForScript(*texture, www->GetData(), www->GetSize());
    else
        RaiseNullReferenceException();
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
    if (www == nullptr)
        return nullptr;
    // A cached download's bundle comes from the cache or from its own download, once it is done.
    if (www->GetType() == WWW::kCachedType)
        return www->IsDone() ? NativeObjectToManaged(static_cast<WWWCached*>(www)->GetAssetBundle()) : nullptr;
    return NativeObjectToManaged(LoadAssetBundleFromWWW(*www));
}
