// Arbitrary bytes as the user defaults file the player reads at its start. A file that loads saves
// again and loads back with as many values; any other gives a reason. No input may crash or hang.
#include "Platform/Host/UserDefaults.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
    std::string g_Path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char name[] = "/tmp/user-defaults-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return 1;
    close(fd);
    g_Path = name;
    std::atexit([] { unlink(g_Path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(g_Path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    host::UserDefaults loaded;
    std::string error;
    const host::UserDefaults::LoadResult result = loaded.Load(g_Path, error);
    if (result != host::UserDefaults::kLoaded)
    {
        if (result != host::UserDefaults::kDamaged || error.empty() || loaded.GetCount() != 0)
            std::abort();
        return 0;
    }
    if (!loaded.Save(error))
        std::abort();
    host::UserDefaults again;
    if (again.Load(g_Path, error) != host::UserDefaults::kLoaded || again.GetCount() != loaded.GetCount())
        std::abort();
    return 0;
}
