/*
 * Hands the screen manager's state to scripts, copying its resolution list into a managed array as
 * one block and passing on a full-screen request when it would change the mode.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScreenBindings.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include <cstring>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

MonoObject* GetScreenResolutionsForScript()
{
    const std::vector<ScreenManager::Resolution> resolutions = GetScreenManager().GetResolutions();
    // The copy below steps by the native record's size, so the managed struct found here has to
    // keep that size and field order; a field added on one side alone would shift the elements
    // after the first.
    MonoClass* klass = mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", "Resolution");
    MonoArray* array = mono_array_new(mono_domain_get(), klass, resolutions.size());
    // The managed record's three ints are laid out as the engine's.
    if (!resolutions.empty())
        std::memcpy(mono_array_addr_with_size(array, sizeof(ScreenManager::Resolution), 0), resolutions.data(),
                    resolutions.size() * sizeof(ScreenManager::Resolution));
    return reinterpret_cast<MonoObject*>(array);
}

void RequestFullscreenForScript(bool fullscreen)
{
    ScreenManager& screen = GetScreenManager();
    if (fullscreen != screen.IsFullscreen())
        screen.RequestSetFullscreen(fullscreen);
}
