/*
 * Keeps one table of SDL entries for the process, filled by the first thread to need it.
 * OpenSdlLibrary loads the library if it must, while GetLoadedSdlLibrary fills the table only if
 * the process already holds it. A failed opening is not tried again; its reason is kept for later
 * callers of OpenSdlLibrary.
 */
#include "Platform/Host/SdlLibrary.h"
#include "Platform/Host/ScopedLibrary.h"
#include <atomic>
#include <dlfcn.h>

namespace host
{
    namespace
    {
        const char* const kLibraryName = "libSDL2-2.0.so.0";

        std::atomic<const SdlLibrary*> s_Opened { nullptr };

        struct Opening
        {
            SdlLibrary library {};
            std::string error;
        };

        // Never closed: windows, devices and the library's own threads may outlive any owner.
        void Open(Opening& opening)
        {
            const bool complete = OpenScopedLibrary(kLibraryName, opening.library, opening.error,
                                                    ZIRUZ_SCOPED_LIBRARY_FIND(SdlLibrary, ZIRUZ_SDL_ENTRIES, "SDL_"));
            // Stored only when no entry is missing; the release pairs with the acquire loads, so
            // whoever sees the pointer sees a filled table.
            if (complete)
                s_Opened.store(&opening.library, std::memory_order_release);
        }
    }

    const SdlLibrary* OpenSdlLibrary(std::string& error)
    {
        // The second static's initialisation opens the library once, whichever thread asks first.
        static Opening opening;
        static const bool tried = (Open(opening), true);
        (void)tried;
        const SdlLibrary* library = s_Opened.load(std::memory_order_acquire);
        if (library == nullptr)
            error = opening.error;
        return library;
    }

    const SdlLibrary* GetLoadedSdlLibrary()
    {
        if (const SdlLibrary* library = s_Opened.load(std::memory_order_acquire))
            return library;
        void* loaded = dlopen(kLibraryName, RTLD_LAZY | RTLD_NOLOAD);
        if (loaded == nullptr)
            return nullptr;
        // A successful RTLD_NOLOAD adds a reference, which this gives back.
        dlclose(loaded);
        std::string error;
        return OpenSdlLibrary(error);
    }
}
