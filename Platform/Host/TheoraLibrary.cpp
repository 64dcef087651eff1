/*
 * Fills one table of decoder entries on the first call and hands it to later ones; a failed
 * opening is remembered too, giving null and the same reason each time.
 */
#include "Platform/Host/TheoraLibrary.h"
#include "Platform/Host/ScopedLibrary.h"

namespace host
{
    const TheoraLibrary* OpenTheoraLibrary(std::string& error)
    {
        // The statics' initialisation opens the library once, whichever thread asks first.
        static TheoraLibrary library {};
        static std::string failure;
        static const bool opened =
            OpenScopedLibrary("libtheoradec.so.1", library, failure,
                              ZIRUZ_SCOPED_LIBRARY_FIND(TheoraLibrary, ZIRUZ_THEORA_ENTRIES, "th_"));
        if (!opened)
            error = failure;
        return opened ? &library : nullptr;
    }
}
