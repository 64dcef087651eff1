#pragma once
#include <cstdint>
#include <mono/metadata/object.h>

// The natives of the managed WWW: the download object is the managed object's first field. Every
// one but InitWWW, DestroyWWW and GetURL raises a null-reference exception once it is disposed.
extern "C"
{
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
    // The download's bundle once it has finished (the same one each time), else null.
    MonoObject* VarurIzorov_WWW_get_assetBundle(MonoObject* self);
    // A blocking GET that answers the text, or the empty string when it failed.
    MonoString* VarurIzorov_WWW_GetURL(MonoString* url);
}
