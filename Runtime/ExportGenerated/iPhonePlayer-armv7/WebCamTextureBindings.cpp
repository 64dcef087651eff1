#include "Runtime/ExportGenerated/iPhonePlayer-armv7/WebCamTextureBindings.h"
#include "PlatformDependent/iPhonePlayer/WebCamTexture.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <climits>
#include <cstring>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

namespace
{
    const char kWebCamTextureBindingsFile[] = "Runtime/ExportGenerated/iPhonePlayer-armv7/WebCamTextureBindings.cpp";

    WebCamTexture* Resolve(MonoObject* managed)
    {
        WebCamTexture* texture = ManagedObjectToNative<WebCamTexture>(managed);
        if (texture == nullptr)
            RaiseNullReferenceException();
        return texture;
    }

    // A field's place inside an unboxed value: its offset counts the object header of a boxed one.
    char* FieldAddress(char* element, MonoClass* klass, const char* name)
    {
        return element + mono_field_get_offset(mono_class_get_field_from_name(klass, name)) - sizeof(MonoObject);
    }

    template<class T>
    T* ArrayElements(MonoArray* array)
    {
        return array != nullptr && ManagedArrayLength(array) > 0 ? mono_array_addr(array, T, 0) : nullptr;
    }
}

void VarurIzorov_WebCamTexture_Internal_CreateWebCamTexture(MonoObject* self, MonoString* device,
                                                            int32_t requestedWidth, int32_t requestedHeight,
                                                            int32_t requestedFPS)
{
    WebCamTexture* texture = static_cast<WebCamTexture*>(Object::Produce(kWebCamTextureClassID));
    texture->Reset();
    BindManagedWrapper(self, *texture);
    texture->AwakeAfterLoad(kAwakeAfterCopy);
    texture->SetRequestedWidth(requestedWidth);
    texture->SetRequestedHeight(requestedHeight);
    texture->SetRequestedFPS(float(requestedFPS));
    texture->SetRequestedDevice(MonoStringToCpp(device));
}

MonoArray* VarurIzorov_WebCamTexture_get_devices()
{
    MonoClass* klass = mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", "WebCamDevice");
    const std::vector<WebCamDeviceInfo> devices = EnumerateWebCamDevices();
    MonoArray* array = mono_array_new(mono_domain_get(), klass, devices.size());
    const int elementSize = mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
    for (size_t i = 0; i < devices.size(); ++i)
    {
        char* element = mono_array_addr_with_size(array, elementSize, i);
        mono_gc_wbarrier_generic_store(FieldAddress(element, klass, "m_Name"),
                                       reinterpret_cast<MonoObject*>(MonoStringNew(devices[i].name)));
        const int32_t flags = devices[i].flags;
        std::memcpy(FieldAddress(element, klass, "m_Flags"), &flags, sizeof(flags));
    }
    return array;
}

ColorRGBAf VarurIzorov_WebCamTexture_GetPixel(MonoObject* self, int32_t x, int32_t y)
{
    WebCamTexture* texture = Resolve(self);
    return texture != nullptr ? texture->GetPixel(x, y) : ColorRGBAf(0, 0, 0, 0);
}

MonoArray* VarurIzorov_WebCamTexture_GetPixels(MonoObject* self, int32_t x, int32_t y, int32_t width, int32_t height)
{
    WebCamTexture* texture = Resolve(self);
    if (texture == nullptr || width < 0 || height < 0 || int64_t(width) * height > INT32_MAX)
        return nullptr;
    MonoArray* colors = mono_array_new(mono_domain_get(), GetCommonClass(kCommonColor), size_t(width) * size_t(height));
    if (width > 0 && height > 0)
        texture->GetPixels(x, y, width, height, ArrayElements<ColorRGBAf>(colors));
    return colors;
}

MonoArray* VarurIzorov_WebCamTexture_GetPixels32(MonoObject* self, MonoArray* colors)
{
    WebCamTexture* texture = Resolve(self);
    if (texture == nullptr)
        return nullptr;
    const int width = texture->GetDataWidth(), height = texture->GetDataHeight();
    const size_t count = size_t(width) * size_t(height);
    if (colors != nullptr && size_t(ManagedArrayLength(colors)) != count)
    {
        ErrorStringAt(FormatString("Input color array length needs to match width * height, but %d != %d * %d",
                                   int(ManagedArrayLength(colors)), width, height),
                      kWebCamTextureBindingsFile, __LINE__, texture->GetInstanceID());
        return nullptr;
    }
    if (colors == nullptr)
        colors = mono_array_new(mono_domain_get(), GetCommonClass(kCommonColor32), count);
    if (count > 0)
        texture->GetImageData(ArrayElements<ColorRGBA32>(colors), count * 4);
    return colors;
}
