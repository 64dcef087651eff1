#pragma once
// libtheoradec, the movies' picture decoder, opened by the first movie rather than with the program:
// Debian's build links cairo, and with it the X11 and xcb clients, which a player that plays no movie
// would otherwise load at its start.
#include <theora/theoradec.h>
#include <string>

#define ZIRUZ_THEORA_ENTRIES(X) \
    X(comment_clear)            \
    X(comment_init)             \
    X(decode_alloc)             \
    X(decode_free)              \
    X(decode_headerin)          \
    X(decode_packetin)          \
    X(decode_ycbcr_out)         \
    X(info_clear)               \
    X(info_init)                \
    X(setup_free)

namespace host
{
    // The decoder's entries by their names less the "th_".
    struct TheoraLibrary
    {
#define ZIRUZ_THEORA_ENTRY(name) decltype(&th_##name) name;
        ZIRUZ_THEORA_ENTRIES(ZIRUZ_THEORA_ENTRY)
#undef ZIRUZ_THEORA_ENTRY
    };

    // Opens the library on the first call, from any thread; null when it is missing or lacks an
    // entry, with the reason in error.
    const TheoraLibrary* OpenTheoraLibrary(std::string& error);
}
