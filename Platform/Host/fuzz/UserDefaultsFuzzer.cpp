// Arbitrary bytes as the user defaults file the player reads at its start. A file that loads saves
// again and loads back with as many values; any other gives a reason. No input may crash or hang.
#include "Platform/Host/UserDefaults.h"
#include "Platform/Host/fuzz/FuzzInputFile.h"
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = WriteFuzzInput(data, size);
    host::UserDefaults loaded;
    std::string error;
    const host::UserDefaults::LoadResult result = loaded.Load(path, error);
    if (result != host::UserDefaults::kLoaded)
    {
        if (result != host::UserDefaults::kDamaged || error.empty() || loaded.GetCount() != 0)
            std::abort();
        return 0;
    }
    if (!loaded.Save(error))
        std::abort();
    host::UserDefaults again;
    if (again.Load(path, error) != host::UserDefaults::kLoaded || again.GetCount() != loaded.GetCount())
        std::abort();
    return 0;
}
