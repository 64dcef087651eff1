#include "Runtime/TestSupport/GLES20Device/GLDriverLoaded.h"
#include <cstring>
#include <dlfcn.h>
#include <link.h>

// Mesa's software rasteriser keeps two small blocks of its first draw in each context past the
// context's end. Its driver is unloaded when the display ends, so the leak checker would see them
// without a module name: the driver stays loaded and its blocks are not reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:_dri.so\n"; }

void KeepGLDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
