#pragma once
#include <cstdint>
#include <mono/metadata/object.h>

// The natives of the managed WWW: the download object is the managed object's first field. Every
// one but InitWWW, DestroyWWW and GetURL raises a null-reference exception once it is disposed.
extern "C"
{
    // The cached download of an URL and version (WWW.LoadFromCacheOrDownload).
    void VarurIzorov_WWW__ctor(MonoObject* self, MonoString* url, int32_t version);
    void VarurIzorov_WWW_InitWWW(MonoObject* self, MonoString* url, MonoArray* postData, MonoArray* headers);
    void VarurIzorov_WWW_DestroyWWW(MonoObject* self, MonoBoolean cancel);
    MonoString* VarurIzorov_WWW_get_responseHeadersString(MonoObject* self);
    MonoArray* VarurIzorov_WWW_get_bytes(MonoObject* self);
    int32_t VarurIzorov_WWW_get_size(MonoObject* self);
    MonoString* VarurIzorov_WWW_get_error(MonoObject* self);
    MonoBoolean VarurIzorov_WWW_get_isDone(MonoObject* self);
    float VarurIzorov_WWW_get_progress(MonoObject* self);
    float VarurIzorov_WWW_get_uploadProgress(MonoObject* self);
    MonoString* VarurIzorov_WWW_get_url(MonoObject* self);
    int32_t VarurIzorov_WWW_get_threadPriority(MonoObject* self);
    void VarurIzorov_WWW_set_threadPriority(MonoObject* self, int32_t priority);
    void VarurIzorov_WWW_LoadZiruzWeb(MonoObject* self);
    // A new clip over the download's bytes (decoded as they arrive when stream is set); null when the
    // type is neither given nor known from the URL.
    MonoObject* VarurIzorov_WWW_GetAudioClip(MonoObject* self, MonoBoolean threeD, MonoBoolean stream,
                                             int32_t audioType);
    // A clip of the received Ogg Vorbis file; null until the download has ended.
    MonoObject* VarurIzorov_WWW_get_oggVorbis(MonoObject* self);
    // A new texture of the received PNG or JPEG bytes; before the end, or for other bytes, the 8 x 8
    // question-mark picture.
    MonoObject* VarurIzorov_WWW_GetTexture(MonoObject* self, MonoBoolean markNonReadable);
    // Nothing before the end; a null or destroyed texture raises a null-reference exception.
    void VarurIzorov_WWW_LoadImageIntoTexture(MonoObject* self, MonoObject* texture);
    // The download's bundle once it has finished (the same one each time), else null.
    MonoObject* VarurIzorov_WWW_get_assetBundle(MonoObject* self);
    // A blocking GET that answers the text, or the empty string when it failed.
    MonoString* VarurIzorov_WWW_GetURL(MonoString* url);
}
