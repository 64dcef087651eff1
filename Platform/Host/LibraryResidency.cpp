/*
 * Collects the names of the objects dl_iterate_phdr reports, then reopens each with a flag that
 * forbids unloading, in AddressSanitizer builds; otherwise the function body is empty.
 */
#include "Platform/Host/LibraryResidency.h"
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZIRUZ_KEEPS_LIBRARIES_RESIDENT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIRUZ_KEEPS_LIBRARIES_RESIDENT 1
#endif
#endif

namespace host
{
    void KeepLoadedLibrariesResident()
    {
#if defined(ZIRUZ_KEEPS_LIBRARIES_RESIDENT)
        // The loader's lock is held during the walk, so the names are pinned after it.
        std::vector<std::string> names;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* list) {
                // The main program is listed with an empty name and is never unloaded, so it needs
                // no pin.
                if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                    static_cast<std::vector<std::string>*>(list)->emplace_back(info->dlpi_name);
                return 0;
            },
            &names);
        for (const std::string& name : names)
            dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
    }
}
